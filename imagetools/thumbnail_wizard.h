// The "Thumbnail Wizard" window: pick a folder, mark pictures in the thumbnail grid, set the page's look, and
// Create Thumbs. A thin window over gallery_thumbnails.h and gallery_builder.h: the grid's thumbnails and the
// gallery are made on worker threads while the window shows progress and offers Cancel.
//
// Made per use and shown modally by the main window, which then reads importPageName() and opensInQuorvale();
// the wizard never deletes the import page. Message boxes, the colour dialog and the browser go through
// ThumbnailWizardServices, so tests drive it without modal windows. Controls keep their given names as
// objectName (ThumbSizeBox, FillCheckBox, ColumnSet, CheckBox2, ImageEnMView1, …).
#pragma once

#include "imagetools/gallery_builder.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QPersistentModelIndex>

#include <atomic>
#include <functional>
#include <optional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace qv::imagetools {

class DirectoryListBox;
class ThumbnailGrid;

struct ThumbnailWizardServices {
  std::function<void(QWidget* parent, const QString& text)> showMessage;
  std::function<void(QWidget* parent, const QString& text)> showError; // what escapes a run
  std::function<std::optional<QColor>(QWidget* parent, const QColor& initial)> chooseColor; // nothing: cancelled
  std::function<void(const QString& path)> openInBrowser; // the shell's "open"; its result is not looked at
};

class ThumbnailWizard : public QDialog {
  Q_OBJECT
public:
  explicit ThumbnailWizard(QWidget* parent = nullptr);
  ~ThumbnailWizard() override;
  const ThumbnailWizardServices& services() const { return m_services; }
  void setServices(const ThumbnailWizardServices& services) { m_services = services; }

  // Full path of impthumbs.html after a successful run; empty from each showing until then.
  QString importPageName() const { return m_importPageName; }
  // "Open in Quorvale".
  bool opensInQuorvale() const;
  int selectedCount() const { return m_selectedCount; }
  // A thumbnail load or a gallery run is under way.
  bool isBusy() const;
  ThumbnailGrid* grid() const { return m_grid; }
  DirectoryListBox* folderList() const { return m_folders; }
  QString statusText(int panel) const;

  // The handlers, named for what they do.
  void activateWizard(); // each showing: reload the folder, forget the import page
  void reloadFolder();
  void toggleThumbnail(int index);
  void selectAll();
  void selectNone();
  void updateSelectionStatus();
  void changeThumbSize();
  void chooseBackgroundColor();
  void chooseTextColor();
  void chooseTableColor();
  void keepBorderWidthPositive();
  void createThumbs();
  void cancelWork();
  // Esc and the close box: while work is under way they cancel it, as Cancel does; otherwise they close.
  void reject() override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void buildLayout();
  QWidget* buildOptions();
  QWidget* buildFolderGroup();
  void buildStatusBar(QBoxLayout* into);
  QToolButton* makeSwatch(const QString& name, const QColor& color);
  void setSwatchColor(QToolButton* swatch, const QColor& color);
  void chooseColor(QLineEdit* edit, QToolButton* swatch);
  void startLoading(const QStringList& paths, int size);
  void finishLoading();
  void finishCreating();
  void setBusy(bool busy, int total);
  void showProgress(int done, int total);
  GalleryOptions currentOptions(int size) const;
  void stopWork();

  ThumbnailWizardServices m_services;
  int m_selectedCount = 0;
  QString m_importPageName;
  std::atomic<bool> m_cancel = false;
  QFutureWatcher<QImage>* m_loading = nullptr; // one per load, so a superseded load cannot reach the grid
  bool m_busy = false;
  QList<QPersistentModelIndex> m_loadingItems; // the cells of the load under way, by job index
  QFutureWatcher<GalleryResult> m_creating;
  int m_created = 0;

  QCheckBox* m_createInSub;
  QLineEdit* m_subFolderName;
  QAction* m_selectAll;
  QAction* m_selectNone;
  QAction* m_createThumbs;
  QComboBox* m_thumbSize;
  QCheckBox* m_fill;
  QComboBox* m_fillColor;
  QLineEdit* m_title;
  QLineEdit* m_textColor;
  QLineEdit* m_background;
  QLineEdit* m_caption;
  QSpinBox* m_columns;
  QSpinBox* m_tableWidth;
  QSpinBox* m_borderWidth;
  QLineEdit* m_tableColor;
  QToolButton* m_textSwatch;
  QToolButton* m_backgroundSwatch;
  QToolButton* m_tableSwatch;
  QCheckBox* m_openInBrowser;
  QCheckBox* m_openInQuorvale;
  QComboBox* m_drives;
  DirectoryListBox* m_folders;
  ThumbnailGrid* m_grid;
  QLabel* m_panels[2];
  QProgressBar* m_progress;
  QPushButton* m_cancelButton;
  QWidget* m_controls[4] = {};
};

} // namespace qv::imagetools
