// Builds MainWindow's make-up: the window's own menu items, the six toolbars in their docks, the main menu,
// the fold panel, ruler and editor, and the three status panels.
#include "app/main_window.h"

#include "app/open_warnings_bar.h"
#include "merge/mail_merge_panel.h"
#include "platform/editor/action_icons.h"
#include "platform/editor/dialogs/dialog_kit.h"
#include "platform/editor/editor_prompts.h"
#include "platform/editor/rv_actions_tables.h"
#include "platform/editor/rv_actions_text.h"
#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_actions_resource.h"
#include "platform/editor/rv_ruler.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv::app {

using qv::editor::actionIcon;

// Builds one of the window's own items: the action is parented to the window, which is what lets
// findItem find it later as a direct child. A null handler leaves it disabled and unconnected, as
// for Load1 or SpellCheck1 below. An empty shortcut string gives an empty key sequence, so the
// item has no shortcut.
QAction* MainWindow::windowAction(const QString& name, const QString& caption, void (MainWindow::*handler)(),
                              const QString& shortcut)
{
  auto* a = new QAction(caption, this);
  a->setObjectName(name);
  a->setShortcut(QKeySequence(shortcut));
  if (handler)
    connect(a, &QAction::triggered, this, handler);
  else
    a->setEnabled(false); // its command comes with a later part of the program
  return a;
}

// Items whose names begin with "rvAction" belong to the editor's action set, so they are looked up
// there rather than among the window's children.
QAction* MainWindow::rv(const QString& actionName) const
{
  return m_actions->action(actionName);
}

// Routes a name by its prefix: "rvAction…" names go to the action set, and every other name is
// searched only among the window's direct QAction children, which are the ones windowAction made.
// A menu's name is not found here, so the result is null and setCaption and setHint then look the
// menu up themselves.
QAction* MainWindow::findItem(const QString& objectName) const
{
  if (objectName.startsWith(QLatin1String("rvAction")))
    return rv(objectName);
  return findChild<QAction*>(objectName, Qt::FindDirectChildrenOnly);
}

// Like findItem, but with assertions enabled a misspelt or not-yet-created name stops the program
// here. createWindowActions must therefore run before any toolbar or menu list is built from these
// names.
QAction* MainWindow::item(const QString& objectName) const
{
  QAction* a = findItem(objectName);
  Q_ASSERT(a && "no menu or toolbar item of that name");
  return a;
}

// Fills a toolbar or menu from a list of names, in order. "-" stands for a separator. It is only
// added when the target is a QToolBar or a QMenu; for any other widget it is skipped.
void MainWindow::addItems(QWidget* target, const QStringList& names)
{
  for (const QString& name : names) {
    if (name == QLatin1String("-")) {
      if (auto* bar = qobject_cast<QToolBar*>(target))
        bar->addSeparator();
      else if (auto* menu = qobject_cast<QMenu*>(target))
        menu->addSeparator();
      continue;
    }
    QAction* a = item(name);
    Q_ASSERT(a && "menu or toolbar item without an action");
    target->addAction(a);
  }
}

// Every bar gets a distinct object name, which QMainWindow needs to tell toolbars apart when it
// saves and restores its state. Each bar can be moved, floated and docked on any side, and uses
// 16×16 icons.
QToolBar* MainWindow::makeToolbar(const QString& name, const QString& caption)
{
  auto* bar = new QToolBar(caption, this);
  bar->setObjectName(name);
  bar->setMovable(true);
  bar->setFloatable(true);
  bar->setIconSize(QSize(16, 16));
  bar->setAllowedAreas(Qt::AllToolBarAreas);
  return bar;
}

void MainWindow::buildCentralArea()
{
  // The fold panel holds a bold caption over the mail-merge panel. The caption's object name
  // matters: localizeBarsAndPanels finds it by "FoldPanel1Caption" to re-text it.
  m_foldPanel = new QWidget;
  m_foldPanel->setObjectName(QStringLiteral("FoldPanel1"));
  auto* foldLayout = new QVBoxLayout(m_foldPanel);
  foldLayout->setContentsMargins(2, 2, 2, 2);
  auto* foldCaption = new QLabel(QStringLiteral("Mail Merge"), m_foldPanel);
  foldCaption->setObjectName(QStringLiteral("FoldPanel1Caption"));
  foldCaption->setStyleSheet(QStringLiteral("font-weight: bold; padding: 2px;"));
  foldLayout->addWidget(foldCaption);
  m_mailMergePanel = new qv::MailMergePanel(m_foldPanel);
  // The stretch factor of 1 lets the mail-merge panel take all the height below the caption.
  foldLayout->addWidget(m_mailMergePanel, 1);
  // A field picked in the panel is typed into the document as plain placeholder text at the caret.
  // Focus then goes back to the editor so typing can continue there.
  connect(m_mailMergePanel, &qv::MailMergePanel::insertField, this, [this](const QString& placeholder) {
    m_editor->insertPlainText(placeholder);
    m_editor->setFocus();
  });
  // Panel 0 takes the hint like every other; a status-bar message would cover "Modified" until cleared.
  connect(m_mailMergePanel, &qv::MailMergePanel::statusHint, this, &MainWindow::showHint);
  m_foldPanel->setMinimumHeight(40);
  // Runs only after m_mailMergePanel exists, since the panel was created just above.
  connectMailMerge();

  // Panel1 stacks the open-warnings bar, the ruler and the editor with no margins or spacing. The
  // editor's stretch of 1 gives it all the height the other two leave.
  auto* panel1 = new QWidget;
  panel1->setObjectName(QStringLiteral("Panel1"));
  auto* layout = new QVBoxLayout(panel1);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  m_ruler = new qv::editor::RVRuler(panel1);
  m_editor = new qv::editor::RichViewEdit(panel1);
  m_editor->setObjectName(QStringLiteral("RichViewEdit1"));
  // The text runs in its own paragraphs' directions, whatever the interface language.
  m_editor->setLayoutDirection(Qt::LeftToRight);
  m_ruler->setLayoutDirection(Qt::LeftToRight);
  m_editor->document()->setDefaultFont(QFont(QStringLiteral("Arial"), 10)); // the style Normal
  m_openWarnings = new OpenWarningsBar(panel1);
  layout->addWidget(m_openWarnings);
  layout->addWidget(m_ruler);
  layout->addWidget(m_editor, 1);
  // Done only after both widgets exist, so that the ruler follows this editor.
  m_ruler->setEditor(m_editor);

  // Index 0 is the fold panel and index 1 the editor panel. The editor panel cannot be collapsed
  // and, with stretch 1, takes any extra height when the window is resized. The sizes are set
  // before the fold panel is hidden, and it starts hidden.
  m_splitter = new QSplitter(Qt::Vertical);
  m_splitter->setObjectName(QStringLiteral("Splitter2"));
  m_splitter->addWidget(m_foldPanel);
  m_splitter->addWidget(panel1);
  m_splitter->setCollapsible(1, false);
  m_splitter->setStretchFactor(1, 1);
  m_splitter->setSizes({kFoldPanelHeight, 400});
  m_foldPanel->hide();
  setCentralWidget(m_splitter);
}

void MainWindow::buildStatusBar()
{
  auto* bar = new QStatusBar(this);
  bar->setObjectName(QStringLiteral("StatusBar1"));
  // Panels 0 and 1 get fixed widths of 350 and 80. Panel 2 gets 50 as its minimum and a stretch of
  // 1, so it absorbs any surplus width.
  const int widths[3] = {350, 80, 50};
  for (int i = 0; i < 3; ++i) {
    m_panels[i] = new QLabel(bar);
    m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    m_panels[i]->setFrameShape(QFrame::StyledPanel);
    m_panels[i]->setFrameShadow(QFrame::Sunken);
    // The last panel, like the status bar's last one, takes what is left beyond its width.
    if (i < 2)
      m_panels[i]->setFixedWidth(widths[i]);
    else
      m_panels[i]->setMinimumWidth(widths[i]);
    bar->addWidget(m_panels[i], i < 2 ? 0 : 1);
  }
  // Panel 1 is left empty here; localizeBarsAndPanels re-texts it only when it shows something.
  m_panels[2]->setAlignment(Qt::AlignCenter);
  m_panels[2]->setText(QStringLiteral("Brightfold"));
  setStatusBar(bar);
}

void MainWindow::buildToolbars()
{
  // The toolbars are built from item names, so every window action and action-set action named
  // here must already exist.
  m_operationsBar = makeToolbar(QStringLiteral("OperationsTB"), QStringLiteral("File Operations"));
  addItems(m_operationsBar,
           {"rvActionNew1", "Load1", "rvActionSave1", "-", "TBItem15", "PageSetup1", "-", "rvActionPrintPreview1",
            "rvActionPrint1", "TBXItem1", "-", "rvActionFind1", "rvActionFindNext1", "rvActionReplace1", "-",
            "rvActionCut1", "rvActionCopy1", "rvActionPaste1", "-", "rvActionUndo1", "rvActionRedo1", "-",
            "rvActionInsertPicture1", "rvActionInsertHyperlink1", "rvActionInsertSymbol1", "TBItemChart", "-",
            "SpellCheck1", "TBItem18", "TBItem63", "-", "TBSubmenuItem2", "TBItem54"});

  m_fontBar = makeToolbar(QStringLiteral("FontTB"), QStringLiteral("Font"));
  // Both font boxes are editable, so a name or size not in their lists can be typed in. The size
  // list is filled with the font database's standard point sizes.
  m_fontBox = new QFontComboBox(m_fontBar);
  m_fontBox->setObjectName(QStringLiteral("cmbFont"));
  m_fontBox->setEditable(true);
  m_fontBox->setFixedWidth(145);
  m_fontBox->setMaxVisibleItems(20);
  m_fontSizeBox = new QComboBox(m_fontBar);
  m_fontSizeBox->setObjectName(QStringLiteral("cmbFontSize"));
  m_fontSizeBox->setEditable(true);
  m_fontSizeBox->setFixedWidth(62);
  m_fontSizeBox->setMaxVisibleItems(20);
  for (int size : QFontDatabase::standardSizes())
    m_fontSizeBox->addItem(QString::number(size));
  m_fontBar->addWidget(m_fontBox);
  m_fontBar->addWidget(m_fontSizeBox);

  m_formattingBar = makeToolbar(QStringLiteral("FormattingTB"), QStringLiteral("Formatting"));
  addItems(m_formattingBar,
           {"rvActionFontBold1", "rvActionFontItalic1", "rvActionFontUnderline1", "rvActionFontStrikeout1",
            "rvActionFontOverline1", "-", "rvActionAlignLeft1", "rvActionAlignCenter", "rvActionAlignRight1",
            "rvActionAlignJustify1", "-", "rvActionFontColor1", "rvActionFontBackColor1", "rvActionParaColor1",
            "rvActionParaBullets1", "rvActionParaNumbering1", "-", "rvActionIndentDec1", "rvActionIndentInc1", "-",
            "rvActionFontGrowOnePoint1", "rvActionFontShrinkOnePoint1"});

  m_editorBar = makeToolbar(QStringLiteral("EditorTB"), QStringLiteral("Editor Area"));
  addItems(m_editorBar, {"rvActionParagraph1", "rvActionParaBorder1", "rvActionBackground1",
                      "rvActionShowSpecialCharacters1", "-", "rvActionParaLTR1", "rvActionParaRTL1",
                      "rvActionWordWrap1", "-", "rvActionInsertPageBreak1", "rvActionRemovePageBreak1", "-",
                      "rvActionInsertHLine1", "-", "rvActionItemProperties1"});

  m_tableBar = makeToolbar(QStringLiteral("TableTB"), QStringLiteral("Table"));
  addItems(m_tableBar, {"rvActionInsertTable1", "rvActionTableInsertColLeft1", "rvActionTableInsertColRight1",
                     "rvActionTableInsertRowsAbove1", "rvActionTableInsertRowsBelow1", "-",
                     "rvActionTableDeleteRows1", "rvActionTableDeleteCols1", "rvActionTableDeleteTable1", "-",
                     "rvActionTableMergeCells1", "rvActionTableSplitCells1", "-", "rvActionTableCellVAlignBottom1",
                     "rvActionTableCellVAlignMiddle1", "rvActionTableCellVAlignTop1", "-",
                     "rvActionTableProperties1", "rvActionTableGrid1"});
  // In MenuButtonPopup mode a click on the button itself still inserts a table, while its arrow
  // opens the menu set just below.
  if (auto* button = qobject_cast<QToolButton*>(m_tableBar->widgetForAction(rv("rvActionInsertTable1"))))
    button->setPopupMode(QToolButton::MenuButtonPopup);
  // Drop-downs of the action set: the table-size picker, and the colour pickers whose toolbar buttons stay
  // pressed while their picker is open. The action set's dialogs open over this window.
  if (auto* button = qobject_cast<QToolButton*>(m_tableBar->widgetForAction(rv("rvActionInsertTable1"))))
    button->setMenu(qobject_cast<qv::editor::InsertTableAction*>(rv("rvActionInsertTable1"))->sizePickerMenu());
  // Each colour action whose button is on the formatting bar gets its picker as the button's menu.
  // A name that is not a colour action, or that has no button on that bar, is skipped.
  // InstantPopup opens the picker on any click. The two signals keep the button looking pressed
  // for as long as the picker is shown.
  for (const char* name : {"rvActionFontColor1", "rvActionFontBackColor1", "rvActionParaColor1"}) {
    auto* colour = qobject_cast<qv::editor::ColorActionBase*>(rv(QLatin1String(name)));
    auto* button = qobject_cast<QToolButton*>(m_formattingBar->widgetForAction(colour));
    if (!colour || !button)
      continue;
    button->setMenu(colour->picker());
    button->setPopupMode(QToolButton::InstantPopup);
    connect(colour, &qv::editor::ColorActionBase::colorPickerShow, button, [button] { button->setDown(true); });
    connect(colour, &qv::editor::ColorActionBase::colorPickerHide, button, [button] { button->setDown(false); });
  }
  // The prompts object is shared with the action set, and its parentWidget is this window.
  m_editorPrompts = std::make_shared<qv::editor::EditorPrompts>();
  m_editorPrompts->parentWidget = this;
  m_actions->setEditorPrompts(m_editorPrompts);

  m_tableBordersBar = makeToolbar(QStringLiteral("TableBdrTB"), QStringLiteral("Table Borders"));
  addItems(m_tableBordersBar, {"rvActionTableCellLeftBorder1", "rvActionTableCellRightBorder1",
                        "rvActionTableCellTopBorder1", "rvActionTableCellBottomBorder1",
                        "rvActionTableCellAllBorders1", "rvActionTableCellNoBorders1"});

  // The File Operations bar gets a row of its own at the top; the break puts Font and Formatting
  // side by side on the next row. The Editor bar is docked on the left, and both table bars at the
  // bottom.
  addToolBar(Qt::TopToolBarArea, m_operationsBar);
  addToolBarBreak(Qt::TopToolBarArea);
  addToolBar(Qt::TopToolBarArea, m_fontBar);
  addToolBar(Qt::TopToolBarArea, m_formattingBar);
  addToolBar(Qt::LeftToolBarArea, m_editorBar);
  addToolBar(Qt::BottomToolBarArea, m_tableBar);
  addToolBar(Qt::BottomToolBarArea, m_tableBordersBar);
  // The window's toolbar pop-up stands for the close buttons; Table Borders has none.
  m_tableBordersBar->toggleViewAction()->setVisible(false);
}

void MainWindow::buildMenus()
{
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  // A short alias for addMenu, so each line below reads as parent, title, name.
  auto menu = [this](QWidget* parent, const QString& title, const QString& name) {
    return addMenu(parent, title, name);
  };

  QMenu* file = menu(bar, QStringLiteral("&File"), QStringLiteral("mitFile"));
  addItems(file, {"rvActionNew1", "Load1", "rvActionSave1", "rvActionSaveAs1", "-"});
  // m_recent keeps the Recent submenu so its entries can be filled in after the menus are built.
  m_recent = menu(file, QStringLiteral("Recent"), QStringLiteral("Recent1"));
  addItems(file, {"-", "Import1", "rvActionExport1", "-", "ConvertoPDF1"});
  // Email… holds Rtf1 and Qvd1, told apart by the data 0 and 1 that createWindowActions gives
  // them.
  QMenu* email = menu(file, QStringLiteral("Email..."), QStringLiteral("Email1"));
  addItems(email, {"Rtf1", "Qvd1"});
  addItems(file, {"-", "PageSetup1", "rvActionPrintPreview1", "rvActionPrint1", "-", "mitExit"});

  buildEditingMenus();
  buildToolMenus();
}

// The new menu is added to its parent: the parent must be either the menu bar or a QMenu, and any
// other widget is not handled. Its object name is what menu() and setCaption later find it by.
QMenu* MainWindow::addMenu(QWidget* parent, const QString& title, const QString& name)
{
  auto* m = new QMenu(title, parent);
  m->setObjectName(name);
  if (auto* mb = qobject_cast<QMenuBar*>(parent))
    mb->addMenu(m);
  else
    qobject_cast<QMenu*>(parent)->addMenu(m);
  return m;
}

void MainWindow::buildEditingMenus()
{
  QMenuBar* bar = menuBar();
  auto menu = [this](QWidget* parent, const QString& title, const QString& name) {
    return addMenu(parent, title, name);
  };
  // The same names as on the toolbars give the very same QAction objects, so a menu item and its
  // toolbar button share one enabled and checked state.
  QMenu* edit = menu(bar, QStringLiteral("&Edit"), QStringLiteral("mitEdit"));
  addItems(edit, {"rvActionUndo1", "rvActionRedo1", "-", "rvActionCut1", "rvActionCopy1", "rvActionPaste1",
                  "rvActionPasteSpecial1", "-", "rvActionFind1", "rvActionFindNext1", "rvActionReplace1",
                  "rvActionSelectAll1", "-", "SpellCheck1", "Thesarus1", "SpellCheckOptions1", "-",
                  "rvActionRemovePageBreak1", "rvActionCharCase1"});

  QMenu* font = menu(bar, QStringLiteral("&Font"), QStringLiteral("mitFont"));
  addItems(font, {"rvActionFontEx1", "-"});
  // The Style and Size submenus are created and filled in one step, so no variable is kept for
  // them.
  addItems(menu(font, QStringLiteral("&Style"), QStringLiteral("Style1")),
           {"rvActionFontBold1", "rvActionFontItalic1", "rvActionFontUnderline1", "rvActionFontStrikeout1", "-",
            "rvActionFontAllCaps1", "rvActionFontOverline1"});
  addItems(menu(font, QStringLiteral("S&ize"), QStringLiteral("Size1")),
           {"rvActionFontGrowOnePoint1", "rvActionFontShrinkOnePoint1"});
  addItems(font, {"rvActionFontColor1", "rvActionFontBackColor1"});

  addItems(menu(bar, QStringLiteral("&Paragraph"), QStringLiteral("mitPara")),
           {"rvActionParagraph1", "rvActionParaBorder1", "-", "rvActionAlignLeft1", "rvActionAlignCenter",
            "rvActionAlignRight1", "rvActionAlignJustify1", "-", "rvActionParaList1", "rvActionParaBullets1",
            "rvActionParaNumbering1", "-", "rvActionWordWrap1", "-", "rvActionIndentDec1", "rvActionIndentInc1",
            "-", "rvActionLineSpacing1001", "rvActionLineSpacing1501", "rvActionLineSpacing2001", "-",
            "rvActionParaColor1"});

  addItems(menu(bar, QStringLiteral("F&ormat"), QStringLiteral("mitFormat")),
           {"rvActionBackground1", "rvActionColor1", "-", "rvActionFillColor1", "rvActionItemProperties1", "-",
            "ClipPrintMargins"});

  addItems(menu(bar, QStringLiteral("&Insert"), QStringLiteral("mitInsert")),
           {"rvActionInsertFile1", "rvActionInsertPicture1", "rvActionInsertHLine1", "rvActionInsertHyperlink1",
            "rvActionInsertSymbol1", "DelimitedTable1", "rvActionInsertPageBreak1", "rvActionInsertTable1",
            "InsertChart"});

}

void MainWindow::buildToolMenus()
{
  QMenuBar* bar = menuBar();
  auto menu = [this](QWidget* parent, const QString& title, const QString& name) {
    return addMenu(parent, title, name);
  };
  // updateToolbarChecks runs each time the View menu is about to open, before its toggles are
  // shown.
  QMenu* view = menu(bar, QStringLiteral("&View"), QStringLiteral("View1"));
  connect(view, &QMenu::aboutToShow, this, &MainWindow::updateToolbarChecks);
  addItems(menu(view, QStringLiteral("Toolbars"), QStringLiteral("Toolbars1")),
           {"FileOperations1", "Table1", "TableBorders1", "Font2", "Formatting1", "Editor1", "MailMerge1"});
  addItems(view, {"StatusBar2", "rvActionShowSpecialCharacters1", "Preferences1"});

  addItems(menu(bar, QStringLiteral("Too&ls"), QStringLiteral("Tools1")),
           {"WordCount1", "-", "ExtractfromPDF1", "PDFWizard1", "ContactManager1", "PIM1", "-", "ImageConvertor1",
            "ExtractfromChm1", "ThumbnailWizard1", "Spreadsheet1", "WordDocument1", "-", "Language1"});

  QMenu* table = menu(bar, QStringLiteral("&Table"), QStringLiteral("mitTable"));
  addItems(table, {"rvActionInsertTable1", "-", "rvActionTableInsertColLeft1", "rvActionTableInsertColRight1", "-",
                   "rvActionTableInsertRowsAbove1", "rvActionTableInsertRowsBelow1", "-",
                   "rvActionTableDeleteRows1", "rvActionTableDeleteCols1", "rvActionTableDeleteTable1", "-"});
  addItems(menu(table, QStringLiteral("S&elect"), QStringLiteral("Select1")),
           {"rvActionTableSelectTable1", "rvActionTableSelectCols1", "rvActionTableSelectRows1",
            "rvActionTableSelectCell1"});
  // Separates the Select submenu from the two submenus that follow it.
  table->addSeparator();
  addItems(menu(table, QStringLiteral("Align Cell Contents"), QStringLiteral("AlignCellContents1")),
           {"rvActionTableCellVAlignTop1", "rvActionTableCellVAlignMiddle1", "rvActionTableCellVAlignBottom1",
            "rvActionTableCellVAlignDefault1"});
  addItems(menu(table, QStringLiteral("Cell Borders"), QStringLiteral("mitBorders")),
           {"rvActionTableCellLeftBorder1", "rvActionTableCellTopBorder1", "rvActionTableCellRightBorder1",
            "rvActionTableCellBottomBorder1", "rvActionTableCellAllBorders1", "rvActionTableCellNoBorders1"});
  addItems(table, {"-", "rvActionTableMergeCells1", "rvActionTableSplitCells1", "-", "rvActionTableGrid1", "-",
                   "rvActionTableProperties1"});

  addItems(menu(bar, QStringLiteral("&Help"), QStringLiteral("Help1")), {"AboutQuorvale1", "QuorvaleHelp1"});
}

} // namespace qv::app

namespace qv::app {

// Creates every item that is not part of the editor's action set. This must run before
// buildToolbars and buildMenus, because item() asserts on any name it cannot find.
void MainWindow::createWindowActions()
{
  using T = MainWindow;
  // Splits "tool tip|status tip" at the first bar. For convertHint the tool tip becomes "Convert"
  // and the status tip "Converts current file to Acrobat PDF Format". If there is no bar, indexOf
  // gives -1, so left(-1) and mid(0) both return the whole text for both tips.
  auto hint = [](QAction* a, const QString& text) {
    const int bar = text.indexOf(QLatin1Char('|'));
    a->setToolTip(text.left(bar));
    a->setStatusTip(text.mid(bar + 1));
  };
  const QString convertHint = QStringLiteral("Convert|Converts current file to Acrobat PDF Format");

  // Open has its Ctrl+O shortcut but a null handler, so it starts disabled.
  windowAction(QStringLiteral("Load1"), QStringLiteral("&Open..."), nullptr, QStringLiteral("Ctrl+O"))
      ->setIcon(actionIcon(QStringLiteral("open")));
  windowAction(QStringLiteral("TBItem15"), QStringLiteral("Select Printer"))
      ->setIcon(actionIcon(QStringLiteral("computer")));
  windowAction(QStringLiteral("PageSetup1"), QStringLiteral("Pa&ge Setup..."))
      ->setIcon(actionIcon(QStringLiteral("glyph:▭")));
  QAction* convert = windowAction(QStringLiteral("TBXItem1"), QStringLiteral("Con&vert"));
  convert->setIcon(actionIcon(QStringLiteral("glyph:b|PDF")));
  // The toolbar button and the File menu entry are two separate actions that share the same hint
  // text.
  hint(convert, convertHint);
  hint(windowAction(QStringLiteral("ConvertoPDF1"), QStringLiteral("Convert to PDF")), convertHint);
  QAction* chart = windowAction(QStringLiteral("TBItemChart"), QStringLiteral("Chart"), &T::insertChart);
  chart->setIcon(actionIcon(QStringLiteral("glyph:c|▥")));
  chart->setToolTip(QStringLiteral("Insert Chart Image"));
  chart->setStatusTip(QStringLiteral("Insert Chart Image"));
  windowAction(QStringLiteral("SpellCheck1"), QStringLiteral("Spell Check"), nullptr, QStringLiteral("F7"))
      ->setIcon(actionIcon(QStringLiteral("glyph:b|✓")));
  windowAction(QStringLiteral("TBItem18"), QStringLiteral("Thesaurus"))
      ->setIcon(actionIcon(QStringLiteral("glyph:c|T")));
  QAction* autoSpell = windowAction(QStringLiteral("TBItem63"), QStringLiteral("Auto Spell Check"));
  autoSpell->setCheckable(true);
  autoSpell->setIcon(actionIcon(QStringLiteral("glyph:cu|abc")));
  // The Date && Time caption doubles the ampersand so that a literal "&" is shown. Its menu holds
  // two empty submenus, Date1 and ime1, which localizeToolsAndViews captions.
  QAction* dateTime = windowAction(QStringLiteral("TBSubmenuItem2"), QStringLiteral("Date && Time"));
  dateTime->setIcon(actionIcon(QStringLiteral("glyph:◷")));
  auto* dateTimeMenu = new QMenu(this);
  dateTimeMenu->setObjectName(QStringLiteral("pmDateTime"));
  addMenu(dateTimeMenu, QStringLiteral("Date"), QStringLiteral("Date1"));
  addMenu(dateTimeMenu, QStringLiteral("Time"), QStringLiteral("ime1"));
  dateTime->setMenu(dateTimeMenu);
  // Stretched starts checked, and toggleStretched is connected to it.
  QAction* stretched = windowAction(QStringLiteral("TBItem54"), QStringLiteral("Stretched"), &T::toggleStretched);
  stretched->setCheckable(true);
  stretched->setChecked(true);
  stretched->setIcon(actionIcon(QStringLiteral("glyph:↔")));

  windowAction(QStringLiteral("Import1"), QStringLiteral("Import..."));
  // The data values 0 and 1 are what set the two Email… entries apart.
  windowAction(QStringLiteral("Rtf1"), QStringLiteral("Rtf"))->setData(0);
  windowAction(QStringLiteral("Qvd1"), QStringLiteral("Qvd"))->setData(1);
  windowAction(QStringLiteral("mitExit"), QStringLiteral("Exit"), &T::exitProgram);
  windowAction(QStringLiteral("Thesarus1"), QStringLiteral("Thesaurus Lookup"), nullptr, QStringLiteral("F8"));
  windowAction(QStringLiteral("SpellCheckOptions1"), QStringLiteral("Spell Check Options"));
  windowAction(QStringLiteral("ClipPrintMargins"), QStringLiteral("Clip Print Margins"), &T::toggleClipPrintMargins)
      ->setCheckable(true);
  windowAction(QStringLiteral("DelimitedTable1"), QStringLiteral("Delimited Table..."));
  windowAction(QStringLiteral("InsertChart"), QStringLiteral("&Chart..."), &T::insertChart);

  // Seven checkable view toggles share toggleViewable, and each one carries its ViewTag, cast to
  // int, as its data. The Mail Merge toggle has its own handler instead.
  const struct {
    const char* name;
    const char* caption;
    ViewTag tag;
  } bars[] = {{"StatusBar2", "Status Bar", ViewTag::StatusBar},     {"FileOperations1", "File Operations", ViewTag::FileOperations},
              {"Table1", "Table", ViewTag::Table},                  {"TableBorders1", "Table Borders", ViewTag::TableBorders},
              {"Font2", "Font", ViewTag::Font},                     {"Formatting1", "Formatting", ViewTag::Formatting},
              {"Editor1", "Editor", ViewTag::Editor}};
  for (const auto& bar : bars) {
    QAction* a = windowAction(QLatin1String(bar.name), QLatin1String(bar.caption), &T::toggleViewable);
    a->setCheckable(true);
    a->setData(int(bar.tag));
  }
  windowAction(QStringLiteral("MailMerge1"), QStringLiteral("Mail Merge"), &T::toggleMailMergePanel)->setCheckable(true);
  windowAction(QStringLiteral("Preferences1"), QStringLiteral("Preferences"), &T::editPreferences);

  windowAction(QStringLiteral("WordCount1"), QStringLiteral("Word Count"));
  windowAction(QStringLiteral("ExtractfromPDF1"), QStringLiteral("Extract from PDF"), &T::extractFromPdf);
  windowAction(QStringLiteral("PDFWizard1"), QStringLiteral("PDF Wizard"), &T::runPdfWizard);
  windowAction(QStringLiteral("ContactManager1"), QStringLiteral("Contact Manager"), &T::startContactManager);
  windowAction(QStringLiteral("PIM1"), QStringLiteral("PIM"), &T::startOrganizer);
  windowAction(QStringLiteral("ImageConvertor1"), QStringLiteral("Image Manager"), &T::showImageManager);
  windowAction(QStringLiteral("ExtractfromChm1"), QStringLiteral("Extract from Chm"), &T::extractFromChm);
  windowAction(QStringLiteral("ThumbnailWizard1"), QStringLiteral("Thumbnail Wizard"), &T::runThumbnailWizard);
  windowAction(QStringLiteral("Spreadsheet1"), QStringLiteral("Spreadsheet"), &T::startSpreadsheet);
  windowAction(QStringLiteral("WordDocument1"), QStringLiteral("Word Document"), &T::startWordDocumentEditor);
  windowAction(QStringLiteral("Language1"), QStringLiteral("Language..."), &T::chooseLanguage);

  windowAction(QStringLiteral("AboutQuorvale1"), QStringLiteral("About Quorvale"), &T::showAboutBox);
  windowAction(QStringLiteral("QuorvaleHelp1"), QStringLiteral("Quorvale Help"), &T::showHelp)
      ->setIcon(actionIcon(QStringLiteral("help")));
}

} // namespace qv::app
