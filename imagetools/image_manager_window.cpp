// The image manager window: controls and the browsing, selection and conversion handlers.
#include "imagetools/image_manager_window.h"

#include "imagetools/image_conversion.h"
#include "imagetools/image_operation_dialog.h"
#include "imagetools/photo_print_dialog.h"
#include "imagetools/picture_properties.h"
#include "imagetools/picture_view.h"
#include "settings/language_entries.h"
#include "settings/language_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QShowEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QToolButton>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace qv::imagetools {

namespace {

// Used as the window title until prepareShowing replaces it, and as the caption of error boxes.
const QString kCaption = QStringLiteral("Image Manager");

// The save dialog's filter, each entry "description (pattern)" in Qt's form.
const QString kOs2Filter = QStringLiteral("OS/2 Bitmap (BMP) (*.bmp)");
// Entries are joined with ";;". The OS/2 entry is kept in its own constant because it shares
// "*.bmp" with the Windows entry. saveAs tells the two apart only by comparing the chosen filter
// text with `kOs2Filter`.
const QString kSaveFilter = QStringLiteral(
    "JPEG Bitmap (JPG) (*.jpg);;CompuServe Bitmap (GIF) (*.gif);;TIFF Bitmap (TIF) (*.tif);;"
    "PaintBrush (PCX) (*.pcx);;Portable Network Graphics (PNG) (*.png);;Windows Bitmap (BMP) (*.bmp);;") + kOs2Filter;

// Takes what follows the last "*." and drops the final character, the closing bracket. "PaintBrush
// (PCX) (*.pcx)" gives "pcx". A filter without "*." gives an empty string.
QString patternSuffix(const QString& filter)
{
  const int star = filter.lastIndexOf(QLatin1String("*."));
  return star < 0 ? QString() : filter.mid(star + 2).chopped(1);
}

// The window reaches its message, file, operation and print dialogs only through `m_services`. The
// dialogs can therefore be swapped out as a whole.
ImageManagerServices defaultServices()
{
  ImageManagerServices s;
  s.showError = [](QWidget* parent, const QString& text) { QMessageBox::critical(parent, kCaption, text); };
  s.chooseSaveFile = [](QWidget* parent, const QString& fileName, const QString& filter, QString* chosenFilter) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filter.split(QStringLiteral(";;")));
    // Starts from the first filter's extension and follows each change of filter. A name typed
    // without an extension then gets the chosen type's extension.
    dialog.setDefaultSuffix(patternSuffix(dialog.selectedNameFilter()));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& f) { dialog.setDefaultSuffix(patternSuffix(f)); });
    dialog.selectFile(fileName);
    // A cancelled dialog, or one with no file, returns an empty string and leaves `chosenFilter`
    // untouched. saveAs treats the empty string as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
      return QString();
    *chosenFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().first();
  };
  s.runOperationDialog = [](ImageOperationDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
  s.printPicture = [](QWidget* parent, const QImage& picture, double widthInches, double heightInches) {
    PhotoPrintDialog dialog(parent); // made for this use and freed on every path out
    dialog.setPicture(picture, widthInches, heightInches);
    dialog.exec();
  };
  return s;
}

// Edits work on 32-bit pixels; a prepared picture may be grey or paletted.
QImage editable(const QImage& image)
{
  // 32-bit pictures are returned as they are. Anything else is converted to ARGB32 if it has
  // alpha, otherwise to RGB32.
  if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32)
    return image;
  return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

} // namespace

// Passes a load's outcome from the worker to the GUI thread. `generation` ties it to the selection
// that started it. When loading fails, `picture` is empty and `error` says why.
struct ImageManagerWindow::Loaded {
  quint64 generation = 0;
  std::optional<imaging::Picture> picture;
  QString error;
};

ImageManagerWindow::ImageManagerWindow(QWidget* parent) : QDialog(parent), m_services(defaultServices())
{
  setObjectName(QStringLiteral("ppmForm"));
  setWindowTitle(kCaption);
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  buildLayout();
  // The six groups need more than the designed 699 pixels to show their captions whole.
  resize(std::max(699, sizeHint().width()), 499);
  // Connected once; each startLoading puts a new future into the same watcher.
  connect(&m_loading, &QFutureWatcher<std::shared_ptr<Loaded>>::finished, this, &ImageManagerWindow::finishLoading);
  // Index 1 replaces the 2 chosen in buildSaveAsGroup.
  m_outputType->setCurrentIndex(1);
  // At the start there is nothing to show. The group, the single-file commands and "Save as" stay
  // disabled until a folder and a selection enable them.
  setOperationsEnabled(false);
  setSingleFileCommandsEnabled(false, false);
  m_save->setEnabled(false);
}

// Sets the cancel flag and then waits for both the batch and any load. Neither worker can call
// back into a window that has been destroyed.
ImageManagerWindow::~ImageManagerWindow()
{
  if (m_cancel)
    *m_cancel = true;
  if (m_batch)
    m_batch->waitForFinished();
  m_loading.waitForFinished();
}

// ---------------------------------------------------------------- browsing and selecting

void ImageManagerWindow::setCurrentFolder(const QString& folder)
{
  // Stores a clean, absolute path. The folder is only shown now if the window is visible;
  // otherwise showEvent's prepareShowing shows it later.
  m_currentFolder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  if (isVisible())
    prepareShowing();
}

void ImageManagerWindow::goToFolder(const QString& folder)
{
  const QString path = QDir::cleanPath(folder);
  // Returning on the same path keeps the selection when the folder is visited again, for example
  // from the tree's current-item handler.
  if (path == m_listPath)
    return;
  m_listPath = path;
  // Stays false until the file model's `directoryLoaded` reports this folder.
  m_listLoaded = false;
  m_list->clearSelection();
  // setRootPath starts loading the folder and returns its index, which becomes the list's root.
  m_list->setRootIndex(m_files->setRootPath(path));
  revealInTree();
}

void ImageManagerWindow::revealInTree()
{
  // Invalid while the tree model has not yet loaded the path's ancestors. The `directoryLoaded`
  // connection calls back here later.
  const QModelIndex inTree = m_folders->index(m_listPath);
  if (!inTree.isValid())
    return;
  for (QModelIndex up = inTree.parent(); up.isValid(); up = up.parent())
    m_tree->expand(up);
  if (m_tree->currentIndex() != inTree) {
    // Blocked so that moving the tree's current item does not run the tree handler's goToFolder
    // and folderChanged.
    const QSignalBlocker block(m_tree->selectionModel());
    m_tree->setCurrentIndex(inTree);
  }
  // After the tree has laid out the rows it is still adding.
  QTimer::singleShot(50, m_tree, [this] {
    const QModelIndex again = m_folders->index(m_listPath);
    if (again.isValid())
      m_tree->scrollTo(again, QAbstractItemView::PositionAtCenter);
  });
}

// 0 before any folder has been chosen. Otherwise it is the number of matching files the model
// holds so far under the list's root.
int ImageManagerWindow::listCount() const
{
  if (m_listPath.isEmpty())
    return 0;
  return m_files->rowCount(m_list->rootIndex());
}

// Walks the rows in model order, not the order of selection, so the names come out as the list
// shows them.
QStringList ImageManagerWindow::selectedNames() const
{
  QStringList names;
  const QModelIndex root = m_list->rootIndex();
  const QItemSelectionModel* selection = m_list->selectionModel();
  for (int row = 0; row < m_files->rowCount(root); ++row) {
    const QModelIndex index = m_files->index(row, 0, root);
    if (selection->isSelected(index))
      names << m_files->fileName(index);
  }
  return names;
}

void ImageManagerWindow::prepareShowing()
{
  // Uses the home folder when no folder has been set. It then applies the shared language table's
  // title and "Save as" caption.
  goToFolder(m_currentFolder.isEmpty() ? QDir::homePath() : m_currentFolder);
  folderChanged();
  const LanguageTable& t = LanguageTable::shared();
  setWindowTitle(t.text(lang::ImageManager));
  m_save->setText(t.text(lang::SaveAs));
}

void ImageManagerWindow::windowActivated()
{
  // Clears a guard that may be left set, so that on activation the size edits apply the aspect
  // rule again.
  m_updating = false;
}

void ImageManagerWindow::folderChanged()
{
  if (m_busy)
    return;
  // Needs more than one file here. selectionChanged enables the group with one. The early return
  // during a batch is made up for by setBusy(false), which calls this again.
  setOperationsEnabled(listCount() > 1);
}

void ImageManagerWindow::setOperationsEnabled(bool enabled)
{
  m_operations->setEnabled(enabled);
  // Disabling also hides and clears the view, so no earlier picture is left showing.
  m_view->setVisible(enabled);
  if (!enabled)
    m_view->clear();
}

void ImageManagerWindow::setSingleFileCommandsEnabled(bool enabled, bool fileExists)
{
  for (QWidget* w : std::initializer_list<QWidget*>{m_one, m_vert, m_horz, m_rotate, m_invert, m_effects, m_color,
                                                    m_save, m_print})
    w->setEnabled(enabled);
  // Delete also needs the file to be on disk, so after a failed load an unreadable file can still
  // be removed.
  m_delete->setEnabled(enabled && fileExists);
}

void ImageManagerWindow::selectionChanged()
{
  if (m_busy)
    return;
  setOperationsEnabled(listCount() >= 1);
  // The current folder follows the list. Even when several files are selected, the name is taken
  // from the list's current row.
  m_currentFolder = m_listPath;
  const QModelIndex current = m_list->currentIndex();
  if (current.isValid())
    m_currentFileName = m_files->fileName(current);
  const QStringList names = selectedNames();
  // Several (or no) files selected: nothing is shown, so nothing may be written under the current name.
  if (names.size() != 1) {
    // Raising the generation makes any running load stale: its progress callback returns false,
    // and finishLoading ignores its result.
    ++*m_loadGeneration;
    m_loadPending = false;
    m_view->clear();
    m_view->setHint({});
    setSingleFileCommandsEnabled(false, false);
    return;
  }
  m_currentFileName = names.first();
  const QString path = QDir(m_currentFolder).filePath(m_currentFileName);
  // A selected name that is no longer a regular file is not loaded. The commands are enabled, but
  // Delete is not.
  if (!QFileInfo(path).isFile()) {
    finishSelecting(false);
    return;
  }
  startLoading(path);
}

void ImageManagerWindow::startLoading(const QString& path)
{
  const quint64 generation = ++*m_loadGeneration;
  m_loadPending = true;
  setSingleFileCommandsEnabled(false, false);
  // Sets the range back to 0…100, since a batch may have left it at 0…count.
  m_progress->setRange(0, 100);
  m_progress->setValue(0);
  // The window waits for the load in its destructor, so `this` outlives the job; a superseded load stops early.
  const std::shared_ptr<std::atomic<quint64>> latest = m_loadGeneration;
  m_loading.setFuture(QtConcurrent::run([this, latest, path, generation] {
    auto loaded = std::make_shared<Loaded>();
    loaded->generation = generation;
    // Runs in the worker thread. The progress update is posted to the GUI thread and applied only
    // if this load is still current and no batch is running. Returning false stops the load. If A
    // starts as generation 5 and B as 6, A's next callback sees 6 ≠ 5 and gives up.
    loaded->picture = imaging::load(path, &loaded->error, [this, latest, generation](int percent) {
      QMetaObject::invokeMethod(
          this,
          [this, latest, generation, percent] {
            if (*latest == generation && !m_busy)
              m_progress->setValue(percent);
          },
          Qt::QueuedConnection);
      return *latest == generation;
    });
    return loaded;
  }));
}

void ImageManagerWindow::finishLoading()
{
  const std::shared_ptr<Loaded> loaded = m_loading.result();
  if (!m_busy)
    m_progress->setValue(0);
  // An older load that finishes late changes nothing except setting the progress bar back to zero.
  if (!loaded || loaded->generation != *m_loadGeneration)
    return; // a later selection superseded this load
  m_loadPending = false;
  const QString path = QDir(m_currentFolder).filePath(m_currentFileName);
  // On failure, Delete stays possible for a file that exists even though it cannot be read, and
  // the load's error is shown.
  if (!loaded->picture) {
    m_view->clear();
    m_view->setHint({});
    setSingleFileCommandsEnabled(false, false);
    m_delete->setEnabled(QFileInfo(path).isFile());
    showError(loaded->error);
    return;
  }
  m_picture = *loaded->picture;
  // Converted to 32-bit so that every edit starts from the same formats.
  m_picture.image = editable(m_picture.image);
  m_info = m_picture.info;
  m_view->setImage(m_picture.image);
  // Held true through setSizeEdits, so the aspect handlers ignore those writes. finishSelecting
  // clears it.
  m_updating = true;
  m_sourceWidth = m_info.width;
  m_sourceHeight = m_info.height;
  setSizeEdits(m_sourceWidth, m_sourceHeight);
  m_view->setHint(picturePropertiesText(m_info.description, m_info.width, m_info.height, m_info.dpiX));
  finishSelecting(QFileInfo(path).isFile());
}

void ImageManagerWindow::finishSelecting(bool fileExists)
{
  m_updating = false;
  setSingleFileCommandsEnabled(true, fileExists);
  if (m_view->isBlank())
    m_print->setEnabled(false);
  // Applies the Fit box and the zoom slider to the newly shown picture.
  fitChanged();
}

bool ImageManagerWindow::isBusy() const
{
  // A pending load counts as busy as well. Convert Current, Save as and Convert Selected do
  // nothing until it ends.
  return m_busy || m_loadPending;
}

// ---------------------------------------------------------------- edits

void ImageManagerWindow::pictureEdited(const QImage& image, bool sizeMayChange)
{
  // Every edit goes back to 32-bit, is shown, and enables "Save as". The view's fit is applied
  // again.
  m_picture.image = editable(image);
  m_view->setImage(m_picture.image);
  // Only edits that can change the size reset the aspect rule's source and the size edits.
  if (sizeMayChange)
    refreshProperties();
  m_save->setEnabled(true);
  fitChanged();
}

void ImageManagerWindow::refreshProperties()
{
  const QImage& image = m_picture.image;
  m_view->setHint(picturePropertiesText(m_info.description, image.width(), image.height(), m_info.dpiX));
  m_updating = true;
  // The edited size becomes the new source for the aspect rule. Rotating 640×480 gives 480×640,
  // and the edits show 480 and 640.
  m_sourceWidth = image.width();
  m_sourceHeight = image.height();
  setSizeEdits(m_sourceWidth, m_sourceHeight);
  m_updating = false;
}

void ImageManagerWindow::flipVertical()
{
  if (!m_view->isBlank())
    pictureEdited(imaging::flipVertical(m_picture.image), false);
}

void ImageManagerWindow::flipHorizontal()
{
  if (!m_view->isBlank())
    pictureEdited(imaging::flipHorizontal(m_picture.image), false);
}

void ImageManagerWindow::rotate()
{
  // Passes true because a quarter turn swaps width and height.
  if (!m_view->isBlank())
    pictureEdited(imaging::rotateCounterClockwise(m_picture.image), true);
}

void ImageManagerWindow::invert()
{
  if (!m_view->isBlank())
    pictureEdited(imaging::negative(m_picture.image), false);
}

void ImageManagerWindow::showEffects()
{
  runOperationDialog(QStringLiteral("Special Effects"), imaging::effectOperations());
}

void ImageManagerWindow::adjustColor()
{
  runOperationDialog(QStringLiteral("Adjust Color"), imaging::colorOperations());
}

void ImageManagerWindow::runOperationDialog(const QString& title, const QList<imaging::Operation>& operations)
{
  // Does nothing without a picture or with an empty list of operations. The dialog works on the
  // current picture.
  if (m_view->isBlank() || operations.isEmpty())
    return;
  ImageOperationDialog dialog(title, operations, m_picture.image, this);
  if (!m_services.runOperationDialog(dialog))
    return;
  QString error;
  // An accepted dialog can still fail to produce an image. Its error is shown and the picture is
  // left as it was.
  const std::optional<QImage> result = dialog.result(&error);
  if (!result) {
    showError(error);
    return;
  }
  pictureEdited(*result, true);
}

void ImageManagerWindow::cropToSelection()
{
  if (m_view->isBlank() || !m_view->hasSelection())
    return;
  // Only runs with a selection in the view; the result's size becomes the new source size.
  pictureEdited(imaging::crop(m_picture.image, m_view->selection()), true);
}

void ImageManagerWindow::selectNone()
{
  m_view->selectNone();
}

// ---------------------------------------------------------------- zoom and size edits

void ImageManagerWindow::zoomChanged()
{
  m_view->setZoom(m_zoom->value());
}

void ImageManagerWindow::fitChanged()
{
  // Fit disables the slider. Unchecking Fit applies the slider's value again, because the view
  // does not keep it while fitting.
  const bool fit = m_fit->isChecked();
  m_view->setAutoFit(fit);
  m_zoom->setEnabled(!fit);
  if (!fit)
    m_view->setZoom(m_zoom->value());
}

void ImageManagerWindow::resetZoom()
{
  // setChecked sends no `clicked` signal, so the state that fitChanged would set is applied here
  // directly.
  m_fit->setChecked(false);
  m_zoom->setValue(100);
  m_view->setAutoFit(false);
  m_zoom->setEnabled(true);
  m_view->setZoom(100);
}

int ImageManagerWindow::editValue(const QLineEdit* edit) const
{
  bool ok = false;
  const int v = edit->text().trimmed().toInt(&ok);
  // " 320 " gives 320; empty or non-numeric text gives 0, which the header's aspect rule turns
  // into 0 again.
  return ok ? v : 0;
}

void ImageManagerWindow::setSizeEdits(int width, int height)
{
  // Both writes send textChanged. Callers raise `m_updating` first so that the aspect handlers
  // skip them.
  m_width->setText(QString::number(width));
  m_height->setText(QString::number(height));
}

void ImageManagerWindow::widthEdited()
{
  // The guard also stops the height write below from starting heightEdited in turn.
  if (!m_aspect->isChecked() || m_updating)
    return;
  m_updating = true;
  // With a source of 640×480, typing 320 gives 320 × 480 / 640 = 240.
  m_height->setText(QString::number(aspectHeightForWidth(editValue(m_width), {m_sourceWidth, m_sourceHeight})));
  m_updating = false;
}

void ImageManagerWindow::heightEdited()
{
  if (!m_aspect->isChecked() || m_updating)
    return;
  m_updating = true;
  // With a source of 640×480, typing 240 gives 240 × 640 / 480 = 320.
  m_width->setText(QString::number(aspectWidthForHeight(editValue(m_height), {m_sourceWidth, m_sourceHeight})));
  m_updating = false;
}

void ImageManagerWindow::incrementChanged()
{
  const int step = m_increment->value();
  m_increment->setToolTip(QString::number(step));
  // While the slider is on screen, its value follows the cursor as a tooltip; both spinners then
  // use it as their step.
  if (m_increment->isVisible())
    QToolTip::showText(QCursor::pos(), QString::number(step), m_increment);
  m_widthUpDown->setSingleStep(step);
  m_heightUpDown->setSingleStep(step);
}

// ---------------------------------------------------------------- output

QString ImageManagerWindow::outputExtension() const
{
  // Goes by the text, not the index, because the list is editable.
  return outputExtensionForText(m_outputType->currentText());
}

imaging::OutputOptions ImageManagerWindow::outputOptions(bool multiPagePdf) const
{
  imaging::OutputOptions o;
  // The colour, TIFF and filter indexes are cast to their enums. PNG level and JPEG quality are
  // parsed from the items' text.
  o.colorMode = imaging::ColorMode(m_outputColor->currentIndex());
  o.pngLevel = m_png->currentText().toInt();
  o.tiff = imaging::TiffCompression(m_tiff->currentIndex());
  o.jpegQuality = m_jpegQuality->currentText().toInt();
  // A multi-page PDF never resizes, even when Resize is checked.
  o.resize = m_resize->isChecked() && !multiPagePdf;
  // 0 when an edit does not hold a number.
  o.width = editValue(m_width);
  o.height = editValue(m_height);
  o.filter = imaging::ResampleFilter(m_filter->currentIndex());
  o.multiPagePdf = multiPagePdf;
  return o;
}

bool ImageManagerWindow::prepareForOutput(const QString& outputName)
{
  const imaging::PreparedPicture prepared = imaging::prepareOutput(m_picture, outputName, outputOptions(false));
  if (prepared.picture.image.isNull()) {
    showError(QStringLiteral("The picture could not be prepared for %1").arg(QFileInfo(outputName).fileName()));
    return false;
  }
  // The prepared picture replaces the working one and the view, so the screen shows what will be
  // written.
  m_picture = prepared.picture;
  m_view->setImage(m_picture.image);
  return true;
}

bool ImageManagerWindow::writeOutput(const QString& path, bool os2Bitmap)
{
  imaging::OutputOptions options = outputOptions(false);
  options.os2Bitmap = os2Bitmap;
  // Prepares for `path`'s name and options. The prepared picture replaces `m_picture` before
  // writing, even if the write then fails.
  const imaging::PreparedPicture prepared = imaging::prepareOutput(m_picture, path, options);
  if (prepared.picture.image.isNull()) {
    showError(QStringLiteral("The picture could not be prepared for %1").arg(QFileInfo(path).fileName()));
    return false;
  }
  m_picture = prepared.picture;
  m_view->setImage(m_picture.image);
  QString error;
  if (!imaging::writePicture(prepared, path, &error)) {
    showError(error);
    return false;
  }
  setStatus(QStringLiteral("%1 written").arg(QFileInfo(path).fileName()));
  return true;
}

void ImageManagerWindow::convertCurrent()
{
  if (m_currentFileName.isEmpty() || m_view->isBlank() || isBusy())
    return;
  // Only the extension changes, and the folder stays: "photo.png" with jpg becomes "photo.jpg".
  // The new name becomes the current one and is written, replacing any file of that name.
  m_currentFileName = QFileInfo(replaceExtension(m_currentFileName, outputExtension())).fileName();
  writeOutput(QDir(m_currentFolder).filePath(m_currentFileName));
  m_save->setEnabled(true);
}

void ImageManagerWindow::saveAs()
{
  if (m_view->isBlank() || isBusy())
    return;
  // completeBaseName drops only the last extension: "a.b.png" gives "a.b".
  const QString proposed = QFileInfo(m_currentFileName).completeBaseName();
  // The picture is prepared for a name without an extension before the dialog opens, and it stays
  // prepared if the dialog is cancelled.
  if (!prepareForOutput(proposed))
    return;
  QString chosenFilter;
  const QString chosen =
      m_services.chooseSaveFile(this, QDir(m_currentFolder).filePath(proposed), kSaveFilter, &chosenFilter);
  if (chosen.isEmpty())
    return;
  // The name only: the folder stays the list's, so a later "Convert Current" writes beside the other pictures.
  m_currentFileName = QFileInfo(chosen).fileName();
  // The OS/2 form is used only when the OS/2 filter was chosen and the name ends in "bmp", in any
  // case.
  writeOutput(chosen, chosenFilter == kOs2Filter && QFileInfo(chosen).suffix().toLower() == QLatin1String("bmp"));
}

void ImageManagerWindow::deleteCurrent()
{
  if (m_currentFileName.isEmpty())
    return;
  const QString path = QDir(m_currentFolder).filePath(m_currentFileName);
  if (!QFileInfo(path).isFile())
    return;
  // Tries the trash first and falls back to deleting the file permanently. Only a failure of both
  // leaves the name and Delete as they were.
  if (QFile::moveToTrash(path)) {
    setStatus(QStringLiteral("%1 moved to the trash").arg(m_currentFileName));
  } else if (QFile::remove(path)) {
    setStatus(QStringLiteral("%1 deleted").arg(m_currentFileName));
  } else {
    showError(QStringLiteral("Cannot delete %1").arg(QDir::toNativeSeparators(path)));
    return;
  }
  // Clearing the name makes a second Delete do nothing. The picture stays in the view.
  m_currentFileName.clear();
  m_delete->setEnabled(false);
}

void ImageManagerWindow::printCurrent()
{
  if (m_view->isBlank() || !m_services.printPicture)
    return;
  const QImage& image = m_view->image();
  // Prints what the view shows, at a size worked out from the pixel size and the loaded horizontal
  // dpi.
  const PrintSize size = printSize(image.width(), image.height(), m_info.dpiX);
  m_services.printPicture(this, image, size.widthInches, size.heightInches);
}

// ---------------------------------------------------------------- batches

void ImageManagerWindow::convertSelected()
{
  if (isBusy() || listCount() < 1)
    return;
  // The model sorts new rows a moment later; the batch follows the order the list shows.
  m_files->sort(m_list->header()->sortIndicatorSection(), m_list->header()->sortIndicatorOrder());
  const QStringList names = selectedNames();
  if (names.isEmpty())
    return;
  QStringList files;
  for (const QString& name : names)
    files << QDir(m_listPath).filePath(name);
  m_currentFolder = m_listPath;
  const QString extension = outputExtension();
  // The current name with the output's extension. finishBatch makes it the current file name.
  m_batchRemembered = QFileInfo(replaceExtension(m_currentFileName, extension)).fileName();

  if (extension == QLatin1String("pdf")) {
    PdfRequest request;
    request.files = files;
    // Passing true turns resizing off for every page.
    request.options = outputOptions(/*multiPagePdf=*/true);
    request.paperIndex = m_paper->currentIndex();
    request.compression = imaging::PdfCompression(m_pdfCompression->currentIndex());
    startBatch([request](const BatchProgress& progress) { return writeMultiPagePdf(request, progress); });
    return;
  }
  BatchRequest request;
  request.files = files;
  request.extension = extension;
  request.options = outputOptions(false);
  request.keepAspect = m_aspect->isChecked();
  if (request.keepAspect) {
    // The longer side of each picture becomes the larger of the two spinner positions.
    request.options.width = m_widthUpDown->value();
    request.options.height = m_heightUpDown->value();
  }
  startBatch([request](const BatchProgress& progress) { return convertFiles(request, progress); });
}

void ImageManagerWindow::startBatch(std::function<BatchResult(const std::function<bool(int, int)>&)> job)
{
  // Goes busy before the job starts, so selection and browsing cannot change the list while it
  // runs.
  setBusy(true);
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  m_cancel = cancel;
  // A new watcher for each batch; finishBatch releases it.
  m_batch = new QFutureWatcher<BatchResult>(this);
  connect(m_batch, &QFutureWatcher<BatchResult>::finished, this, &ImageManagerWindow::finishBatch);
  // The destructor cancels and waits for the batch, so `this` outlives the job.
  m_batch->setFuture(QtConcurrent::run([this, job, cancel] {
    // The job calls this after each file. The progress bar is updated on the GUI thread, and
    // returning false once the flag is set stops the job before the next file.
    return job([this, cancel](int ordinal, int count) {
      QMetaObject::invokeMethod(
          this,
          [this, ordinal, count] {
            m_progress->setRange(0, count);
            m_progress->setValue(ordinal);
          },
          Qt::QueuedConnection);
      return !*cancel;
    });
  }));
}

void ImageManagerWindow::finishBatch()
{
  const BatchResult result = m_batch->result();
  // deleteLater is used because this runs inside the watcher's own `finished` signal.
  m_batch->deleteLater();
  m_batch = nullptr;
  m_cancel.reset();
  setBusy(false);
  m_progress->setValue(0);
  m_currentFileName = m_batchRemembered;
  // Only with "Aspect ratio" checked, and only for a non-empty size. The guard keeps these writes
  // from running the aspect rule again.
  if (m_aspect->isChecked() && result.lastSize.isValid() && !result.lastSize.isEmpty()) {
    m_updating = true;
    setSizeEdits(result.lastSize.width(), result.lastSize.height());
    m_updating = false;
  }
  // A cancel only reports how many files were written; it shows no error box.
  if (result.cancelled) {
    setStatus(QStringLiteral("Cancelled; %1 file(s) written").arg(result.written.size()));
    return;
  }
  setStatus(QStringLiteral("%1 file(s) written").arg(result.written.size()));
  // A batch that stopped on an error keeps the outputs it wrote, counts them in the status, and
  // then shows the reason.
  if (!result.ok)
    showError(result.error);
}

void ImageManagerWindow::setBusy(bool busy)
{
  m_busy = busy;
  m_cancelButton->setVisible(busy);
  m_cancelButton->setEnabled(busy);
  for (QWidget* w : std::initializer_list<QWidget*>{m_operations, m_list, m_tree})
    w->setEnabled(!busy);
  // Coming out of busy re-checks listCount, since folderChanged was skipped during the batch.
  if (!busy)
    folderChanged();
}

void ImageManagerWindow::cancelWork()
{
  if (m_cancel)
    *m_cancel = true;
  // The job sees the flag only between files. Disabling the button shows that the cancel has been
  // taken.
  m_cancelButton->setEnabled(false);
}

void ImageManagerWindow::reject()
{
  // Escape or closing the window during a batch asks the batch to stop instead of closing. The
  // window can be closed once it has finished.
  if (m_busy) {
    cancelWork();
    return;
  }
  QDialog::reject();
}

void ImageManagerWindow::setStatus(const QString& text)
{
  m_status->setText(text);
}

QString ImageManagerWindow::statusText() const
{
  return m_status->text();
}

void ImageManagerWindow::showError(const QString& text)
{
  // Goes through the services, so the error box can be replaced together with the other dialogs.
  m_services.showError(this, text);
}

// ---------------------------------------------------------------- events

void ImageManagerWindow::showEvent(QShowEvent* event)
{
  QDialog::showEvent(event);
  // Spontaneous shows, such as coming back from being minimised, are skipped. Only a show made by
  // the application reloads the folder and the texts.
  if (!event->spontaneous())
    prepareShowing();
}

void ImageManagerWindow::changeEvent(QEvent* event)
{
  QDialog::changeEvent(event);
  // Only gaining activation counts, not losing it.
  if (event->type() == QEvent::ActivationChange && isActiveWindow())
    windowActivated();
}

bool ImageManagerWindow::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == m_hundred && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    // The release is taken even while the label is disabled, but it only resets the zoom when the
    // label is enabled.
    if (m_hundred->isEnabled())
      resetZoom();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

} // namespace qv::imagetools
