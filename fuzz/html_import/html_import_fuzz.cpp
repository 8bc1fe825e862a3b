// libFuzzer target for the HTML import: any bytes give a document that the native writer can save and read
// back. Depends on qv_bridge and qv_nativeformat only.
#include "nativeformat/native_format.h"
#include "platform/document/text_io.h"
#include "platform/editor/html_import.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static int argc = 1;
  static char name[] = "fuzz_html_import";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
  }();
  (void)app;
  // Decoded the way File › Open decodes a page, so declared charsets and ANSI fallbacks are exercised too.
  const QString html = qv::doc::decodeHtmlBytes(QByteArrayView(data, qsizetype(size)), 1252);
  const qv::doc::Document d = qv::editor::importHtml(html, [](const QString&, int w, int h) {
    return qv::editor::HtmlPicture{{QStringLiteral("TBitmap"), qv::editor::placeholderBitmap(qMin(w, 64), qMin(h, 64))},
                                   true};
  });
  const QByteArray bytes = qv::rvf::saveDocumentBytes(d);
  qv::doc::Document back;
  if (!bytes.isEmpty() && !qv::rvf::LoadDocumentStream(back, bytes).ok)
    std::abort();
  return 0;
}
