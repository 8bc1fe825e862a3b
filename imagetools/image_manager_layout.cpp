// The image manager window's controls: the six groups of the top panel, the folder tree over the file list,
// the picture view and the progress row.
#include "imagetools/image_manager_window.h"

#include "imagetools/image_conversion.h"
#include "imagetools/picture_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace qv::imagetools {

namespace {

const char* const kFileFilter[] = {"*.tif", "*.tiff", "*.fax", "*.g3n", "*.g3f", "*.jpg", "*.jpeg", "*.jpe",
                                   "*.pcx", "*.bmp",  "*.dib", "*.rle", "*.ico", "*.cur", "*.png", "*.wmf",
                                   "*.emf", "*.tga",  "*.vda", "*.icb", "*.vst", "*.pix", "*.pxm", "*.ppm",
                                   "*.pgm", "*.pbm",  "*.jp2", "*.j2k", "*.jpc", "*.j2c", "*.gif", "*.raw",
                                   "*.nef", "*.crw",  "*.cr2", "*.mrw", "*.raf", "*.orf", "*.srf"};

// Sets the object name and, only when `hint` is non-empty, the tooltip. It returns the same
// pointer with its own type, so it can wrap a `new` expression and the result can still be
// assigned to a typed member.
template <typename W>
W* named(W* widget, const char* name, const QString& hint = {})
{
  widget->setObjectName(QLatin1String(name));
  if (!hint.isEmpty())
    widget->setToolTip(hint);
  return widget;
}

// Builds a named combo box, fills it with `items` in order and selects `current`. Several lists
// below are later read by index and cast to an enum, so the order of their items matters.
QComboBox* comboBox(const char* name, const QStringList& items, int current, const QString& hint = {})
{
  auto* box = named(new QComboBox, name, hint);
  box->addItems(items);
  box->setCurrentIndex(current);
  return box;
}

// The buddy link lets a mnemonic in the caption's text move the focus to the control beside it.
QLabel* caption(const QString& text, QWidget* buddy)
{
  auto* label = new QLabel(text);
  label->setBuddy(buddy);
  return label;
}

} // namespace

// Stacks three parts: the fixed-height top panel, then a horizontal splitter, then the progress
// row. The splitter holds the folder tree over the file list on the left and the picture view on
// the right.
void ImageManagerWindow::buildLayout()
{
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(4, 4, 4, 4);
  top->addWidget(buildTopPanel());

  auto* left = new QSplitter(Qt::Vertical);
  left->setObjectName(QStringLiteral("Splitter2"));
  left->addWidget(buildBrowser());
  // `m_list` is created inside buildBrowser() on the line above, so that call has to come first.
  left->addWidget(m_list);
  left->setStretchFactor(0, 1);
  // With stretch factors 1 and 2, the file list gets twice the tree's share of any extra height.
  left->setStretchFactor(1, 2);

  m_view = new PictureView;
  // The context menu is handed to the picture view. Its two actions call the window's selectNone
  // and cropToSelection.
  m_popup = named(new QMenu(this), "PopupMenu1");
  named(m_popup->addAction(QStringLiteral("Select None"), this, &ImageManagerWindow::selectNone), "SelectNone1");
  named(m_popup->addAction(QStringLiteral("Crop"), this, &ImageManagerWindow::cropToSelection), "Crop1");
  m_view->setPopupMenu(m_popup);

  auto* split = new QSplitter(Qt::Horizontal);
  split->setObjectName(QStringLiteral("Splitter1"));
  split->addWidget(left);
  split->addWidget(m_view);
  // Only the view stretches, so a wider window widens the picture and not the browser. The initial
  // sizes 240 + 460 come to 700, close to the designed width of 699.
  split->setStretchFactor(1, 1);
  split->setSizes({240, 460});
  // Stretch 1 gives the splitter all extra height, because the top panel's height is fixed.
  top->addWidget(split, 1);

  auto* bottom = new QHBoxLayout;
  m_progress = named(new QProgressBar, "ProgressBar1");
  // Loads use the range 0…100. A batch changes it to 0…count, and startLoading sets it back.
  m_progress->setRange(0, 100);
  m_progress->setValue(0);
  m_progress->setTextVisible(false);
  m_cancelButton = named(new QPushButton(QStringLiteral("Cancel")), "btnCancel");
  // Stays hidden until setBusy(true) shows it for the length of a batch.
  m_cancelButton->hide();
  connect(m_cancelButton, &QPushButton::clicked, this, &ImageManagerWindow::cancelWork);
  m_status = named(new QLabel, "StatusLabel");
  bottom->addWidget(m_progress, 1);
  bottom->addWidget(m_cancelButton);
  bottom->addWidget(m_status, 1);
  top->addLayout(bottom);
}

QWidget* ImageManagerWindow::buildTopPanel()
{
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("Panel1"));
  // The fixed height keeps the six groups from taking height that the splitter below should get.
  panel->setFixedHeight(182);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(buildOperationsGroup());
  row->addWidget(buildSaveAsGroup());
  row->addWidget(buildCompressionGroup());
  row->addWidget(buildPdfGroup());
  row->addWidget(buildDimensionsGroup());
  row->addWidget(buildFilterGroup());
  // The trailing stretch keeps the groups packed to the left when the window is wider than they
  // need.
  row->addStretch(1);
  return panel;
}

QWidget* ImageManagerWindow::buildOperationsGroup()
{
  // Kept as a member because setOperationsEnabled and setBusy turn the whole group on or off: the
  // tool buttons, the zoom row and the five push buttons.
  m_operations = named(new QGroupBox(QStringLiteral(" Operations ")), "GroupBox2");
  auto* grid = new QGridLayout(m_operations);
  // Makes a tool button that shows a symbol as its text, has the command's name as its tooltip,
  // and calls `slot` on click.
  auto tool = [this](const char* name, const QString& glyph, const QString& hint, void (ImageManagerWindow::*slot)()) {
    auto* b = named(new QToolButton, name, hint);
    b->setText(glyph);
    b->setAutoRaise(false);
    connect(b, &QToolButton::clicked, this, slot);
    return b;
  };
  m_vert = tool("btnVert", QStringLiteral("⇅"), QStringLiteral("Flip Vertical"), &ImageManagerWindow::flipVertical);
  m_horz = tool("btnHorz", QStringLiteral("⇄"), QStringLiteral("Flip Horizontal"), &ImageManagerWindow::flipHorizontal);
  m_rotate = tool("btnRotate", QStringLiteral("↺"), QStringLiteral("Rotate 90 degrees"), &ImageManagerWindow::rotate);
  m_invert = tool("btnInvert", QStringLiteral("◑"), QStringLiteral("Invert"), &ImageManagerWindow::invert);
  m_effects = tool("btnEffects", QStringLiteral("✱"), QStringLiteral("Special Effects"), &ImageManagerWindow::showEffects);
  m_color = tool("btnColor", QStringLiteral("◕"), QStringLiteral("Adjust Color"), &ImageManagerWindow::adjustColor);
  auto* tools = new QHBoxLayout;
  for (QToolButton* b : {m_vert, m_horz, m_rotate, m_invert, m_effects, m_color})
    tools->addWidget(b);
  tools->addStretch(1);
  // The tool row spans all three grid columns, above the zoom row and the two button rows.
  grid->addLayout(tools, 0, 0, 1, 3);

  m_zoom = named(new QSlider(Qt::Horizontal), "TrackBar5", QStringLiteral("Zoom"));
  // Runs from 1 to 1000 and starts at 100. zoomChanged passes the value straight to the view. The
  // "100%" label next to it sets the value back to 100.
  m_zoom->setRange(1, 1000);
  m_zoom->setValue(100);
  m_zoom->setTickInterval(100);
  m_zoom->setTickPosition(QSlider::TicksBelow);
  connect(m_zoom, &QSlider::valueChanged, this, &ImageManagerWindow::zoomChanged);
  m_fit = named(new QCheckBox(QStringLiteral("Fit")), "CheckBox4", QStringLiteral("Fit to available space"));
  // Uses `clicked`, not `toggled`, so only a user click calls fitChanged. resetZoom's
  // setChecked(false) sends no signal and applies the matching state itself.
  connect(m_fit, &QCheckBox::clicked, this, &ImageManagerWindow::fitChanged);
  m_hundred = named(new QLabel(QStringLiteral("100%")), "Label3");
  m_hundred->setCursor(Qt::PointingHandCursor);
  // The window's eventFilter turns a left-button release on this label into resetZoom, but only
  // while the label is enabled.
  m_hundred->installEventFilter(this);
  auto* zoomRow = new QHBoxLayout;
  zoomRow->addWidget(caption(QStringLiteral("Zoom"), m_zoom));
  zoomRow->addWidget(m_zoom, 1);
  zoomRow->addWidget(m_hundred);
  zoomRow->addWidget(m_fit);
  grid->addLayout(zoomRow, 1, 0, 1, 3);

  // Same as the `tool` helper, but for text buttons; the tooltip is optional.
  auto button = [this](const char* name, const QString& text, void (ImageManagerWindow::*slot)(), const QString& hint = {}) {
    auto* b = named(new QPushButton(text), name, hint);
    connect(b, &QPushButton::clicked, this, slot);
    return b;
  };
  m_print = button("btnPrint", QStringLiteral("Print"), &ImageManagerWindow::printCurrent);
  m_delete = button("DeleteBtn", QStringLiteral("Delete"), &ImageManagerWindow::deleteCurrent);
  m_save = button("btnSave", QStringLiteral("Save as"), &ImageManagerWindow::saveAs, QStringLiteral("Save Changes"));
  m_one = button("btnOne", QStringLiteral("Convert Current"), &ImageManagerWindow::convertCurrent);
  m_all = button("btnAll", QStringLiteral("Convert Selected"), &ImageManagerWindow::convertSelected);
  grid->addWidget(m_print, 2, 0);
  grid->addWidget(m_delete, 2, 1);
  grid->addWidget(m_save, 2, 2);
  // Row 3 has "Convert Current" across the first two columns and "Convert Selected" in the third.
  grid->addWidget(m_one, 3, 0, 1, 2);
  grid->addWidget(m_all, 3, 2);
  return m_operations;
}

QWidget* ImageManagerWindow::buildSaveAsGroup()
{
  auto* group = named(new QGroupBox(QStringLiteral(" Save as ")), "GroupBox3");
  auto* box = new QVBoxLayout(group);
  // Selects index 2 here, but the constructor then selects index 1.
  m_outputType = comboBox("ComboBox1", outputTypeNames(), 2);
  // Editable, so any text can be typed. outputExtensionForText gives "bmp" for any text that is
  // not one of the eight captions.
  m_outputType->setEditable(true);
  // outputOptions casts this list's index to imaging::ColorMode, so the six entries must stay in
  // that enum's order. The default, index 4, is "True Color".
  m_outputColor = comboBox("cmbOutputColor",
                           {QStringLiteral("16 Shades of Gray"), QStringLiteral("256 Shades of Gray"),
                            QStringLiteral("16 Colors"), QStringLiteral("256 Colors"), QStringLiteral("True Color"),
                            QStringLiteral("32 Bit")},
                           4, QStringLiteral("Destination file color"));
  m_outputColor->setEditable(false);
  box->addWidget(m_outputType);
  box->addWidget(caption(QStringLiteral("Colors:"), m_outputColor));
  box->addWidget(m_outputColor);
  box->addStretch(1);
  return group;
}

QWidget* ImageManagerWindow::buildCompressionGroup()
{
  auto* group = named(new QGroupBox(QStringLiteral("Compression")), "GroupBox8");
  auto* box = new QVBoxLayout(group);
  // outputOptions casts the index to imaging::TiffCompression; the default, index 5, is TIFF_LZW.
  m_tiff = comboBox("cmbTIFF_Compression",
                    {QStringLiteral("TIFF_UNCOMPRESSED"), QStringLiteral("TIFF_CCITT1D"), QStringLiteral("TIFF_G3FAX1D"),
                     QStringLiteral("TIFF_G3FAX2D"), QStringLiteral("TIFF_G4FAX"), QStringLiteral("TIFF_LZW"),
                     QStringLiteral("TIFF_PACKBITS")},
                    5);
  // Six fixed entries (0, 5…9), then 10 to 100 in steps of 5 (19 entries), for 25 in total.
  // outputOptions reads the text, not the index.
  QStringList qualities{QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                        QStringLiteral("8"), QStringLiteral("9")};
  for (int q = 10; q <= 100; q += 5)
    qualities << QString::number(q);
  // Index 22 falls in the stepped part: 10 + 5 × (22 − 6) = 90.
  m_jpegQuality = comboBox("cmbJPEG_Quality", qualities, 22);
  QStringList levels;
  for (int l = 0; l <= 9; ++l)
    levels << QString::number(l);
  // Levels 0…9; the default index 5 has the text "5", which outputOptions parses with toInt.
  m_png = comboBox("cmbPNG_Compression", levels, 5);
  box->addWidget(caption(QStringLiteral("Tiff Compression"), m_tiff));
  box->addWidget(m_tiff);
  box->addWidget(caption(QStringLiteral("JPEG Quality"), m_jpegQuality));
  box->addWidget(m_jpegQuality);
  box->addWidget(caption(QStringLiteral("PNG Compression"), m_png));
  box->addWidget(m_png);
  box->addStretch(1);
  return group;
}

QWidget* ImageManagerWindow::buildPdfGroup()
{
  auto* group = named(new QGroupBox(QStringLiteral("PDF")), "GroupBox1");
  auto* box = new QVBoxLayout(group);
  QStringList papers;
  for (const imaging::PdfPaper& p : imaging::pdfPapers())
    papers << p.name;
  // The papers come from imaging::pdfPapers() in order. Index 8 is the same default as
  // PdfRequest::paperIndex.
  m_paper = comboBox("ComboBox2", papers, 8);
  // convertSelected casts this index to imaging::PdfCompression, so the order must match that
  // enum. Index 3, "Jpeg", matches PdfRequest's default.
  m_pdfCompression = comboBox("ComboBox3", {QStringLiteral("RLE"), QStringLiteral("G3Fax"), QStringLiteral("G4Fax"),
                                            QStringLiteral("Jpeg")},
                              3);
  box->addWidget(caption(QStringLiteral("Page Size:"), m_paper));
  box->addWidget(m_paper);
  box->addWidget(caption(QStringLiteral("Compression:"), m_pdfCompression));
  box->addWidget(m_pdfCompression);
  box->addStretch(1);
  return group;
}

QWidget* ImageManagerWindow::buildDimensionsGroup()
{
  auto* group = named(new QGroupBox(QStringLiteral("Dimensions")), "GroupBox4",
                      QStringLiteral("Destination image dimensions"));
  auto* grid = new QGridLayout(group);
  // An edit with a spinner beside it: the edit's text is free (0 or a non-number means "no resize"), the
  // spinner's position stays within 1…8000 and follows the edit whenever it holds a number.
  auto sized = [this, grid](const char* editName, const char* upDownName, const QString& text, const QString& label,
                            const QString& hint, int row, QLineEdit*& edit, QSpinBox*& upDown) {
    edit = named(new QLineEdit(text), editName, hint);
    edit->setMaximumWidth(64);
    upDown = named(new QSpinBox, upDownName, hint);
    // The spinner cannot go below 1 or above 8000, while the edit accepts anything. Typing "0"
    // leaves the spinner at 1, and "9000" leaves it at 8000.
    upDown->setRange(1, 8000);
    upDown->setSingleStep(10);
    // "320" gives 320. The spinner starts from the edit's own starting text.
    upDown->setValue(text.toInt());
    upDown->setFixedWidth(20);
    // Hiding the spin box's inner editor and keeping the box 20 pixels wide leaves only the
    // arrows. The QLineEdit beside them shows the number.
    upDown->findChild<QLineEdit*>()->hide();
    // `edit` and `upDown` refer to the member pointers. Copies are captured so each connection
    // keeps the widgets it was made for.
    QLineEdit* e = edit;
    QSpinBox* u = upDown;
    // Rewrites the edit only when its number differs. An edit holding "0320" already equals 320
    // and is left alone, so no extra textChanged reaches the aspect handlers.
    connect(u, &QSpinBox::valueChanged, this, [e](int v) {
      if (e->text().toInt() != v)
        e->setText(QString::number(v));
    });
    // Blocking the spinner's signals here stops it from writing its clamped value back over what
    // was typed. Text that is not a number leaves the spinner where it was.
    connect(e, &QLineEdit::textChanged, this, [u](const QString& t) {
      bool ok = false;
      const int v = t.trimmed().toInt(&ok);
      if (ok) {
        const QSignalBlocker block(u);
        u->setValue(v);
      }
    });
    grid->addWidget(caption(label, edit), row, 0);
    auto* pair = new QHBoxLayout;
    pair->setSpacing(0);
    pair->addWidget(edit);
    pair->addWidget(upDown);
    grid->addLayout(pair, row, 1);
  };
  sized("edtWidth", "UpDown1", QStringLiteral("320"), QStringLiteral("Width:"), QStringLiteral("Destination image width"),
        0, m_width, m_widthUpDown);
  sized("edtHeight", "UpDown2", QStringLiteral("240"), QStringLiteral("Height:"),
        QStringLiteral("Destination image height"), 1, m_height, m_heightUpDown);
  // Connected after `sized` has set the starting texts, so "320" and "240" do not run the aspect
  // rule.
  connect(m_width, &QLineEdit::textChanged, this, &ImageManagerWindow::widthEdited);
  connect(m_height, &QLineEdit::textChanged, this, &ImageManagerWindow::heightEdited);

  m_increment = named(new QSlider(Qt::Horizontal), "TrackBar2", QStringLiteral("Spin Edit Increment"));
  // Runs 1…100 and starts at 10, the same as the spinners' starting step. incrementChanged copies
  // each new value to both spinners.
  m_increment->setRange(1, 100);
  m_increment->setValue(10);
  connect(m_increment, &QSlider::valueChanged, this, &ImageManagerWindow::incrementChanged);
  grid->addWidget(caption(QStringLiteral("Increment"), m_increment), 2, 0);
  grid->addWidget(m_increment, 2, 1);
  m_resize = named(new QCheckBox(QStringLiteral("Resize")), "cbResizeOutput", QStringLiteral("Resize destination files"));
  m_resize->setChecked(true);
  m_aspect = named(new QCheckBox(QStringLiteral("Aspect ratio")), "cbAspectRatio", QStringLiteral("Maintain aspect ratio"));
  m_aspect->setChecked(true);
  grid->addWidget(m_resize, 3, 0, 1, 2);
  grid->addWidget(m_aspect, 4, 0, 1, 2);
  grid->setRowStretch(5, 1);
  return group;
}

QWidget* ImageManagerWindow::buildFilterGroup()
{
  auto* group = named(new QGroupBox(QStringLiteral("Filter")), "GroupBox6", QStringLiteral("Destination filter"));
  auto* box = new QVBoxLayout(group);
  m_dither = named(new QCheckBox(QStringLiteral("Dither")), "cbDither", QStringLiteral("Dithering"));
  m_quantize = named(new QCheckBox(QStringLiteral("&Quantize")), "cbQuantize", QStringLiteral("Dithering"));
  m_filter = comboBox("cmbFilter",
                      {QStringLiteral("None"), QStringLiteral("Triangle"), QStringLiteral("Hermite"),
                       QStringLiteral("Bell"), QStringLiteral("Spline"), QStringLiteral("Lanczos3"),
                       QStringLiteral("Mitchell"), QStringLiteral("Nearest"), QStringLiteral("Linear"),
                       QStringLiteral("FastLinear"), QStringLiteral("Bilinear"), QStringLiteral("Bicubic")},
                      0);
  // Twelve visible rows show every filter without scrolling. outputOptions casts the index to
  // imaging::ResampleFilter.
  m_filter->setMaxVisibleItems(12);
  box->addWidget(m_dither);
  box->addWidget(m_quantize);
  box->addWidget(m_filter);
  box->addStretch(1);
  return group;
}

QWidget* ImageManagerWindow::buildBrowser()
{
  m_folders = new QFileSystemModel(this);
  // The tree model lists folders and drives only, leaving out "." and "..". The empty root path
  // makes it start from the file system's top level.
  m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  m_folders->setRootPath(QString());
  m_tree = named(new QTreeView, "JamShellTree1");
  m_tree->setModel(m_folders);
  // Keeps only the name column; size, type and date are hidden.
  for (int c = 1; c < m_folders->columnCount(); ++c)
    m_tree->hideColumn(c);
  m_tree->setHeaderHidden(true);
  // Each time a folder's children finish loading, revealInTree tries again. The list's folder has
  // no index in this model until all its ancestors have loaded.
  connect(m_folders, &QFileSystemModel::directoryLoaded, this, [this] { revealInTree(); });
  // Runs on moves in the tree. revealInTree blocks these signals when it moves the current item
  // itself, so it does not come back through here.
  connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
    if (!index.isValid())
      return;
    goToFolder(m_folders->filePath(index));
    folderChanged();
  });

  // A second model, for files only. Its root follows goToFolder, on its own, apart from the tree's
  // model.
  m_files = new QFileSystemModel(this);
  m_files->setFilter(QDir::Files | QDir::NoDotAndDotDot);
  QStringList patterns;
  for (const char* p : kFileFilter)
    patterns << QLatin1String(p);
  m_files->setNameFilters(patterns);
  // Hides files that do not match, instead of showing them greyed out.
  m_files->setNameFilterDisables(false);
  m_list = named(new QTreeView, "JamShellList1");
  m_list->setModel(m_files);
  m_list->setRootIsDecorated(false);
  m_list->setItemsExpandable(false);
  // Several files can be selected, for "Convert Selected"; exactly one selected file is loaded and
  // shown.
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_list->setSortingEnabled(true);
  // Sorts by name, ascending. convertSelected sorts again before reading the selection, so rows
  // that arrive late are in place too.
  m_list->sortByColumn(0, Qt::AscendingOrder);
  m_list->setColumnWidth(0, 150);
  // `directoryLoaded` fires for any folder the model reads. QDir equality checks that this is the
  // list's own folder before marking it loaded.
  connect(m_files, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
    if (QDir(path) != QDir(m_listPath))
      return;
    m_listLoaded = true;
    folderChanged();
  });
  // Rows added or removed change listCount, which decides whether the operations group is enabled.
  connect(m_files, &QAbstractItemModel::rowsInserted, this, &ImageManagerWindow::folderChanged);
  connect(m_files, &QAbstractItemModel::rowsRemoved, this, &ImageManagerWindow::folderChanged);
  connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &ImageManagerWindow::selectionChanged);
  // Returns only the tree; buildLayout adds `m_list` to the splitter itself.
  return m_tree;
}

} // namespace qv::imagetools
