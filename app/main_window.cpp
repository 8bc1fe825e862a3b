// MainWindow's life: the sixteen start-up steps, the first show, the status panels, closing and the Help menu.
#include "app/main_window.h"
#include "recovery/autosaver.h"

#include "app/about_box.h"
#include "app/command_line.h"
#include "app/open_warnings_bar.h"
#include "app/startup_log.h"
#include "merge/merge_printing.h"
#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_actions_resource.h"
#include "platform/editor/rv_ruler.h"
#include "platform/registry/registry.h"
#include "platform/shell/file_association.h"
#include "platform/spell/live_spelling_tracker.h"
#include "platform/spell/spell_checker.h"
#include "platform/spell/thesaurus.h"
#include "settings/language_entries.h"
#include "settings/language_table.h"
#include "settings/most_recent_files.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSplitter>
#include <QStatusTipEvent>
#include <QUrl>

namespace qv::app {

void MainWindowPrompts::showMessage(const QString& text)
{
  // Messages and questions use the application's "Title" property as their caption.
  QMessageBox::information(parentWidget, qApp->property("Title").toString(), text);
}

int MainWindowPrompts::runDialog(QDialog& dialog)
{
  return dialog.exec();
}

void MainWindowPrompts::showWarning(const QString& caption, const QString& text)
{
  QMessageBox::warning(parentWidget, caption, text);
}

bool MainWindowPrompts::askQuestion(const QString& text)
{
  return QMessageBox::question(parentWidget, qApp->property("Title").toString(), text)
         == QMessageBox::Yes;
}

void MainWindowPrompts::beep()
{
  QApplication::beep();
}

MainWindow::MainWindow(qv::editor::ActionSet* actions, const QStringList& parameters,
               std::shared_ptr<MainWindowPrompts> prompts, QWidget* splash, QWidget* parent)
    : QMainWindow(parent), m_actions(actions), m_prompts(prompts ? std::move(prompts)
                                                                 : std::make_shared<MainWindowPrompts>()),
      m_splash(splash)
{
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(QStringLiteral("Quorvale Ember"));
  setWindowIcon(QIcon(QStringLiteral(":/icons/quorvale.svg")));
  // Must be set before anything can show a prompt, so that every box is parented to this window.
  m_prompts->parentWidget = this;
  createWindowActions();
  // The editor exists only after buildCentralArea, so setEditor and every step that uses m_editor
  // must come after it. startUp runs last because it needs the editor, the font boxes, the panels
  // and the actions.
  buildCentralArea();
  buildToolbars();
  buildMenus();
  buildStatusBar();
  m_actions->setEditor(m_editor);
  m_actions->saveAction()->setPrompts(m_prompts);
  createSpelling();
  connectEditingCommands();
  connectFileCommands();
  createAutosave();
  connectMailCommands();
  restorePlacement();
  connectPrinting();
  startUp(parameters);
}

MainWindow::~MainWindow()
{
  storeLayoutOnDestroy();
}

void MainWindow::startUp(const QStringList& parameters)
{
  // Each step writes "FormCreate n" to the start-up log, so the log shows how far start-up got.
  auto step = [](int n) { logStartup(QStringLiteral("FormCreate %1").arg(n)); };
  step(1);
  connect(m_actions->saveAction(), &qv::editor::SaveAction::documentFileChanged, this,
          &MainWindow::documentFileChange);
  // The colour actions have no picker yet; their show/hide events get hooked when they do.
  step(2); // hints: every action's status tip reaches showHint through event()
  step(3);
  // Without completers, typing in the editable boxes is not auto-completed into another family or
  // size before it is applied.
  m_fontBox->setCompleter(nullptr);
  m_fontSizeBox->setCompleter(nullptr);
  connect(m_fontBox, &QComboBox::activated, this, &MainWindow::applyFontBox);
  connect(m_fontSizeBox, &QComboBox::activated, this, &MainWindow::applyFontSizeBox);
  connect(m_fontBox->lineEdit(), &QLineEdit::editingFinished, this, &MainWindow::applyFontBox);
  connect(m_fontSizeBox->lineEdit(), &QLineEdit::editingFinished, this, &MainWindow::applyFontSizeBox);
  connect(m_editor, &QTextEdit::currentCharFormatChanged, this, &MainWindow::updateFontBoxes);
  connect(m_editor, &qv::editor::RichViewEdit::change, this, &MainWindow::markModified);
  connect(m_editor->document(), &QTextDocument::modificationChanged, this, &MainWindow::updateCaption);
  connect(m_editor, &qv::editor::RichViewEdit::mouseMoveOverLink, this, &MainWindow::showLinkUnderMouse);
  step(4);
  m_docFileName = QStringLiteral("Untitled");
  m_docFilePath.clear();
  step(5);
  createMostRecentFiles();
  step(6);
  // The splash is hidden before the command-line document is opened, so a message from opening it
  // is not covered by the splash.
  if (m_splash && m_splash->isVisible())
    m_splash->hide();
  step(7);
  openCommandLine(parameters);
  step(8);
  restoreLanguage();
  step(9);
  restoreClipping();
  step(10);
  loadToolbarLayout();
  step(11);
  localizeMainWindow();
  step(12);
  updateTextWidth();
  step(13);
  // Clears the "Modified" text that the change signal may have put there while the document
  // loaded.
  m_panels[1]->clear();
  step(14);
  loadPreferences();
  step(15);
  item(QStringLiteral("TBItem63"))->setChecked(false);
  updateFontBoxes();
  applyLiveSpelling();
  // Resetting the flag after every start-up step means changes made by those steps do not count as
  // the user's edits. modificationChanged then updates the caption.
  m_editor->setModified(false);
  step(16);
  lookForCompanions();
}

void MainWindow::openCommandLine(const QStringList& parameters)
{
  // Existence means a regular file, so a folder named on the command line is treated as missing.
  const CommandLineRequest request = interpretCommandLine(
      parameters, [](const QString& name) { return QFileInfo(name).isFile(); });
  switch (request.kind) {
  case CommandLineKind::NewDocument:
    m_actions->newAction()->newDocument(/*askFirst=*/true);
    return;
  case CommandLineKind::Missing:
    m_prompts->showMessage(missingFileMessage(request.fileName));
    m_actions->newAction()->newDocument(/*askFirst=*/true);
    return;
  case CommandLineKind::OpenNative:
  case CommandLineKind::OpenRtf:
    // The name and path are set before the file is read; documentFileChange sets them again when
    // the save action reports the file.
    m_docFileName = QFileInfo(request.fileName).fileName();
    m_docFilePath = request.fileName;
    m_actions->openAction()->openDocument(request.fileName, request.kind == CommandLineKind::OpenNative
                                                                ? qv::doc::FormatIds::Native
                                                                : qv::doc::FormatIds::Rtf);
    // The warnings are taken from the save action's record of the read that was just made.
    showOpenWarnings(m_docFileName, m_actions->saveAction()->record().warnings);
    return;
  case CommandLineKind::OtherType:
    m_docFileName = QStringLiteral("Untitled");
    m_docFilePath.clear();
    m_actions->newAction()->newDocument(/*askFirst=*/true);
    return;
  }
}

void MainWindow::showEvent(QShowEvent* e)
{
  QMainWindow::showEvent(e);
  // Spontaneous show events come from the window system, for example when the window is restored.
  // Only shows the program asks for run prepareFirstShow.
  if (!e->spontaneous())
    prepareFirstShow();
}

void MainWindow::prepareFirstShow()
{
  logStartup(QStringLiteral("FormShow"));
  associateFileType();
  m_editor->setFocus();
  m_foldPanel->hide();
  item(QStringLiteral("MailMerge1"))->setChecked(false);
}

void MainWindow::associateFileType()
{
  // With a system-wide install nothing is associated per user.
  if (qv::shell::isInstalledSystemWide(QCoreApplication::applicationFilePath()))
    return; // the package's own entry and MIME type serve every user
  QFile icon(QStringLiteral(":/icons/quorvale.svg"));
  // If the icon resource cannot be read, an empty icon is passed on.
  const QByteArray svg = icon.open(QIODevice::ReadOnly) ? icon.readAll() : QByteArray();
  qv::shell::associate(QCoreApplication::applicationFilePath(), svg);
}

bool MainWindow::event(QEvent* e)
{
  // Status tips go to the first panel instead of QMainWindow's own status message; returning true
  // stops the default handling.
  if (e->type() == QEvent::StatusTip) {
    showHint(static_cast<QStatusTipEvent*>(e)->tip());
    return true;
  }
  return QMainWindow::event(e);
}

void MainWindow::showHint(const QString& hint)
{
  m_panels[0]->setText(hint);
}

QString MainWindow::statusText(int panel) const
{
  return m_panels[panel]->text();
}

void MainWindow::markModified()
{
  m_panels[1]->setText(qv::LanguageTable::shared().text(qv::lang::Modified));
  m_ruler->refresh();
}

void MainWindow::showLinkUnderMouse(int linkId)
{
  // A negative id means the mouse has left every link, so the third panel goes back to its resting
  // text.
  if (linkId < 0) {
    m_panels[2]->setText(QStringLiteral("Brightfold"));
    return;
  }
  QString format = qv::LanguageTable::shared().text(qv::lang::LinkFormat);
  // "%s" in the language's format is replaced by the target. For example, "Link: %s" with target
  // "a.qvd" gives "Link: a.qvd".
  m_panels[2]->setText(format.replace(QLatin1String("%s"), m_editor->linkTarget(linkId)));
}

void MainWindow::documentFileChange(const QString& fileName, const QString&, bool isNew)
{
  // The name drops the folder, so "docs/a.qvd" gives "a.qvd". A new document reported as
  // "Untitled" keeps no path, while a new one reported with a folder, such as "docs/x.pdf", keeps
  // it.
  m_docFileName = QFileInfo(fileName).fileName();
  // A new document's record holds only the default name; it has no path yet.
  m_docFilePath = isNew && m_docFileName == fileName ? QString() : fileName;
  for (const char* name : {"rvActionPrint1", "rvActionQuickPrint1"})
    rv(QLatin1String(name))->setProperty("Title", m_docFileName);
  // Only opened or saved files of a recent-file type are added to the list; new documents are not.
  if (!isNew && m_actions->documentFormats().isRecentFileType(m_docFileName))
    m_recentFiles->AddFile(fileName);
  m_captionName = m_docFileName;
  m_captionIsNew = isNew;
  updateCaption();
  updateFontBoxes(); // a new or opened document need not move the caret to say its font
  m_openWarnings->hide(); // it spoke of the document before
  m_panels[0]->clear();
  m_panels[1]->clear();
  m_panels[2]->setText(QStringLiteral("Brightfold"));
  // A document that is clean after the change leaves nothing for the autosaver to recover.
  if (!m_editor->document()->isModified())
    m_autosaver->documentClean();
}

// The document's name, and " (*)" while it holds work that no file has: changes since the last load or save,
// or the contents of a new document (an opened PDF or HTML page). An untouched new document has none.
void MainWindow::updateCaption()
{
  // Before the first document is loaded or created there is no name to show, and the title stays
  // as the constructor set it.
  if (m_captionName.isEmpty())
    return;
  const QTextDocument* document = m_editor->document();
  // For example, a PDF opened as a new document is unmodified but not empty, so its caption ends
  // in " (*)".
  const bool modified = document->isModified() || (m_captionIsNew && !document->isEmpty());
  setWindowTitle(QStringLiteral("Quorvale Ember : ") + m_captionName + (modified ? QStringLiteral(" (*)") : QString()));
}

bool MainWindow::queryClose()
{
  // If the document cannot be closed, the close is refused. The document is cleared only after the
  // user agreed to close it.
  if (!m_actions->saveAction()->canCloseDoc())
    return false;
  m_editor->clearDocument();
  return true;
}

void MainWindow::closeEvent(QCloseEvent* e)
{
  if (m_countingWords) { // the word count is still walking the document
    m_prompts->beep();
    e->ignore();
    return;
  }
  if (!queryClose()) {
    e->ignore();
    return;
  }
  // Placement is stored only when the close goes ahead.
  savePlacement();
  m_autosaver->documentClean(); // the user kept or dropped the changes: nothing to recover
  e->accept();
}

void MainWindow::storeLayoutOnDestroy()
{
  // Leaving the font boxes while the window is torn down must not reach the editor.
  m_fontBox->lineEdit()->disconnect(this);
  m_fontSizeBox->lineEdit()->disconnect(this);
  // Event filters are removed so that events sent while the children are destroyed do not reach a
  // half-destroyed window.
  for (QObject* watched : {static_cast<QObject*>(m_editor), static_cast<QObject*>(m_editor->viewport()),
                           static_cast<QObject*>(m_fontBox->lineEdit()), static_cast<QObject*>(m_fontSizeBox->lineEdit())})
    watched->removeEventFilter(this);
  // The toolbar layout is saved on destruction rather than in closeEvent, so it is also stored
  // when the window is deleted without being closed.
  saveToolbarLayout();
  m_actions->setPopupMenuExtender({}); // the action set outlives the window
}

void MainWindow::exitProgram()
{
  close();
}

void MainWindow::showAboutBox()
{
  // Without an about box set by the start-up, Help › About does nothing.
  if (m_aboutBox)
    m_aboutBox->exec();
}

void MainWindow::showHelp()
{
  // The file is checked first, so a missing help file and one the desktop cannot open get
  // different messages.
  if (!QFileInfo::exists(m_helpFile)) {
    m_prompts->showMessage(QStringLiteral("The help file %1 is not available.").arg(QDir::toNativeSeparators(m_helpFile)));
    return;
  }
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(m_helpFile)))
    m_prompts->showMessage(QStringLiteral("The help file %1 cannot be opened.").arg(QDir::toNativeSeparators(m_helpFile)));
}

void MainWindow::toggleMailMergePanel()
{
  QAction* a = item(QStringLiteral("MailMerge1"));
  // The panel's visibility follows the item's check state. Unchecking only hides it, without
  // resizing the splitter.
  m_foldPanel->setVisible(a->isChecked());
  if (!a->isChecked())
    return;
  // Tall enough for every button and Merge Options in the current style and language.
  const int panel = qMax(kFoldPanelHeight, m_foldPanel->sizeHint().height());
  const int total = m_splitter->height();
  // The first pane gets the panel height and the rest gets what is left, never below 0. For
  // example, a 700-pixel splitter with a 140-pixel hint gives 162 and 538, while a 100-pixel
  // splitter gives 162 and 0.
  m_splitter->setSizes({panel, qMax(0, total - panel)});
}

void MainWindow::applyFontBox()
{
  // Ignores the signals raised while updateFontBoxes writes the caret's font into the boxes.
  if (m_updatingStyleControls)
    return;
  const QString typed = m_fontBox->currentText().trimmed();
  // Compared with the family the caret's font resolves to (Arial shows as its metric twin), so leaving the
  // box unchanged changes nothing.
  const QFont current = m_editor->currentCharFormat().font();
  if (typed.isEmpty() || typed == current.family() || typed == QFontInfo(current).family())
    return;
  // The search ignores case, so typing "arial" finds "Arial". A family that is not in the list
  // beeps and leaves the format unchanged.
  const int index = m_fontBox->findText(typed, Qt::MatchFixedString);
  if (index < 0) {
    m_prompts->beep();
    return;
  }
  m_fontBox->setCurrentIndex(index);
  QTextCharFormat f;
  // The list's own spelling of the family is applied, not the typed one.
  f.setFontFamilies({m_fontBox->itemText(index)});
  m_editor->mergeCurrentCharFormat(f);
  // Focus moves back to the editor only once the window is visible; during start-up it is not.
  if (isVisible())
    m_editor->setFocus();
}

void MainWindow::applyFontSizeBox()
{
  if (m_updatingStyleControls)
    return;
  bool ok = false;
  // Only whole positive numbers are accepted: "12.5", "0", "-3" and empty text all beep.
  const int size = m_fontSizeBox->currentText().trimmed().toInt(&ok);
  if (!ok || size <= 0) {
    m_prompts->beep();
    return;
  }
  // When the size equals the caret's current size, nothing is merged, so leaving the box unchanged
  // does not touch the document.
  if (qFuzzyCompare(double(size), m_editor->currentCharFormat().font().pointSizeF()))
    return;
  QTextCharFormat f;
  f.setFontPointSize(size);
  m_editor->mergeCurrentCharFormat(f);
  if (isVisible())
    m_editor->setFocus();
}

void MainWindow::updateFontBoxes()
{
  // The flag stays set while both boxes are written, so any signal they raise is ignored by
  // applyFontBox and applyFontSizeBox.
  m_updatingStyleControls = true;
  const QFont font = m_editor->currentCharFormat().font();
  m_fontBox->setCurrentFont(font);
  // The size is written as plain number text, for example 12 as "12" and 10.5 as "10.5".
  m_fontSizeBox->setEditText(QString::number(font.pointSizeF()));
  m_updatingStyleControls = false;
}

} // namespace qv::app
