// The "Image Manager" window: a folder tree over a file list of pictures, the picture view with its properties
// hint, simple edits, and conversion of the current picture or of the selected files (one multi-page PDF for
// the PDF output type). A thin window over platform/imaging and image_conversion.h: pictures load and batches
// run on worker threads while the window shows progress and offers Cancel.
//
// Created once at start-up and shown modally any number of times; the folder, the file, the shown picture and
// every option survive between showings (nothing is stored). Message boxes, the save dialog, the effect and
// colour dialogs and the print dialog go through ImageManagerServices, so tests drive the window without modal
// windows. Controls keep their given names as objectName (ppmForm, JamShellList1, btnOne, cmbOutputColor, …).
#pragma once

#include "platform/imaging/imaging.h"

#include <QDialog>
#include <QFutureWatcher>

#include <atomic>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QModelIndex;
class QProgressBar;
class QPushButton;
class QSlider;
class QSpinBox;
class QToolButton;
class QTreeView;

namespace qv::imagetools {

class ImageOperationDialog;
class PictureView;
struct BatchResult;

struct ImageManagerServices {
  std::function<void(QWidget* parent, const QString& text)> showError; // the library's message
  // The save dialog: `fileName` proposed, `filter` in Qt form; empty result = cancelled. `chosenFilter`
  // receives the filter entry the name was chosen under (two entries share "*.bmp").
  std::function<QString(QWidget* parent, const QString& fileName, const QString& filter, QString* chosenFilter)>
      chooseSaveFile;
  // Shows the dialog modally; true when it was accepted.
  std::function<bool(ImageOperationDialog& dialog)> runOperationDialog;
  // The photo print dialog, made for this call and freed after it.
  std::function<void(QWidget* parent, const QImage& picture, double widthInches, double heightInches)> printPicture;
};

class ImageManagerWindow : public QDialog {
  Q_OBJECT
public:
  explicit ImageManagerWindow(QWidget* parent = nullptr);
  ~ImageManagerWindow() override;

  const ImageManagerServices& services() const { return m_services; }
  void setServices(const ImageManagerServices& services) { m_services = services; }

  QString currentFolder() const { return m_currentFolder; }
  // The folder the tree and list go to at the next showing (Extract from PDF's "View Images"), or now when shown.
  void setCurrentFolder(const QString& folder);
  QString currentFileName() const { return m_currentFileName; }
  PictureView* view() const { return m_view; }
  QTreeView* fileList() const { return m_list; }
  QFileSystemModel* fileModel() const { return m_files; }
  // Picture load or batch under way.
  bool isBusy() const;
  // The list has read the folder it shows (the file system model reads folders in the background).
  bool isListLoaded() const { return m_listLoaded; }
  QString statusText() const;
  QSize sourceSize() const { return {m_sourceWidth, m_sourceHeight}; }
  const imaging::PictureInfo& pictureInfo() const { return m_info; }

  // The handlers, named for what they do.
  void prepareShowing();       // each showing: folder back to CurrentFolder, enabling, caption texts
  void windowActivated();      // ends the size edits' guard
  void folderChanged();        // tree or list changed: " Operations " only with more than one file
  void selectionChanged();     // the file list's selection: show the one selected picture
  void convertCurrent();
  void convertSelected();
  void saveAs();
  void deleteCurrent();
  void printCurrent();
  void flipVertical();
  void flipHorizontal();
  void rotate();
  void invert();
  void showEffects();
  void adjustColor();
  void cropToSelection();
  void selectNone();
  void zoomChanged();
  void fitChanged();           // "Fit" ticked or unticked
  void resetZoom();            // the "100%" label
  void widthEdited();
  void heightEdited();
  void incrementChanged();
  void cancelWork();
  void reject() override;      // Esc and the close box cancel a batch first

protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct Loaded;
  void buildLayout();
  QWidget* buildTopPanel();
  QWidget* buildOperationsGroup();
  QWidget* buildSaveAsGroup();
  QWidget* buildCompressionGroup();
  QWidget* buildPdfGroup();
  QWidget* buildDimensionsGroup();
  QWidget* buildFilterGroup();
  QWidget* buildBrowser();
  void goToFolder(const QString& folder);
  void revealInTree(); // the list's folder, once the tree has read its way down to it
  int listCount() const;
  QStringList selectedNames() const; // in list order
  void setOperationsEnabled(bool enabled);
  void setSingleFileCommandsEnabled(bool enabled, bool fileExists);
  void startLoading(const QString& path);
  void finishLoading();
  void finishSelecting(bool fileExists);
  void showPicture(const QImage& image);
  void refreshProperties();
  void pictureEdited(const QImage& image, bool sizeMayChange);
  void runOperationDialog(const QString& title, const QList<imaging::Operation>& operations);
  imaging::OutputOptions outputOptions(bool multiPagePdf) const;
  QString outputExtension() const;
  bool prepareForOutput(const QString& outputName); // PrepareOutput: the view keeps the prepared picture
  bool writeOutput(const QString& path, bool os2Bitmap = false);
  void startBatch(std::function<BatchResult(const std::function<bool(int, int)>&)> job);
  void finishBatch();
  void setBusy(bool busy);
  void setStatus(const QString& text);
  void showError(const QString& text);
  void setSizeEdits(int width, int height);
  int editValue(const QLineEdit* edit) const;

  ImageManagerServices m_services;
  QString m_currentFolder;
  QString m_currentFileName;
  bool m_updating = true;
  int m_sourceWidth = 640;
  int m_sourceHeight = 480;
  imaging::Picture m_picture;      // as loaded or as last prepared; the view shows its image
  imaging::PictureInfo m_info;     // of the file loaded
  bool m_listLoaded = false;
  QString m_listPath;

  QFutureWatcher<std::shared_ptr<Loaded>> m_loading;
  std::shared_ptr<std::atomic<quint64>> m_loadGeneration = std::make_shared<std::atomic<quint64>>(0);
  QFutureWatcher<BatchResult>* m_batch = nullptr;
  std::shared_ptr<std::atomic<bool>> m_cancel;
  QString m_batchRemembered;
  bool m_busy = false;
  bool m_loadPending = false; // until the latest load's result has been shown

  QFileSystemModel* m_folders;
  QFileSystemModel* m_files;
  QTreeView* m_tree;
  QTreeView* m_list;
  PictureView* m_view;
  QMenu* m_popup;
  QGroupBox* m_operations;
  QToolButton* m_vert;
  QToolButton* m_horz;
  QToolButton* m_rotate;
  QToolButton* m_invert;
  QToolButton* m_effects;
  QToolButton* m_color;
  QSlider* m_zoom;
  QCheckBox* m_fit;
  QLabel* m_hundred;
  QPushButton* m_print;
  QPushButton* m_delete;
  QPushButton* m_save;
  QPushButton* m_one;
  QPushButton* m_all;
  QComboBox* m_outputType;
  QComboBox* m_outputColor;
  QComboBox* m_tiff;
  QComboBox* m_jpegQuality;
  QComboBox* m_png;
  QComboBox* m_paper;
  QComboBox* m_pdfCompression;
  QLineEdit* m_width;
  QLineEdit* m_height;
  QSpinBox* m_widthUpDown;
  QSpinBox* m_heightUpDown;
  QSlider* m_increment;
  QCheckBox* m_resize;
  QCheckBox* m_aspect;
  QCheckBox* m_dither;
  QCheckBox* m_quantize;
  QComboBox* m_filter;
  QProgressBar* m_progress;
  QPushButton* m_cancelButton;
  QLabel* m_status;
};

} // namespace qv::imagetools
