// The CHM Decompiler window. Widgets only; the help file is read in a child process.
#include "chm/chm_window.h"

#include "settings/preferences.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace qv::chm {

namespace {

// Restores the cursor however the handler ends.
struct HourglassCursor {
  // Qt stacks override cursors, so each set needs exactly one restore; tying the restore to the
  // destructor means an exception thrown while the object lives still restores the cursor before
  // guarded() catches it.
  HourglassCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~HourglassCursor() { QApplication::restoreOverrideCursor(); }
};

// Builds an auto-raised button whose icon is a standard icon from the parent's style; the
// objectName is the given control name.
QToolButton* toolButton(QWidget* parent, const char* name, const QString& hint, QStyle::StandardPixmap icon)
{
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setToolTip(hint);
  button->setIcon(parent->style()->standardIcon(icon));
  button->setAutoRaise(true);
  return button;
}

// ChmExtractFolder when it exists, else "Quorvale/Chm Extraction" under the application-data folder, else that
// folder itself.
QString chooseBaseFolder(const QString& extractFolder, const QString& appData)
{
  // Only a folder that already exists is taken: an extractFolder that is set but missing is not
  // created and falls through to the application-data path.
  if (!extractFolder.isEmpty() && QFileInfo(extractFolder).isDir())
    return qv::withTrailingSeparator(extractFolder);
  return qv::ensureFolder(QDir(appData).filePath(QStringLiteral("Quorvale/Chm Extraction")),
                          qv::withTrailingSeparator(appData));
}

} // namespace

ChmWindow::ChmWindow(const QString& extractFolder, const QString& appData, QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("frmChm"));
  setWindowTitle(QStringLiteral("CHM Decompiler"));
  setSizeGripEnabled(true);
  resize(696, 480);
  // The Save-as dialog opens here until saveAllViewable moves m_saveFolder to a subfolder for the
  // open help file.
  m_baseFolder = chooseBaseFolder(extractFolder, appData);
  m_saveFolder = m_baseFolder;

  // Every row is top level, so no root decoration is needed; saveSelectedItem relies on this,
  // using a row's top-level index directly as the extractor's item index.
  m_items = new QTreeWidget(this);
  m_items->setObjectName(QStringLiteral("lvItems"));
  m_items->setRootIsDecorated(false);
  m_items->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Size")});
  m_items->header()->resizeSection(0, 250);
  m_items->header()->resizeSection(1, 125);

  auto* errorPanel = new QGroupBox(QStringLiteral("Error Report"), this);
  m_errors = new QListWidget(errorPanel);
  m_errors->setObjectName(QStringLiteral("lbError"));
  (new QVBoxLayout(errorPanel))->addWidget(m_errors);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->addWidget(m_items);
  splitter->addWidget(errorPanel);
  // Only the item list stretches with the window; the error panel keeps its width.
  splitter->setStretchFactor(0, 1);

  auto* status = new QStatusBar(this);
  status->setObjectName(QStringLiteral("sbStatus"));
  m_statusItems = new QLabel(status);
  m_statusItems->setFixedWidth(250);
  m_statusAction = new QLabel(status);
  m_statusAction->setMinimumWidth(50);
  status->addWidget(m_statusItems);
  status->addWidget(m_statusAction);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The splitter alone has stretch 1, so all extra height goes to it and not to the toolbar or
  // status bar.
  layout->addWidget(buildToolBar());
  layout->addWidget(splitter, 1);
  layout->addWidget(status);

  // Tests replace these modal defaults through setServices. A dialog that is not accepted returns
  // an empty string, which the handlers read as cancelled; value(0) also gives empty if no file is
  // selected.
  m_services.chooseHelpFile = [](QWidget* p) {
    QFileDialog dialog(p, QStringLiteral("Select CHM File"), QString(),
                       QStringLiteral("Compiled Help Files (*.chm)"));
    dialog.setDefaultSuffix(QStringLiteral("chm"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };
  // Captures this so m_saveFolder is read when the dialog opens, not at construction: after a Save
  // All Viewable the dialog starts in that help file's folder. The "html" suffix is added only
  // when the typed name has none.
  m_services.chooseSaveFile = [this](QWidget* p, const QString& proposed) {
    QFileDialog dialog(p, QStringLiteral("Save as..."), m_saveFolder, QStringLiteral("Any File (*.*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("html"));
    dialog.selectFile(proposed);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };
  // Only a successful saveAllViewable uses this message.
  m_services.showMessage = [](QWidget* p, const QString& text) {
    QMessageBox::information(p, QApplication::applicationName(), text);
  };
}

QWidget* ChmWindow::buildToolBar()
{
  auto* bar = new QWidget(this);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(2, 2, 2, 2);
  m_openButton = toolButton(bar, "ToolButton1", QStringLiteral("Open CHM File"), QStyle::SP_DialogOpenButton);
  m_exportButton =
      toolButton(bar, "tbExportThis", QStringLiteral("Save Selected item to disk"), QStyle::SP_DialogSaveButton);
  m_saveAllButton = toolButton(bar, "SaveAllViewable", QStringLiteral("Save All Viewable"), QStyle::SP_DirIcon);
  m_saveAllButton->setText(QStringLiteral("Save All Viewable"));
  m_saveAllButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  QToolButton* about = toolButton(bar, "ToolButton3", QString(), QStyle::SP_MessageBoxInformation);
  QToolButton* exit = toolButton(bar, "ToolButton4", QStringLiteral("Exit"), QStyle::SP_DialogCloseButton);
  for (QToolButton* button : {m_openButton, m_exportButton, m_saveAllButton, about, exit})
    row->addWidget(button);
  row->addStretch(1);
  // Export and Save All stay disabled until updateButtons finds items after an open.
  m_exportButton->setEnabled(false);
  m_saveAllButton->setEnabled(false);
  // Each click runs through guarded(), so an exception from a handler becomes a line in the Error
  // Report and the window stays open.
  connect(m_openButton, &QToolButton::clicked, this, [this] { guarded([this] { openHelpFile(); }); });
  connect(m_exportButton, &QToolButton::clicked, this, [this] { guarded([this] { saveSelectedItem(); }); });
  connect(m_saveAllButton, &QToolButton::clicked, this, [this] { guarded([this] { saveAllViewable(); }); });
  connect(exit, &QToolButton::clicked, this, &QDialog::reject);
  return bar;
}

void ChmWindow::guarded(const std::function<void()>& handler)
{
  // Nothing is rethrown. A std::exception's text is decoded with the local 8-bit codec; anything
  // else thrown gets a fixed message.
  try {
    handler();
  } catch (const std::exception& e) {
    reportError(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    reportError(QStringLiteral("unexpected error"));
  }
}

QString ChmWindow::statusText(int panel) const
{
  // Any panel number other than 0 reads the action label, so statusText(1) and statusText(5) both
  // return "Done." after a save.
  return (panel == 0 ? m_statusItems : m_statusAction)->text();
}

void ChmWindow::reportError(const QString& message)
{
  m_errors->addItem(message);
}

void ChmWindow::openHelpFile()
{
  // Forces an immediate paint of the window before the modal file dialog opens.
  repaint();
  const QString file = m_services.chooseHelpFile(this);
  // A cancelled choice skips the open entirely: the list and the file already open stay as they
  // were, and the buttons are still refreshed.
  if (!file.isEmpty()) {
    const HourglassCursor hourglass;
    // Clearing before the open means a failed open leaves an empty list, with its reason in the
    // Error Report, instead of the previous file's rows.
    m_items->clear();
    QString error;
    if (m_extractor.open(file, &error))
      fillList();
    else
      reportError(error);
  }
  updateButtons();
}

void ChmWindow::fillList()
{
  // All rows are built first and added in one call, in the order of items(), which
  // saveSelectedItem's index mapping depends on. For "/docs/manual.chm" with 120 items the first
  // panel reads "120 Items in manual.chm".
  QList<QTreeWidgetItem*> rows;
  for (const ListedItem& item : m_extractor.items())
    rows << new QTreeWidgetItem(QStringList{item.caption(), QString::number(item.size)});
  m_items->addTopLevelItems(rows);
  m_statusItems->setText(QStringLiteral("%1 Items in %2")
                             .arg(m_extractor.items().size())
                             .arg(QFileInfo(m_extractor.fileName()).fileName()));
}

void ChmWindow::updateButtons()
{
  // Both buttons follow whether the extractor holds items, so a help file with no streams leaves
  // them disabled.
  const bool holdsItems = !m_extractor.items().isEmpty();
  m_exportButton->setEnabled(holdsItems);
  m_saveAllButton->setEnabled(holdsItems);
}

void ChmWindow::saveSelectedItem()
{
  // No current item gives -1. The range check also refuses a row that the extractor's items do not
  // have, so at(row) is reached only with a valid index. The proposed file name is the item's name
  // alone, without its folder path.
  const int row = m_items->currentItem() ? m_items->indexOfTopLevelItem(m_items->currentItem()) : -1;
  if (row < 0 || row >= m_extractor.items().size())
    return;
  m_statusAction->setText(QStringLiteral("Saving File"));
  const QString target = m_services.chooseSaveFile(this, m_extractor.items().at(row).name);
  QString error;
  // A cancelled dialog saves and reports nothing; either way, and after a failed save too, the
  // status ends as "Done.".
  if (!target.isEmpty() && !m_extractor.saveItem(row, target, &error))
    reportError(error);
  m_statusAction->setText(QStringLiteral("Done."));
}

void ChmWindow::saveAllViewable()
{
  // With no file open there is no name for the subfolder.
  if (m_extractor.fileName().isEmpty())
    return;
  // Each help file gets its own subfolder named by its complete base name: "C:/help/app.v2.chm"
  // gives "app.v2" under the base folder, with the base folder handed as ensureFolder's second
  // argument.
  const QString name = QFileInfo(m_extractor.fileName()).completeBaseName();
  m_saveFolder = qv::ensureFolder(QDir(m_baseFolder).filePath(name), m_baseFolder);
  ChildSave saved;
  {
    // The hourglass lives only in this block, so the cursor is restored before the refusals are
    // listed and before any message box appears.
    const HourglassCursor hourglass;
    m_statusAction->setText(QStringLiteral("Saving All Viewable"));
    saved = m_extractor.saveViewable(m_saveFolder);
  }
  // Refusals are listed first, even when the save then failed, and the error that ended the save
  // follows them.
  for (const QString& refusal : saved.refused)
    reportError(refusal);
  // On failure the window stays open and the action panel still reads "Saving All Viewable".
  if (!saved.ok) {
    reportError(saved.error);
    return;
  }
  m_statusAction->setText(QStringLiteral("Done."));
  // The dialog closes with accept() only after the message is shown, and only on success.
  m_services.showMessage(this, QStringLiteral("Files saved to:\r\n") + m_saveFolder);
  accept();
}

} // namespace qv::chm
