// TForm3's life: FormCreate's sixteen steps, FormShow, the status panels, closing and the Help menu.
#include "app/main_window.h"

#include "app/about_box.h"
#include "app/command_line.h"
#include "app/open_warnings_bar.h"
#include "app/startup_log.h"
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

TForm3::TForm3(qv::editor::TrvActionsResource* actions, const QStringList& parameters,
               std::shared_ptr<MainWindowPrompts> prompts, QWidget* splash, QWidget* parent)
    : QMainWindow(parent), m_actions(actions), m_prompts(prompts ? std::move(prompts)
                                                                 : std::make_shared<MainWindowPrompts>()),
      m_splash(splash)
{
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(QStringLiteral("Quorvale Ember"));
  setWindowIcon(QIcon(QStringLiteral(":/icons/quorvale.svg")));
  m_prompts->parentWidget = this;
  createWindowActions();
  buildCentralArea();
  buildToolbars();
  buildMenus();
  buildStatusBar();
  m_actions->setEditor(RichViewEdit1);
  m_actions->saveAction()->setPrompts(m_prompts);
  createSpelling();
  connectEditingCommands();
  connectFileCommands();
  restorePlacement();
  connectPrinting();
  FormCreate(parameters);
}

TForm3::~TForm3()
{
  FormDestroy();
}

void TForm3::FormCreate(const QStringList& parameters)
{
  auto step = [](int n) { logStartup(QStringLiteral("FormCreate %1").arg(n)); };
  step(1);
  connect(m_actions->saveAction(), &qv::editor::TrvActionSave::documentFileChanged, this,
          &TForm3::DocumentFileChange);
  // The colour actions have no picker yet; their show/hide events get hooked when they do.
  step(2); // hints: every action's status tip reaches ApplicationHint through event()
  step(3);
  cmbFont->setCompleter(nullptr);
  cmbFontSize->setCompleter(nullptr);
  connect(cmbFont, &QComboBox::activated, this, &TForm3::cmbFontClick);
  connect(cmbFontSize, &QComboBox::activated, this, &TForm3::cmbFontSizeClick);
  connect(cmbFont->lineEdit(), &QLineEdit::editingFinished, this, &TForm3::cmbFontClick);
  connect(cmbFontSize->lineEdit(), &QLineEdit::editingFinished, this, &TForm3::cmbFontSizeClick);
  connect(RichViewEdit1, &QTextEdit::currentCharFormatChanged, this, &TForm3::RichViewEdit1CurTextStyleChanged);
  connect(RichViewEdit1, &qv::editor::RichViewEdit::change, this, &TForm3::RvChange);
  connect(RichViewEdit1, &qv::editor::RichViewEdit::mouseMoveOverLink, this, &TForm3::RVMouseMove);
  step(4);
  DocFileName = QStringLiteral("Untitled");
  DocFilePath.clear();
  step(5);
  createMostRecentFiles();
  step(6);
  if (m_splash && m_splash->isVisible())
    m_splash->hide();
  step(7);
  OpenCommandLine(parameters);
  step(8);
  RestoreLanguage();
  step(9);
  ReadClipping();
  step(10);
  loadToolbarLayout();
  step(11);
  LocalizeMainWindow();
  step(12);
  UpdateTextWidth();
  step(13);
  m_panels[1]->clear();
  step(14);
  LoadPreferences();
  step(15);
  item(QStringLiteral("TBItem63"))->setChecked(false);
  RichViewEdit1CurTextStyleChanged();
  applyLiveSpelling();
  RichViewEdit1->setModified(false);
  step(16);
  LookForCompanions();
}

void TForm3::OpenCommandLine(const QStringList& parameters)
{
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
    DocFileName = QFileInfo(request.fileName).fileName();
    DocFilePath = request.fileName;
    m_actions->openAction()->openDocument(request.fileName, request.kind == CommandLineKind::OpenNative
                                                                ? qv::doc::FormatIds::Native
                                                                : qv::doc::FormatIds::Rtf);
    showOpenWarnings(DocFileName, m_actions->saveAction()->record().warnings);
    return;
  case CommandLineKind::OtherType:
    DocFileName = QStringLiteral("Untitled");
    DocFilePath.clear();
    m_actions->newAction()->newDocument(/*askFirst=*/true);
    return;
  }
}

void TForm3::showEvent(QShowEvent* e)
{
  QMainWindow::showEvent(e);
  if (!e->spontaneous())
    FormShow();
}

void TForm3::FormShow()
{
  logStartup(QStringLiteral("FormShow"));
  Associate();
  RichViewEdit1->setFocus();
  FoldPanel1->hide();
  item(QStringLiteral("MailMerge1"))->setChecked(false);
}

void TForm3::Associate()
{
  QFile icon(QStringLiteral(":/icons/quorvale.svg"));
  const QByteArray svg = icon.open(QIODevice::ReadOnly) ? icon.readAll() : QByteArray();
  qv::shell::associate(QCoreApplication::applicationFilePath(), svg);
}

bool TForm3::event(QEvent* e)
{
  if (e->type() == QEvent::StatusTip) {
    ApplicationHint(static_cast<QStatusTipEvent*>(e)->tip());
    return true;
  }
  return QMainWindow::event(e);
}

void TForm3::ApplicationHint(const QString& hint)
{
  m_panels[0]->setText(hint);
}

QString TForm3::statusText(int panel) const
{
  return m_panels[panel]->text();
}

void TForm3::RvChange()
{
  m_panels[1]->setText(qv::LanguageTable::shared().text(qv::lang::Modified));
  RVRuler1->refresh();
}

void TForm3::RVMouseMove(int linkId)
{
  if (linkId < 0) {
    m_panels[2]->setText(QStringLiteral("Brightfold"));
    return;
  }
  QString format = qv::LanguageTable::shared().text(qv::lang::LinkFormat);
  m_panels[2]->setText(format.replace(QLatin1String("%s"), RichViewEdit1->linkTarget(linkId)));
}

void TForm3::DocumentFileChange(const QString& fileName, const QString&, bool isNew)
{
  DocFileName = QFileInfo(fileName).fileName();
  // A new document's record holds only the default name; it has no path yet.
  DocFilePath = isNew && DocFileName == fileName ? QString() : fileName;
  for (const char* name : {"rvActionPrint1", "rvActionQuickPrint1"})
    rv(QLatin1String(name))->setProperty("Title", DocFileName);
  const QString captionName = isNew ? DocFileName + QStringLiteral(" (*)") : DocFileName;
  if (!isNew && m_actions->documentFormats().isRecentFileType(DocFileName))
    MostRecentFiles1->AddFile(fileName);
  setWindowTitle(QStringLiteral("Quorvale Ember : ") + captionName);
  m_openWarnings->hide(); // it spoke of the document before
  m_panels[0]->clear();
  m_panels[1]->clear();
  m_panels[2]->setText(QStringLiteral("Brightfold"));
}

bool TForm3::FormCloseQuery()
{
  if (!m_actions->saveAction()->canCloseDoc())
    return false;
  RichViewEdit1->clearDocument();
  return true;
}

void TForm3::closeEvent(QCloseEvent* e)
{
  if (m_countingWords) { // the word count is still walking the document
    m_prompts->beep();
    e->ignore();
    return;
  }
  if (!FormCloseQuery()) {
    e->ignore();
    return;
  }
  savePlacement();
  e->accept();
}

void TForm3::FormDestroy()
{
  // Leaving the font boxes while the window is torn down must not reach the editor.
  cmbFont->lineEdit()->disconnect(this);
  cmbFontSize->lineEdit()->disconnect(this);
  for (QObject* watched : {static_cast<QObject*>(RichViewEdit1), static_cast<QObject*>(RichViewEdit1->viewport()),
                           static_cast<QObject*>(cmbFont->lineEdit()), static_cast<QObject*>(cmbFontSize->lineEdit())})
    watched->removeEventFilter(this);
  saveToolbarLayout();
}

void TForm3::mitExitClick()
{
  close();
}

void TForm3::AboutQuorvale1Click()
{
  if (AboutBox)
    AboutBox->exec();
}

void TForm3::QuorvaleHelp1Click()
{
  if (!QFileInfo::exists(HelpFile)) {
    m_prompts->showMessage(QStringLiteral("The help file %1 is not available.").arg(QDir::toNativeSeparators(HelpFile)));
    return;
  }
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(HelpFile)))
    m_prompts->showMessage(QStringLiteral("The help file %1 cannot be opened.").arg(QDir::toNativeSeparators(HelpFile)));
}

void TForm3::MailMerge1Click()
{
  QAction* a = item(QStringLiteral("MailMerge1"));
  FoldPanel1->setVisible(a->isChecked());
  if (!a->isChecked())
    return;
  const int total = Splitter2->height();
  Splitter2->setSizes({kFoldPanelHeight, qMax(0, total - kFoldPanelHeight)});
}

void TForm3::cmbFontClick()
{
  if (UpdatingStyleControls)
    return;
  const QString typed = cmbFont->currentText().trimmed();
  // Compared with the family the caret's font resolves to (Arial shows as its metric twin), so leaving the
  // box unchanged changes nothing.
  const QFont current = RichViewEdit1->currentCharFormat().font();
  if (typed.isEmpty() || typed == current.family() || typed == QFontInfo(current).family())
    return;
  const int index = cmbFont->findText(typed, Qt::MatchFixedString);
  if (index < 0) {
    m_prompts->beep();
    return;
  }
  cmbFont->setCurrentIndex(index);
  QTextCharFormat f;
  f.setFontFamilies({cmbFont->itemText(index)});
  RichViewEdit1->mergeCurrentCharFormat(f);
  if (isVisible())
    RichViewEdit1->setFocus();
}

void TForm3::cmbFontSizeClick()
{
  if (UpdatingStyleControls)
    return;
  bool ok = false;
  const int size = cmbFontSize->currentText().trimmed().toInt(&ok);
  if (!ok || size <= 0) {
    m_prompts->beep();
    return;
  }
  if (qFuzzyCompare(double(size), RichViewEdit1->currentCharFormat().font().pointSizeF()))
    return;
  QTextCharFormat f;
  f.setFontPointSize(size);
  RichViewEdit1->mergeCurrentCharFormat(f);
  if (isVisible())
    RichViewEdit1->setFocus();
}

void TForm3::RichViewEdit1CurTextStyleChanged()
{
  UpdatingStyleControls = true;
  const QFont font = RichViewEdit1->currentCharFormat().font();
  cmbFont->setCurrentFont(font);
  cmbFontSize->setEditText(QString::number(font.pointSizeF()));
  UpdatingStyleControls = false;
}

} // namespace qv::app
