# Helpers shared by every folder: one static library per folder, tests and benchmarks in one line each.

# The Qt headers nearly every file of a library includes; with QV_PRECOMPILED_HEADERS each library compiles them
# once. Widget headers join for the libraries that link Qt Widgets.
set(QV_PCH_CORE <QByteArray> <QHash> <QList> <QObject> <QString> <QStringList> <QVariant> <functional> <memory>)
set(QV_PCH_GUI <QColor> <QFont> <QImage> <QTextCursor> <QTextDocument>)
set(QV_PCH_WIDGETS <QWidget> <QDialog> <QAction> <QLabel> <QPushButton> <QTextEdit>)

function(qv_precompile_headers name)
  get_target_property(libs ${name} LINK_LIBRARIES)
  set(headers ${QV_PCH_CORE})
  if("Qt6::Gui" IN_LIST libs OR "Qt6::Widgets" IN_LIST libs)
    list(APPEND headers ${QV_PCH_GUI})
  endif()
  if("Qt6::Widgets" IN_LIST libs)
    list(APPEND headers ${QV_PCH_WIDGETS})
  endif()
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

# qv_add_library(NAME SOURCES ... [LIBS ...])
function(qv_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  if(QV_PRECOMPILED_HEADERS)
    qv_precompile_headers(${name})
  endif()
endfunction()

# qv_add_test(NAME SOURCES ... [LIBS ...] [GUI | GUIAPP])
# GUI tests (windows) get a QApplication under the offscreen platform; GUIAPP tests (logic that lays out, draws
# or prints, without widgets) a QGuiApplication; the others a QCoreApplication.
# Every test binary runs with a fresh settings folder of its own.
function(qv_add_test name)
  cmake_parse_arguments(A "GUI;GUIAPP" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  if(A_GUI)
    target_link_libraries(${name} PRIVATE qv_test_main_gui)
  elseif(A_GUIAPP)
    target_link_libraries(${name} PRIVATE qv_test_main_guiapp)
  else()
    target_link_libraries(${name} PRIVATE qv_test_main_core)
  endif()
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QV_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data;QV_BIN_DIR=${CMAKE_BINARY_DIR}/bin"
    TIMEOUT 600)
endfunction()

# qv_add_bench(NAME SOURCES ... [LIBS ...])
function(qv_add_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
