// The Thumbnail Wizard window: controls, handlers, and the two background jobs (grid thumbnails, the gallery).
#include "imagetools/thumbnail_wizard.h"

#include "imagetools/directory_list_box.h"
#include "imagetools/gallery_thumbnails.h"
#include "imagetools/thumbnail_grid.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSpinBox>
#include <QStorageInfo>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

namespace qv::imagetools {

namespace {

// The mark lives only in each grid item's top caption; the count and the gallery's picture list
// compare against these exact strings.
const QString kSelected = QStringLiteral("Selected");
const QString kUnmarked = QStringLiteral("-");

// Every dialog and the browser launch go through these callbacks in m_services; the colour picker
// yields nothing when the dialog returns an invalid colour, as it does on cancel.
ThumbnailWizardServices defaultServices()
{
  ThumbnailWizardServices s;
  s.showMessage = [](QWidget* parent, const QString& text) {
    QMessageBox::information(parent, QStringLiteral("Thumbnail Wizard"), text);
  };
  s.showError = [](QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, QStringLiteral("Error"), text);
  };
  s.chooseColor = [](QWidget* parent, const QColor& initial) -> std::optional<QColor> {
    const QColor c = QColorDialog::getColor(initial, parent);
    return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
  };
  s.openInBrowser = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
  return s;
}

// The colour box's colours, as a colour drop-down lists them.
const struct {
  const char* name;
  QRgb rgb;
} kFillColors[] = {{"Black", 0x000000},  {"Maroon", 0x800000}, {"Green", 0x008000}, {"Olive", 0x808000},
                   {"Navy", 0x000080},   {"Purple", 0x800080}, {"Teal", 0x008080},  {"Gray", 0x808080},
                   {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},    {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
                   {"Blue", 0x0000FF},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF}, {"White", 0xFFFFFF}};

template <typename W>
W* named(W* widget, const char* name, const QString& hint = {})
{
  // Sets the object name and the hint together; an empty hint clears any tooltip.
  widget->setObjectName(QLatin1String(name));
  widget->setToolTip(hint);
  return widget;
}

QString notAnInteger(const QString& text)
{
  return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

// The size box's text as a thumbnail size; nothing when it is not a positive whole number.
std::optional<int> thumbSizeOf(const QString& text)
{
  bool ok = false;
  // Surrounding spaces are ignored: " 80 " gives 80, while "0", "-5" and "8x" give nothing.
  const int size = text.trimmed().toInt(&ok);
  return ok && size > 0 ? std::optional<int>(size) : std::nullopt;
}

} // namespace

ThumbnailWizard::ThumbnailWizard(QWidget* parent)
    : QDialog(parent), m_services(defaultServices())
{
  setObjectName(QStringLiteral("frmThumbs"));
  setWindowTitle(QStringLiteral("Thumbnail Wizard"));
  resize(734, 464);
  // buildLayout runs first because the connections below need m_grid and m_folders.
  buildLayout();
  connect(&m_creating, &QFutureWatcher<GalleryResult>::finished, this, &ThumbnailWizard::finishCreating);
  connect(m_grid, &ThumbnailGrid::imageSelected, this, &ThumbnailWizard::toggleThumbnail);
  // The start folder is set before directoryChanged is connected, so building the window loads
  // nothing; the first load comes from showEvent.
  m_folders->setDirectory(QDir::currentPath());
  connect(m_folders, &DirectoryListBox::directoryChanged, this, &ThumbnailWizard::reloadFolder);
}

ThumbnailWizard::~ThumbnailWizard()
{
  // Both jobs use this object, so the destructor blocks until they have ended.
  stopWork();
}

void ThumbnailWizard::buildLayout()
{
  auto* top = new QVBoxLayout(this);
  auto* bar = named(new QToolBar(QStringLiteral("Formatting"), this), "FormatToolbar");
  m_createInSub = named(new QCheckBox(QStringLiteral("Create in subfolder named:")), "CreateInSub");
  m_createInSub->setChecked(true);
  bar->addWidget(m_createInSub);
  m_subFolderName = named(new QLineEdit(QStringLiteral("thumbs")), "SubFolderName", QStringLiteral("Folder name"));
  m_subFolderName->setMaximumWidth(120);
  bar->addWidget(m_subFolderName);
  m_selectAll = bar->addAction(QStringLiteral("Select All"), this, &ThumbnailWizard::selectAll);
  m_selectAll->setObjectName(QStringLiteral("SelectAll"));
  m_selectNone = bar->addAction(QStringLiteral("Select None"), this, &ThumbnailWizard::selectNone);
  m_selectNone->setObjectName(QStringLiteral("SelectNone"));
  m_createThumbs = bar->addAction(QStringLiteral("Create Thumbs"), this, &ThumbnailWizard::createThumbs);
  m_createThumbs->setObjectName(QStringLiteral("btnCreateThumbs"));
  top->addWidget(bar);

  auto* middle = new QHBoxLayout;
  QWidget* folders = buildFolderGroup();
  m_grid = named(new ThumbnailGrid, "ImageEnMView1");
  QWidget* options = buildOptions();
  middle->addWidget(folders);
  middle->addWidget(m_grid, 1);
  middle->addWidget(options);
  top->addLayout(middle, 1);
  buildStatusBar(top);
  // Only these three are disabled while busy; the status bar with Cancel lies outside them, so
  // work can still be stopped.
  m_controls[0] = bar;
  m_controls[1] = folders;
  m_controls[2] = options;
  setFocusProxy(m_grid);
}

QWidget* ThumbnailWizard::buildFolderGroup()
{
  auto* group = new QGroupBox(QStringLiteral(" Thumbnail folder "));
  auto* layout = new QVBoxLayout(group);
  m_drives = named(new QComboBox, "DriveComboBox1");
  QStringList roots;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    // Only ready volumes are listed, each root once, sorted by path.
    if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
      roots << volume.rootPath();
  }
  roots.sort();
  m_drives->addItems(roots);
  m_folders = named(new DirectoryListBox, "DirectoryListBox1");
  // Picking a root points the folder list at it.
  connect(m_drives, &QComboBox::activated, this,
          [this](int i) { m_folders->setDirectory(m_drives->itemText(i)); });
  layout->addWidget(m_drives);
  layout->addWidget(m_folders, 1);
  group->setFixedWidth(170);
  return group;
}

QToolButton* ThumbnailWizard::makeSwatch(const QString& name, const QColor& color)
{
  auto* swatch = new QToolButton;
  swatch->setObjectName(name);
  swatch->setAutoRaise(false);
  swatch->setFixedSize(22, 22);
  setSwatchColor(swatch, color);
  return swatch;
}

void ThumbnailWizard::setSwatchColor(QToolButton* swatch, const QColor& color)
{
  // The colour is kept on the button itself, where chooseColor reads it as the dialog's starting
  // colour.
  swatch->setProperty("color", color);
  swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(color.name()));
}

QWidget* ThumbnailWizard::buildOptions()
{
  auto* panel = new QWidget;
  auto* form = new QFormLayout(panel);
  form->setRowWrapPolicy(QFormLayout::WrapAllRows);
  m_thumbSize = named(new QComboBox, "ThumbSizeBox", QStringLiteral("Maximum Thumbnail Size\n(Width or Height)"));
  // Editable so any size can be typed; picking a listed size applies at once, typed text when
  // editing ends.
  m_thumbSize->setEditable(true);
  m_thumbSize->addItems({QStringLiteral("64"), QStringLiteral("80"), QStringLiteral("100"), QStringLiteral("120")});
  m_thumbSize->setCurrentText(QStringLiteral("80"));
  connect(m_thumbSize, &QComboBox::activated, this, &ThumbnailWizard::changeThumbSize);
  connect(m_thumbSize->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    // Only a size that differs from the grid's reloads, so leaving the box unchanged does not
    // rebuild every thumbnail.
    if (m_thumbSize->currentText().trimmed() != QString::number(m_grid->thumbnailSize()))
      changeThumbSize();
  });
  form->addRow(QStringLiteral("Thumb Size:  "), m_thumbSize);
  form->addRow(named(new QLabel(QStringLiteral("If you want to keep thumbnails square:\n(aspect ratio still maintained)")),
                     "Label10"));
  auto* fillRow = new QHBoxLayout;
  m_fill = named(new QCheckBox(QStringLiteral("Fill with:")), "FillCheckBox",
                 QStringLiteral("Check this box if you want thumbnails\nto be kept square. Aspect ratio is\nstill maintained."));
  m_fill->setChecked(true);
  m_fillColor = named(new QComboBox, "ColorComboBox1");
  // Each entry carries its QColor as item data, which currentOptions reads back; White is selected
  // at the start.
  for (const auto& c : kFillColors) {
    QPixmap chip(12, 12);
    chip.fill(QColor(c.rgb));
    m_fillColor->addItem(QIcon(chip), QLatin1String(c.name), QColor(c.rgb));
  }
  m_fillColor->setCurrentIndex(m_fillColor->findText(QStringLiteral("White")));
  fillRow->addWidget(m_fill);
  fillRow->addWidget(m_fillColor, 1);
  form->addRow(fillRow);

  m_title = named(new QLineEdit(QStringLiteral("Thumbnails")), "TitleName");
  form->addRow(QStringLiteral("Page Title:"), m_title);
  // The "…" button and the swatch both open the same picker.
  const auto colorRow = [&](QLineEdit* edit, const char* button, QToolButton* swatch, void (ThumbnailWizard::*handler)()) {
    auto* row = new QHBoxLayout;
    auto* pick = named(new QToolButton, button, QStringLiteral("Select Background Color"));
    pick->setText(QStringLiteral("…"));
    connect(pick, &QToolButton::clicked, this, handler);
    connect(swatch, &QToolButton::clicked, this, handler);
    row->addWidget(edit, 1);
    row->addWidget(pick);
    row->addWidget(swatch);
    return row;
  };
  m_textColor = named(new QLineEdit(QStringLiteral("#000000")), "TextColor", QStringLiteral("Color of text on page"));
  m_textSwatch = makeSwatch(QStringLiteral("TextPanel"), Qt::black);
  form->addRow(QStringLiteral("Text Color:"), colorRow(m_textColor, "BitBtn2", m_textSwatch, &ThumbnailWizard::chooseTextColor));
  m_background = named(new QLineEdit(QStringLiteral("#FFFFFF")), "BGColor",
                       QStringLiteral("Background color of page viewed in browser"));
  m_backgroundSwatch = makeSwatch(QStringLiteral("BackgroundPanel"), Qt::white);
  form->addRow(QStringLiteral("Background Color:"),
               colorRow(m_background, "BitBtn1", m_backgroundSwatch, &ThumbnailWizard::chooseBackgroundColor));
  m_caption = named(new QLineEdit(QStringLiteral("Images")), "TableCaption");
  form->addRow(QStringLiteral("Table Caption:"), m_caption);

  // Sets up each spin box with its range, start value and step: columns 1…20 from 6, table width
  // 40…100 % in steps of 5, border 0…10 from 1.
  const auto spin = [](const char* name, const QString& hint, int low, int high, int value, int step) {
    auto* box = named(new QSpinBox, name, hint);
    box->setRange(low, high);
    box->setValue(value);
    box->setSingleStep(step);
    return box;
  };
  m_columns = spin("ColumnSet", QStringLiteral("Number of images in each column"), 1, 20, 6, 1);
  m_tableWidth = spin("TableWidth", QStringLiteral("Percentage of Page width"), 40, 100, 100, 5);
  m_borderWidth = spin("BorderWidth", QStringLiteral("Width of Table Border"), 0, 10, 1, 1);
  connect(m_borderWidth, &QSpinBox::valueChanged, this, &ThumbnailWizard::keepBorderWidthPositive);
  auto* numbers = new QHBoxLayout;
  // Captions over their boxes, three columns side by side.
  for (auto [caption, box] : {std::pair{"Columns:", m_columns}, std::pair{"Table Width:", m_tableWidth},
                              std::pair{"Border Width:", m_borderWidth}}) {
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(QLatin1String(caption)));
    column->addWidget(box);
    numbers->addLayout(column);
  }
  form->addRow(numbers);
  m_tableColor = named(new QLineEdit(QStringLiteral("#FFFFFF")), "TblColor", QStringLiteral("Table Background Color"));
  m_tableSwatch = makeSwatch(QStringLiteral("TablePanel"), Qt::white);
  form->addRow(QStringLiteral("Table Color:"), colorRow(m_tableColor, "BitBtn3", m_tableSwatch, &ThumbnailWizard::chooseTableColor));
  m_openInBrowser = named(new QCheckBox(QStringLiteral("Open in Browser")), "CheckBox1",
                          QStringLiteral("Open thumbnail page in browser after creation"));
  m_openInQuorvale = named(new QCheckBox(QStringLiteral("Open in Quorvale")), "CheckBox2");
  m_openInQuorvale->setChecked(true);
  form->addRow(m_openInBrowser);
  form->addRow(m_openInQuorvale);

  // The options panel scrolls inside a fixed 250-pixel column when the window is too short.
  auto* scroll = new QScrollArea;
  scroll->setWidget(panel);
  scroll->setWidgetResizable(true);
  scroll->setFixedWidth(250);
  scroll->setFrameShape(QFrame::NoFrame);
  return scroll;
}

void ThumbnailWizard::buildStatusBar(QBoxLayout* into)
{
  auto* bar = new QHBoxLayout;
  // Panel 0 shows the selection count; panel 1 shows the hint and, after a cancelled gallery,
  // "Cancelled".
  m_panels[0] = named(new QLabel, "StatusPanel0");
  m_panels[0]->setFixedWidth(250);
  m_panels[0]->setAlignment(Qt::AlignCenter);
  m_panels[1] = named(new QLabel(QStringLiteral("Click a thumbnail to mark it")), "StatusPanel1");
  m_panels[1]->setFixedWidth(200);
  m_panels[1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_progress = named(new QProgressBar, "Progress");
  m_cancelButton = named(new QPushButton(QStringLiteral("Cancel")), "btnCancel");
  connect(m_cancelButton, &QPushButton::clicked, this, &ThumbnailWizard::cancelWork);
  // Progress and Cancel appear only while setBusy(true) holds.
  m_progress->hide();
  m_cancelButton->hide();
  bar->addWidget(m_panels[0]);
  bar->addWidget(m_panels[1]);
  bar->addWidget(m_progress, 1);
  bar->addWidget(m_cancelButton);
  bar->addStretch();
  into->addLayout(bar);
}

bool ThumbnailWizard::opensInQuorvale() const
{
  return m_openInQuorvale->isChecked();
}

bool ThumbnailWizard::isBusy() const
{
  return m_busy;
}

QString ThumbnailWizard::statusText(int panel) const
{
  // panel must be 0 or 1.
  return m_panels[panel]->text();
}

void ThumbnailWizard::showEvent(QShowEvent* event)
{
  QDialog::showEvent(event);
  // Shows that the window system makes on its own, such as restoring from minimised, keep the
  // grid; every show the program requests rescans the folder.
  if (event->spontaneous())
    return;
  activateWizard();
  m_grid->setFocus();
}

void ThumbnailWizard::reject()
{
  // Esc and the close box stop the work first, as Cancel does; the window closes when idle.
  if (isBusy()) {
    cancelWork();
    return;
  }
  QDialog::reject();
}

void ThumbnailWizard::activateWizard()
{
  // A fresh activation forgets the previous run's import page before rescanning.
  m_importPageName.clear();
  reloadFolder();
}

void ThumbnailWizard::reloadFolder()
{
  // Any running job is stopped and waited for first, so no old result lands in the new grid.
  stopWork();
  m_selectedCount = 0;
  m_grid->clear();
  const QStringList paths = galleryPictureFiles(m_folders->directory());
  // Cells are appended in the order of paths, so row i starts as the cell for paths[i].
  for (const QString& path : paths)
    m_grid->appendPicture(path);
  startLoading(paths, m_grid->thumbnailSize());
  updateSelectionStatus();
}

void ThumbnailWizard::startLoading(const QStringList& paths, int size)
{
  // Persistent indexes follow their items when rows are removed, so the i-th result still finds
  // its cell.
  m_loadingItems.clear();
  for (int i = 0; i < m_grid->count(); ++i)
    m_loadingItems << QPersistentModelIndex(m_grid->model()->index(i, 0));
  // With no pictures nothing starts, the window never turns busy and finishLoading is not called.
  if (paths.isEmpty())
    return;
  m_cancel = false;
  // The bar counts one step per path.
  setBusy(true, int(paths.size()));
  m_loading = new QFutureWatcher<QImage>(this);
  QFutureWatcher<QImage>* watcher = m_loading;
  // The watcher is captured directly instead of read through m_loading; value(i) returns an
  // invalid index past the list's end, and invalid cells are skipped.
  connect(watcher, &QFutureWatcher<QImage>::resultReadyAt, this, [this, watcher](int i) {
    const QPersistentModelIndex& cell = m_loadingItems.value(i);
    if (cell.isValid())
      m_grid->setThumbnail(cell.row(), watcher->resultAt(i));
  });
  connect(watcher, &QFutureWatcher<QImage>::progressValueChanged, this,
          [this](int done) { showProgress(done, int(m_loadingItems.size())); });
  connect(watcher, &QFutureWatcher<QImage>::finished, this, &ThumbnailWizard::finishLoading);
  watcher->setFuture(QtConcurrent::mapped(paths, [this, size](const QString& path) {
    // After Cancel each remaining path returns an empty image at once, so the map ends quickly and
    // finishLoading later removes those cells.
    return m_cancel.load() ? QImage() : makeThumbnail(path, size);
  }));
}

void ThumbnailWizard::finishLoading()
{
  // Pictures that could not be read (or were not reached before Cancel) leave the grid.
  for (qsizetype i = m_loadingItems.size() - 1; i >= 0; --i) {
    // Walking from the end means removing a row never shifts the rows of cells still to be
    // checked.
    const QPersistentModelIndex& cell = m_loadingItems[i];
    if (cell.isValid() && m_grid->thumbnail(cell.row()).isNull())
      delete m_grid->takeItem(cell.row());
  }
  m_loadingItems.clear();
  // deleteLater, because this runs from the watcher's own finished signal.
  m_loading->deleteLater();
  m_loading = nullptr;
  setBusy(false, 0);
  m_grid->viewport()->update();
  updateSelectionStatus();
}

void ThumbnailWizard::toggleThumbnail(int index)
{
  // Out-of-range indexes are ignored.
  if (index < 0 || index >= m_grid->count())
    return;
  // Any caption other than "-" turns into "-", so the toggle always lands on one of the two marks.
  m_grid->setTopCaption(index, m_grid->topCaption(index) == kUnmarked ? kSelected : kUnmarked);
  updateSelectionStatus();
}

void ThumbnailWizard::selectAll()
{
  for (int i = 0; i < m_grid->count(); ++i)
    m_grid->setTopCaption(i, kSelected);
  m_grid->viewport()->update();
  updateSelectionStatus();
}

void ThumbnailWizard::selectNone()
{
  for (int i = 0; i < m_grid->count(); ++i)
    m_grid->setTopCaption(i, kUnmarked);
  m_grid->viewport()->update();
  updateSelectionStatus();
}

void ThumbnailWizard::updateSelectionStatus()
{
  // Recounted from the captions on every call, so m_selectedCount follows whatever changed them.
  m_selectedCount = 0;
  for (int i = 0; i < m_grid->count(); ++i) {
    if (m_grid->topCaption(i) == kSelected)
      ++m_selectedCount;
  }
  m_panels[0]->setText(QStringLiteral("%1 of %2 images selected").arg(m_selectedCount).arg(m_grid->count()));
}

void ThumbnailWizard::changeThumbSize()
{
  // A bad size shows an error and leaves the grid untouched; a good one rebuilds the grid at the
  // new size.
  const std::optional<int> size = thumbSizeOf(m_thumbSize->currentText());
  if (!size) {
    m_services.showError(this, notAnInteger(m_thumbSize->currentText()));
    return;
  }
  m_grid->setThumbnailSize(*size);
  reloadFolder();
}

void ThumbnailWizard::chooseColor(QLineEdit* edit, QToolButton* swatch)
{
  // Cancelling the picker changes neither the text nor the swatch.
  const std::optional<QColor> chosen = m_services.chooseColor(this, swatch->property("color").value<QColor>());
  if (!chosen)
    return;
  // The edit gets "#" plus the hex digits, while the swatch keeps the QColor.
  edit->setText(QLatin1Char('#') + colorToHtmlHex(*chosen));
  setSwatchColor(swatch, *chosen);
}

void ThumbnailWizard::chooseBackgroundColor()
{
  chooseColor(m_background, m_backgroundSwatch);
  // The warning compares the two edit texts as they stand after the new colour is applied.
  if (m_background->text() == m_textColor->text())
    m_services.showMessage(this, QStringLiteral("Text will not be visible if background color is same as text color!"));
}

void ThumbnailWizard::chooseTextColor()
{
  chooseColor(m_textColor, m_textSwatch);
  if (m_background->text() == m_textColor->text())
    m_services.showMessage(this, QStringLiteral("Text will not be visible if background color is same as text color!"));
}

void ThumbnailWizard::chooseTableColor()
{
  chooseColor(m_tableColor, m_tableSwatch);
  if (m_tableColor->text() == m_textColor->text())
    m_services.showMessage(
        this, QStringLiteral("Text inside table will not be visible if table background color is same as text color!"));
}

void ThumbnailWizard::keepBorderWidthPositive()
{
  if (m_borderWidth->value() < 0)
    m_borderWidth->setValue(0);
}

GalleryOptions ThumbnailWizard::currentOptions(int size) const
{
  GalleryOptions o;
  o.thumbSize = size;
  // Fill passes no colour when unchecked; the colour texts go to the gallery as typed, unparsed.
  o.fill = m_fill->isChecked() ? std::optional<QColor>(m_fillColor->currentData().value<QColor>()) : std::nullopt;
  o.columns = m_columns->value();
  o.inSubfolder = m_createInSub->isChecked();
  o.subfolderName = m_subFolderName->text();
  o.look.title = m_title->text();
  o.look.textColor = m_textColor->text();
  o.look.background = m_background->text();
  o.look.caption = m_caption->text();
  o.look.tableColor = m_tableColor->text();
  o.look.tableWidth = m_tableWidth->value();
  o.look.borderWidth = m_borderWidth->value();
  return o;
}

void ThumbnailWizard::createThumbs()
{
  if (isBusy())
    return;
  // Recounts first, because the captions decide what is selected.
  updateSelectionStatus();
  if (m_selectedCount < 1) {
    m_services.showMessage(this, QStringLiteral("No images selected!"));
    return;
  }
  // A column count above the number of pictures is lowered, visibly in the spin box: 6 columns
  // with 4 selected become 4.
  if (m_columns->value() > m_selectedCount)
    m_columns->setValue(m_selectedCount);
  const std::optional<int> size = thumbSizeOf(m_thumbSize->currentText());
  if (!size) {
    m_services.showError(this, notAnInteger(m_thumbSize->currentText()));
    return;
  }
  QList<GalleryPicture> pictures;
  for (int i = 0; i < m_grid->count(); ++i) {
    if (m_grid->topCaption(i) == kSelected)
      pictures.append({m_grid->path(i), *size == m_grid->thumbnailSize() ? m_grid->thumbnail(i) : QImage()});
  }
  // Kept for the finished message.
  m_created = m_selectedCount;
  m_cancel = false;
  setBusy(true, int(pictures.size()));
  const GalleryOptions options = currentOptions(*size);
  // pictures and options are copied into the task; since createGallery runs on a pool thread,
  // progress is posted back to the window's thread with a queued call, and m_cancel is shared with
  // the task.
  m_creating.setFuture(QtConcurrent::run([this, pictures, options] {
    return createGallery(pictures, options, [this](int done, int total) {
      QMetaObject::invokeMethod(this, [this, done, total] { showProgress(done, total); }, Qt::QueuedConnection);
    }, &m_cancel);
  }));
}

void ThumbnailWizard::finishCreating()
{
  setBusy(false, 0);
  const GalleryResult r = m_creating.result();
  // A cancelled run keeps the window open and only says so in panel 1.
  if (r.cancelled) {
    m_panels[1]->setText(QStringLiteral("Cancelled"));
    return;
  }
  // A failed gallery shows its error text and keeps the window open.
  if (!r.ok) {
    m_services.showError(this, r.error);
    return;
  }
  // On success the import page is kept for the caller and the window closes with accept.
  m_importPageName = r.importPage;
  m_services.showMessage(this, QStringLiteral("Done. Created %1 thumbnail(s).").arg(m_created));
  if (m_openInBrowser->isChecked())
    m_services.openInBrowser(r.galleryPage);
  accept();
}

void ThumbnailWizard::cancelWork()
{
  // Both jobs read the flag; the loading future is also cancelled so queued paths are dropped,
  // while the gallery job stops only through the flag.
  m_cancel = true;
  if (m_loading)
    m_loading->cancel();
}

void ThumbnailWizard::stopWork()
{
  cancelWork();
  // The gallery job is waited for too, as its task uses this object and m_cancel.
  m_creating.waitForFinished();
  if (!m_loading)
    return;
  // Disconnecting first keeps finishLoading and the per-result slots from running against a
  // watcher that is deleted here.
  m_loading->disconnect(this);
  m_loading->waitForFinished();
  delete m_loading;
  m_loading = nullptr;
  m_loadingItems.clear();
  setBusy(false, 0);
}

void ThumbnailWizard::setBusy(bool busy, int total)
{
  m_busy = busy;
  // The range is at least 0…1, so an empty job does not give the 0…0 range that a progress bar
  // draws as a busy indicator.
  m_progress->setRange(0, qMax(total, 1));
  m_progress->setValue(0);
  m_progress->setVisible(busy);
  m_cancelButton->setVisible(busy);
  for (QWidget* w : m_controls) {
    if (w)
      w->setEnabled(!busy);
  }
}

void ThumbnailWizard::showProgress(int done, int total)
{
  // Called from progress signals and queued calls, so it sets the range each time in case the
  // total differs.
  m_progress->setRange(0, qMax(total, 1));
  m_progress->setValue(done);
}

} // namespace qv::imagetools
