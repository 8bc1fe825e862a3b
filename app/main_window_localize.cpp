// MainWindow in the interface language: restoring the stored language at start-up, Tools › Language…, and
// re-captioning every menu, action, toolbar, ruler hint and status text from the language table.
#include "app/main_window.h"

#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_actions_resource.h"
#include "platform/editor/rv_ruler.h"
#include "settings/choose_language_dialog.h"
#include "settings/language_choice.h"
#include "settings/language_entries.h"
#include "settings/language_table.h"
#include "settings/language_translator.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolTip>

namespace qv::app {

namespace lang = qv::lang;

namespace {

// A hint for display: the accelerator marks of a caption copied into it are not shown.
QString displayHint(const QString& hint)
{
  QString text = hint;
  // Doubled ampersands are parked as \x01 while single ones are removed, then turned back into one
  // literal "&". For example, "Save &As && Close" becomes "Save As & Close".
  text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return text;
}

// The "+" rule of the hint column: the entry with one blank before and after it.
QString padded(const QString& text)
{
  return QLatin1Char(' ') + text + QLatin1Char(' ');
}

// Removes only the first "&". For example, "&Stretched" becomes "Stretched". A text with no "&" is
// returned unchanged.
QString withoutFirstAmpersand(QString text)
{
  const qsizetype amp = text.indexOf(QLatin1Char('&'));
  if (amp >= 0)
    text.remove(amp, 1);
  return text;
}

// The base font when it has glyphs for the writing system; else the same font with a family that has them
// first, so the interface keeps one consistent face for the language instead of per-glyph fall-backs.
QFont fontForWritingSystem(const QFont& base, QFontDatabase::WritingSystem ws)
{
  // Latin is taken as covered by any base font. QFontInfo gives the family actually resolved for
  // the base, which may differ from the one requested.
  if (ws == QFontDatabase::Latin || QFontDatabase::writingSystems(QFontInfo(base).family()).contains(ws))
    return base;
  const QStringList families = QFontDatabase::families(ws);
  for (const QString& family : families) {
    // The first smoothly scalable, proportional family in the database's list for that writing
    // system is chosen. The base's resolved family is kept second as a fallback. If no family
    // qualifies, the base is returned as it is.
    if (QFontDatabase::isSmoothlyScalable(family) && !QFontDatabase::isFixedPitch(family)) {
      QFont f = base;
      f.setFamilies({family, QFontInfo(base).family()});
      return f;
    }
  }
  return base;
}

} // namespace

void MainWindow::restoreLanguage()
{
  qv::LanguageTable& table = qv::LanguageTable::shared();
  // Each window starts from English, as the program does; the stored choice then applies.
  table.switchTo(qv::LanguageTable::defaultLanguageName());
  // A failed restore is only reported; the window carries on.
  const qv::LanguageSwitchResult result = qv::restoreStoredLanguage(table);
  if (!result.ok)
    m_prompts->showMessage(result.message);
}

void MainWindow::chooseLanguage()
{
  qv::LanguageTable& table = qv::LanguageTable::shared();
  qv::ChooseLanguageDialog dlg(table, this);
  // Cancel leaves everything as it was. An accepted dialog whose switch failed shows the message
  // and skips re-captioning, so captions are changed only after a successful switch.
  if (m_prompts->runDialog(dlg) != QDialog::Accepted)
    return;
  if (!dlg.lastResult().ok) {
    m_prompts->showMessage(dlg.lastResult().message);
    return;
  }
  localizeMainWindow();
}

void MainWindow::localizeMainWindow()
{
  const qv::LanguageTable& t = qv::LanguageTable::shared();
  // Dialogs made from now on take their texts from the same table.
  qv::installLanguageTranslator();
  // Menus, toolbars and dialogs read from the right in a right-to-left language; the document does not.
  QGuiApplication::setLayoutDirection(t.currentLanguage().rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  // Fonts are set first, then the captions and hints, item by item, from the table's current
  // language.
  applyLanguageFonts(t.charset());
  localizeActions(t);
  localizeMenus(t);
  localizeToolsAndViews(t);
  localizeOwnItems(t);
  localizeBarsAndPanels(t);
  const qv::SpellInterfaceLanguages spell = qv::spellInterfaceFor(t.current());
  m_spellCheckerLanguage = spell.spellChecker;
  m_thesaurusLanguage = spell.thesaurus;
  // The help file path lies beside the executable and is also published as the application's
  // "HelpFile" property.
  m_helpFile = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Quorvale.hlp"));
  qApp->setProperty("HelpFile", m_helpFile);
}

// Window, status bar, hint and menu fonts follow the language's character set.
void MainWindow::applyLanguageFonts(int charset)
{
  // The design fonts are captured once, on the first call. Each later language then derives its
  // fonts from these originals rather than from the previous language's result, so fallback
  // families do not pile up.
  if (!m_designFontsKept) {
    m_designFontsKept = true;
    m_designFont = font();
    m_designMenuFont = QApplication::font("QMenu");
    m_designHintFont = QToolTip::font();
  }
  const QFontDatabase::WritingSystem ws = qv::writingSystemForCharset(charset);
  // The window's own parts only: the editor's font is the document's, never the interface's.
  const QFont windowFont = fontForWritingSystem(m_designFont, ws);
  for (QWidget* part : QList<QWidget*>{statusBar(), m_foldPanel, m_operationsBar, m_fontBar, m_formattingBar, m_editorBar,
                                       m_tableBar, m_tableBordersBar})
    part->setFont(windowFont);
  QToolTip::setFont(fontForWritingSystem(m_designHintFont, ws));
  const QFont menuFont = fontForWritingSystem(m_designMenuFont, ws);
  // Menus created later take this font through the per-class application font. The menu bar is set
  // directly as well.
  QApplication::setFont(menuFont, "QMenu");
  menuBar()->setFont(menuFont);
}

void MainWindow::localizeActions(const qv::LanguageTable& t)
{
  for (qv::editor::RvAction* a : m_actions->ActionList1()) {
    // An empty caption or hint in the table keeps the action's current text, so a missing entry
    // never blanks an item.
    const QString caption = t.caption(a->objectName());
    if (!caption.isEmpty())
      a->setText(caption);
    const QString hint = t.hint(a->objectName());
    if (!hint.isEmpty())
      a->setHint(hint);
  }
  // The same table caption is used for two font actions, so a suffix tells the Standard one from
  // the Advanced one.
  rv(QStringLiteral("rvActionFonts1"))->setText(t.caption(QStringLiteral("rvActionFonts1"))
                                                + QStringLiteral(" (Standard)"));
  rv(QStringLiteral("rvActionFontEx1"))->setText(t.caption(QStringLiteral("rvActionFontEx1"))
                                                 + QStringLiteral(" (Advanced)"));
  // Table › Select › Table is the action itself here.
  rv(QStringLiteral("rvActionTableSelectTable1"))->setText(t.text(lang::SelectTable));
  QStringList ruler;
  // RulerFirst through RulerLast are an inclusive range, and they are handed to the ruler in that
  // order.
  for (int n = lang::RulerFirst; n <= lang::RulerLast; ++n)
    ruler << t.text(n);
  m_ruler->setTexts(ruler);
}

QMenu* MainWindow::menu(const QString& objectName) const
{
  // Searches recursively, so submenus nested inside other menus are found too.
  return findChild<QMenu*>(objectName);
}

// An item is a window action or a sub-menu; either way its QAction carries caption and hint.
void MainWindow::setCaption(const QString& name, const QString& caption)
{
  // If no action has the name, it must be a menu. Both its title and its menuAction's text are
  // then set.
  QAction* a = findItem(name);
  if (!a) {
    QMenu* m = menu(name);
    Q_ASSERT(m && "localised item without action or menu");
    a = m->menuAction();
    m->setTitle(caption);
  }
  a->setText(caption);
}

void MainWindow::setHint(const QString& name, const QString& hint)
{
  // The short part of the hint becomes the tool tip and the status part the status tip, each with
  // its accelerator marks stripped. Unlike setCaption, there is no assertion here.
  QAction* a = findItem(name);
  if (!a)
    a = menu(name)->menuAction();
  a->setToolTip(displayHint(qv::shortHint(hint)));
  a->setStatusTip(displayHint(qv::statusHint(hint)));
}

void MainWindow::localizeMenus(const qv::LanguageTable& t)
{
  // For these items the caption also serves as the hint.
  auto captionAndSelf = [&](const char* name, const QString& caption) {
    setCaption(QLatin1String(name), caption);
    setHint(QLatin1String(name), caption);
  };
  setCaption(QStringLiteral("Load1"), t.text(lang::Open));
  setHint(QStringLiteral("Load1"), padded(t.text(lang::OpenHint)));
  captionAndSelf("Import1", t.text(lang::Import));
  // mitExit is an action rather than a menu; setCaption handles both kinds.
  const QList<QPair<const char*, int>> mainMenus = {
      {"mitFile", lang::MenuFile},     {"mitEdit", lang::MenuEdit},     {"mitFont", lang::MenuFont},
      {"mitPara", lang::MenuParagraph}, {"mitFormat", lang::MenuFormat}, {"mitInsert", lang::MenuInsert},
      {"mitTable", lang::MenuTable},   {"mitExit", lang::Exit}};
  for (const auto& [name, number] : mainMenus)
    setCaption(QLatin1String(name), t.text(number));
  captionAndSelf("Tools1", t.text(lang::MenuTools));
  setCaption(QStringLiteral("PageSetup1"), t.text(lang::PageSetup));
  setHint(QStringLiteral("PageSetup1"), t.text(lang::PageSetupHint));
  const QString stretched = withoutFirstAmpersand(t.text(lang::Stretched));
  setCaption(QStringLiteral("TBItem54"), stretched);
  setHint(QStringLiteral("TBItem54"), stretched);
  captionAndSelf("Help1", t.text(lang::MenuHelp));
  captionAndSelf("AboutQuorvale1", t.text(lang::About) + QStringLiteral(" Quorvale"));
  // This must follow the Help1 line above, because it reuses the Help menu's title that was just
  // set.
  captionAndSelf("QuorvaleHelp1", QStringLiteral("Quorvale ") + menu(QStringLiteral("Help1"))->title());
  captionAndSelf("ExtractfromPDF1", t.text(lang::ExtractPdf));
  captionAndSelf("ConvertoPDF1", t.text(lang::ConvertToPdf));
  captionAndSelf("TBXItem1", t.text(lang::ConvertToPdf));
  captionAndSelf("View1", t.text(lang::MenuView));
  setCaption(QStringLiteral("Toolbars1"), t.text(lang::Toolbar));
}

void MainWindow::localizeToolsAndViews(const qv::LanguageTable& t)
{
  // The view toggles reuse the menu captions. Editor1 and MailMerge1 are captioned in
  // localizeOwnItems instead.
  const QList<QPair<const char*, int>> toggles = {
      {"FileOperations1", lang::MenuFile}, {"Table1", lang::MenuTable},   {"TableBorders1", lang::CellBorders},
      {"Font2", lang::MenuFont},           {"Formatting1", lang::MenuFormat}, {"StatusBar2", lang::Status}};
  for (const auto& [name, number] : toggles)
    setCaption(QLatin1String(name), t.text(number));
  setCaption(QStringLiteral("Language1"), t.text(lang::Language));
  setHint(QStringLiteral("Language1"), t.text(lang::Language));
  setCaption(QStringLiteral("ImageConvertor1"), t.text(lang::ImageManager));
  setCaption(QStringLiteral("DelimitedTable1"), QStringLiteral("Delimited ") + t.text(lang::MenuTable));
  // The ampersand is doubled so that the caption shows a literal "&" rather than an accelerator
  // mark.
  setCaption(QStringLiteral("TBSubmenuItem2"), t.text(lang::Date) + QStringLiteral(" && ") + t.text(lang::Time));
  for (const auto& [name, number] : {QPair<const char*, int>{"Date1", lang::Date}, {"ime1", lang::Time}}) {
    setCaption(QLatin1String(name), t.text(number));
    setHint(QLatin1String(name), t.text(number));
  }
  setCaption(QStringLiteral("SpellCheck1"), t.text(lang::SpellCheck));
  setHint(QStringLiteral("SpellCheck1"), padded(t.text(lang::SpellCheckHint))); // also the toolbar's TBItem17
  setCaption(QStringLiteral("Thesarus1"), t.text(lang::Thesaurus));
  setHint(QStringLiteral("Thesarus1"), padded(t.text(lang::ThesaurusHint)));
  // Only the hint is set here; TBItem18's caption is set later, in localizeOwnItems.
  setHint(QStringLiteral("TBItem18"), padded(t.text(lang::ThesaurusHint)));
  const QList<QPair<const char*, int>> selfHinted = {
      {"SpellCheckOptions1", lang::SpellingOptions}, {"Recent1", lang::Recent}, {"Preferences1", lang::Preferences}};
  for (const auto& [name, number] : selfHinted) {
    setCaption(QLatin1String(name), t.text(number));
    setHint(QLatin1String(name), t.text(number));
  }
  const QList<QPair<const char*, int>> tableMenus = {{"Size1", lang::FontSize},
                                                     {"Style1", lang::FontStyle},
                                                     {"Select1", lang::TableSelect},
                                                     {"mitBorders", lang::CellBorders},
                                                     {"AlignCellContents1", lang::AlignCellContents}};
  for (const auto& [name, number] : tableMenus)
    setCaption(QLatin1String(name), t.text(number));
}

// Items the fixed list above leaves out keep the language too: the program's own entries 1200–1240.
void MainWindow::localizeOwnItems(const qv::LanguageTable& t)
{
  const QList<QPair<const char*, int>> own = {
      {"Editor1", lang::ToolbarEditor},         {"MailMerge1", lang::MailMerge},
      {"TBItem15", lang::SelectPrinter},        {"TBItem63", lang::AutoSpellCheck},
      {"TBItem18", lang::ThesaurusShort},       {"Email1", lang::EmailMenu},
      {"ClipPrintMargins", lang::ClipPrintMargins}, {"InsertChart", lang::ChartMenu},
      {"WordCount1", lang::WordCount},          {"PDFWizard1", lang::PdfWizard},
      {"ContactManager1", lang::ContactManager}, {"PIM1", lang::Pim},
      {"ExtractfromChm1", lang::ExtractFromChm}, {"ThumbnailWizard1", lang::ThumbnailWizard},
      {"Spreadsheet1", lang::Spreadsheet},      {"WordDocument1", lang::WordDocument}};
  for (const auto& [name, number] : own)
    setCaption(QLatin1String(name), t.text(number));
  // Only the toolbar's chart item gets a hint; InsertChart, in the list above, gets its caption
  // alone.
  setCaption(QStringLiteral("TBItemChart"), t.text(lang::Chart));
  setHint(QStringLiteral("TBItemChart"), t.text(lang::ChartHint));
}

void MainWindow::localizeBarsAndPanels(const qv::LanguageTable& t)
{
  const QList<QPair<QToolBar*, int>> bars = {
      {m_operationsBar, lang::ToolbarFileOperations}, {m_fontBar, lang::ToolbarFont},
      {m_formattingBar, lang::ToolbarFormatting},     {m_editorBar, lang::ToolbarEditorArea},
      {m_tableBar, lang::ToolbarTable},               {m_tableBordersBar, lang::ToolbarTableBorders}};
  // The window titles are what name each toolbar in the window's toolbar pop-up.
  for (const auto& [bar, number] : bars)
    bar->setWindowTitle(t.text(number));
  if (auto* caption = m_foldPanel->findChild<QLabel*>(QStringLiteral("FoldPanel1Caption")))
    caption->setText(t.text(lang::MailMerge));
  // Panel 1 is re-texted only when it shows something, so an unmodified document's empty panel
  // stays empty.
  if (!m_panels[1]->text().isEmpty())
    m_panels[1]->setText(t.text(lang::Modified));
}

} // namespace qv::app
