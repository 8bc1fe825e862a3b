// The PDF wizard window. Widgets; the PDF work is pdfkit's.
#include "pdftools/pdf_wizard.h"

#include "pdftools/password_dialog.h"
#include "pdftools/pdf_operations.h"
#include "platform/pdfkit/page_range.h"
#include "platform/pdfkit/stamp_overlay.h"

#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace qv::pdftools {

namespace {

const QString kPdfFilter = QStringLiteral("Acrobat PDF Files (*.pdf)");
const QString kRangeHint = QStringLiteral("Enter page numbers and/or page ranges separated by commas. For example, 1,3,5-12");
// The sizes offered for scalable fonts and for families that report no fixed sizes.
const QStringList kFontSizes{QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("12"),
                             QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"), QStringLiteral("20"),
                             QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"), QStringLiteral("28"),
                             QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")};

// Returns the widget it was given, so a widget can be created, named and stored in one expression
// and later found by its objectName.
template <typename W>
W* named(W* widget, const char* name)
{
  widget->setObjectName(QLatin1String(name));
  return widget;
}

bool fileExists(const QString& path)
{
  // False for an empty path and for a folder.
  return !path.isEmpty() && QFileInfo(path).isFile();
}

int wholeNumberOr(const QString& text, int fallback)
{
  bool ok = false;
  // Blanks around the number are ignored: " 12 " gives 12, while "12.5", "" or "abc" give the
  // fallback.
  const int value = text.trimmed().toInt(&ok);
  return ok ? value : fallback;
}

void setButtonColor(QPushButton* button, const QColor& color)
{
  // The colour lives in a dynamic property that buttonColor reads back; the style sheet only
  // paints it. A button whose colour was never set yields an invalid QColor.
  button->setProperty("color", color);
  button->setStyleSheet(QStringLiteral("background-color: %1").arg(color.name()));
}

QColor buttonColor(const QPushButton* button)
{
  return button->property("color").value<QColor>();
}

QPushButton* colorButton(QWidget* parent, const char* name)
{
  auto* button = named(new QPushButton(parent), name);
  QObject::connect(button, &QPushButton::clicked, button, [button] {
    // The dialog starts from the current colour; Cancel returns an invalid colour, which leaves
    // the button unchanged.
    const QColor chosen = QColorDialog::getColor(buttonColor(button), button->window());
    if (chosen.isValid())
      setButtonColor(button, chosen);
  });
  return button;
}

// An edit that is usable (white) only while its radio button is chosen.
void enableBeside(QLineEdit* edit, bool enabled)
{
  edit->setEnabled(enabled);
  QPalette palette = edit->palette();
  // The disabled field gets the inactive WindowText colour as its background, so it reads as
  // unusable.
  palette.setColor(QPalette::Base, enabled ? QColor(Qt::white) : QApplication::palette().color(QPalette::Inactive, QPalette::WindowText));
  edit->setPalette(palette);
}

QGroupBox* group(const QString& title, QWidget* parent)
{
  return new QGroupBox(title, parent);
}

} // namespace

PdfWizard::PdfWizard(PasswordDialog* prompt, QWidget* parent) : QDialog(parent), m_prompt(prompt)
{
  setObjectName(QStringLiteral("frmWizard"));
  setWindowTitle(QStringLiteral("PDF Wizard"));
  resize(604, 471);
  m_services.chooseOpenFile = [](QWidget* p) {
    return QFileDialog::getOpenFileName(p, QStringLiteral("Select PDF File"), QString(), kPdfFilter);
  };
  m_services.chooseSaveFile = [](QWidget* p) {
    QFileDialog dialog(p, QString(), QString(), kPdfFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };
  // The given prompt is reused when there is one, else a local dialog lives for this one question;
  // the password is written only when the dialog was accepted.
  m_services.askPassword = [this](QWidget* p, QString* password) {
    PasswordDialog own(p);
    PasswordDialog* dialog = m_prompt ? m_prompt : &own;
    if (dialog->exec() != QDialog::Accepted)
      return false;
    *password = dialog->password();
    return true;
  };
  m_services.showError = [](QWidget* p, const QString& text) { QMessageBox::critical(p, QStringLiteral("Error"), text); };

  const auto statusShown = [this](const QString& message) {
    m_status->setText(message);
    // Called from inside long document operations, so pending paints and input are handled between
    // status messages.
    QCoreApplication::processEvents(); // long operations keep the window alive
  };
  // Both documents route password questions to answerPassword, which remembers the answer per
  // document.
  m_doc1.setPasswordHandler([this](const QString&, pdfkit::PasswordAsker asker, QString* password) {
    return answerPassword(&m_doc1, asker, password);
  });
  m_doc2.setPasswordHandler([this](const QString&, pdfkit::PasswordAsker asker, QString* password) {
    return answerPassword(&m_doc2, asker, password);
  });
  for (pdfkit::PdfDocument* doc : {&m_doc1, &m_doc2}) {
    doc->setStatusHandler(statusShown);
    doc->setProgressHandler([this](int percent) { showProgress(percent); });
  }

  auto* layout = new QVBoxLayout(this);
  m_pages = named(new QStackedWidget(this), "PageControl1");
  // m_pageOfStep maps each step to its widget, so showStep does not depend on the order in which
  // the pages were added.
  const std::pair<int, QWidget*> pages[] = {
      {StepStart, buildStart()},     {StepSelect, buildSelect()}, {StepMerge, buildMerge()},
      {StepInsert, buildInsert()},   {StepExtract, buildExtract()}, {StepStamp, buildStamp()},
      {StepDelete, buildDelete()},   {StepSaveAs, buildSaveAs()},  {StepFinished, buildFinished()}};
  for (const auto& [step, page] : pages) {
    m_pages->addWidget(page);
    m_pageOfStep.insert(step, page);
  }
  layout->addWidget(m_pages, 1);

  auto* statusRow = new QHBoxLayout;
  statusRow->addWidget(named(new QLabel(QStringLiteral("Status: "), this), "stStatus"));
  m_status = named(new QLabel(this), "lblStatus");
  statusRow->addWidget(m_status, 1);
  m_progress = named(new QProgressBar(this), "gaugeProgress");
  m_progress->setRange(0, 100);
  // Hidden until showProgress receives a value from 1 to 99.
  m_progress->hide();
  statusRow->addWidget(m_progress);
  layout->addLayout(statusRow);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  m_backButton = named(new QPushButton(QStringLiteral("Back"), this), "btnBack");
  m_nextButton = named(new QPushButton(QStringLiteral("Next"), this), "btnNext");
  m_exitButton = named(new QPushButton(QStringLiteral("Exit"), this), "btnExit");
  m_backButton->hide();
  for (QPushButton* b : {m_backButton, m_nextButton, m_exitButton}) {
    // With autoDefault off, Enter goes to the page's own default button (Select, Save As) rather
    // than to Back or Next.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  connect(m_backButton, &QPushButton::clicked, this, &PdfWizard::back);
  connect(m_nextButton, &QPushButton::clicked, this, &PdfWizard::next);
  connect(m_exitButton, &QPushButton::clicked, this, &PdfWizard::exitWizard);
  layout->addLayout(buttons);
}

PdfWizard::~PdfWizard() = default;

QWidget* PdfWizard::buildStart()
{
  auto* page = named(new QWidget, "TabStart");
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel(QStringLiteral("PDF Wizard"), page));
  auto* box = named(group(QStringLiteral(" Select Operation "), page), "PDFOptionGroup");
  auto* boxLayout = new QVBoxLayout(box);
  m_operationGroup = new QButtonGroup(this);
  const QStringList items{QStringLiteral("Merge PDF Files"), QStringLiteral("Insert/Append Pages"),
                          QStringLiteral("Extract Pages"), QStringLiteral("Stamp PDF File"),
                          QStringLiteral("Delete Pages")};
  for (int i = 0; i < items.size(); ++i) {
    auto* radio = new QRadioButton(items.at(i), box);
    // Ids 0 to 4 become the operation through chooseOperation's +1, so the order of these items
    // must follow the operation values, Merge first.
    m_operationGroup->addButton(radio, i);
    boxLayout->addWidget(radio);
  }
  m_operationGroup->button(0)->setChecked(true);
  // idClicked fires only for user clicks, not for setChecked, which is why showEvent sets
  // m_operation itself.
  connect(m_operationGroup, &QButtonGroup::idClicked, this, &PdfWizard::chooseOperation);
  layout->addWidget(box);
  layout->addStretch();
  return page;
}

QWidget* PdfWizard::buildSelect()
{
  auto* page = named(new QWidget, "TabSelect");
  auto* layout = new QVBoxLayout(page);
  auto* box = group(QStringLiteral(" Select Source Document "), page);
  auto* row = new QHBoxLayout(box);
  m_sourceEdit = named(new QLineEdit(box), "Edit1");
  auto* select = named(new QPushButton(QStringLiteral("Select"), box), "BitBtn1");
  select->setDefault(true);
  row->addWidget(m_sourceEdit, 1);
  row->addWidget(select);
  connect(select, &QPushButton::clicked, this, &PdfWizard::selectSource);
  connect(m_sourceEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
    // The suffix test is case-insensitive and only needs "PDF" somewhere in it: "a.PDF" and
    // "a.pdfx" both pass when the file exists.
    setNextVisible(QFileInfo(text).suffix().toUpper().contains(QLatin1String("PDF")) && fileExists(text));
  });
  layout->addWidget(box);
  layout->addStretch();
  return page;
}

QWidget* PdfWizard::buildMerge()
{
  auto* page = named(new QWidget, "TabMerge");
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel(QStringLiteral("Merge Files"), page));
  m_files = named(new QTableWidget(0, 2, page), "lstFiles");
  m_files->setHorizontalHeaderLabels({QStringLiteral("Doc #"), QStringLiteral("File")});
  m_files->setColumnWidth(0, 51);
  m_files->setColumnWidth(1, 469);
  m_files->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_files->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_files->verticalHeader()->hide();
  // cellClicked gives a 0-based row; the wizard keeps rows 1-based.
  connect(m_files, &QTableWidget::cellClicked, this, [this](int row, int) { selectFileRow(row + 1); });
  layout->addWidget(m_files, 1);
  auto* buttons = new QHBoxLayout;
  auto* add = named(new QPushButton(QStringLiteral("Add File"), page), "btnAddFiles");
  m_removeFiles = named(new QPushButton(QStringLiteral("Delete File"), page), "btnRemoveFiles");
  m_moveUp = named(new QToolButton(page), "btnMoveUp");
  m_moveDown = named(new QToolButton(page), "btnMoveDown");
  m_moveUp->setArrowType(Qt::UpArrow);
  m_moveUp->setToolTip(QStringLiteral("Move Up"));
  m_moveDown->setArrowType(Qt::DownArrow);
  m_moveDown->setToolTip(QStringLiteral("Move Down"));
  // These stay disabled until a row has been clicked.
  for (QWidget* w : std::initializer_list<QWidget*>{m_removeFiles, m_moveUp, m_moveDown})
    w->setEnabled(false);
  connect(add, &QPushButton::clicked, this, &PdfWizard::addFile);
  connect(m_removeFiles, &QPushButton::clicked, this, &PdfWizard::removeFile);
  connect(m_moveUp, &QToolButton::clicked, this, &PdfWizard::moveFileUp);
  connect(m_moveDown, &QToolButton::clicked, this, &PdfWizard::moveFileDown);
  buttons->addWidget(add);
  buttons->addWidget(m_removeFiles);
  buttons->addWidget(m_moveUp);
  buttons->addWidget(m_moveDown);
  buttons->addStretch();
  layout->addLayout(buttons);
  return page;
}

QWidget* PdfWizard::buildInsert()
{
  auto* page = named(new QWidget, "TabInsert");
  auto* layout = new QVBoxLayout(page);

  auto* rangeBox = group(QStringLiteral(" Page range to append or insert "), page);
  auto* rangeLayout = new QGridLayout(rangeBox);
  m_allPages = named(new QRadioButton(QStringLiteral("All Pages"), rangeBox), "rbAllPages");
  m_somePages = named(new QRadioButton(QStringLiteral("Pages:"), rangeBox), "rbPages");
  m_pagesEdit = named(new QLineEdit(rangeBox), "edtPages");
  m_allPages->setChecked(true);
  rangeLayout->addWidget(m_allPages, 0, 0);
  rangeLayout->addWidget(m_somePages, 1, 0);
  rangeLayout->addWidget(m_pagesEdit, 1, 1);
  rangeLayout->addWidget(new QLabel(kRangeHint, rangeBox), 2, 0, 1, 2);
  layout->addWidget(rangeBox);

  auto* fromBox = group(QStringLiteral(" Select document to append or insert pages from "), page);
  auto* fromLayout = new QHBoxLayout(fromBox);
  m_insertFromEdit = named(new QLineEdit(fromBox), "edtInsertFrom");
  auto* select = named(new QPushButton(QStringLiteral("Select"), fromBox), "btnInsertFrom");
  select->setToolTip(QStringLiteral("Select a PDF file"));
  fromLayout->addWidget(m_insertFromEdit, 1);
  fromLayout->addWidget(select);
  layout->addWidget(fromBox);

  auto* whereBox = group(QStringLiteral(" Select Operation "), page);
  auto* whereLayout = new QGridLayout(whereBox);
  m_append = named(new QRadioButton(QStringLiteral("Append to end of source document"), whereBox), "rbAppend");
  m_insertAfter = named(new QRadioButton(QStringLiteral("Insert after page: "), whereBox), "rbInsert");
  m_insertAfterEdit = named(new QLineEdit(whereBox), "edtInsertAfter");
  m_append->setChecked(true);
  whereLayout->addWidget(m_append, 0, 0);
  whereLayout->addWidget(m_insertAfter, 1, 0);
  whereLayout->addWidget(m_insertAfterEdit, 1, 1);
  whereLayout->addWidget(new QLabel(QStringLiteral("Enter page number after which the selected pages should be inserted."), whereBox), 2, 0, 1, 2);
  layout->addWidget(whereBox);
  layout->addStretch();

  for (QRadioButton* r : {m_allPages, m_somePages, m_append, m_insertAfter})
    connect(r, &QRadioButton::toggled, this, &PdfWizard::updateRangeEdits);
  // Called once so the edits' state matches the default radio choices before any toggle.
  updateRangeEdits();
  connect(select, &QPushButton::clicked, this, &PdfWizard::selectInsertFile);
  // Next depends only on the file here; the page range is not checked.
  connect(m_insertFromEdit, &QLineEdit::textChanged, this, [this](const QString& t) { setNextVisible(fileExists(t)); });
  return page;
}

QWidget* PdfWizard::buildExtract()
{
  auto* page = named(new QWidget, "TabExtract");
  auto* layout = new QVBoxLayout(page);
  auto* fromBox = group(QStringLiteral(" Select document to extract pages from "), page);
  auto* fromLayout = new QHBoxLayout(fromBox);
  m_extractFromEdit = named(new QLineEdit(fromBox), "edtExtractFrom");
  auto* select = named(new QPushButton(QStringLiteral("Select"), fromBox), "btnExtractFrom");
  fromLayout->addWidget(m_extractFromEdit, 1);
  fromLayout->addWidget(select);
  layout->addWidget(fromBox);
  auto* rangeBox = group(QStringLiteral(" Page range to extract "), page);
  auto* rangeLayout = new QVBoxLayout(rangeBox);
  m_extractRangeEdit = named(new QLineEdit(rangeBox), "edtExtractPageRange");
  rangeLayout->addWidget(m_extractRangeEdit);
  rangeLayout->addWidget(new QLabel(kRangeHint, rangeBox));
  m_totalPages = named(new QLabel(QStringLiteral("Total Pages: (0)"), rangeBox), "Label9");
  rangeLayout->addWidget(m_totalPages);
  layout->addWidget(rangeBox);
  layout->addStretch();
  connect(select, &QPushButton::clicked, this, &PdfWizard::selectExtractFile);
  const auto changed = [this] {
    setNextVisible(fileExists(m_extractFromEdit->text()) && !m_extractRangeEdit->text().isEmpty());
  };
  connect(m_extractFromEdit, &QLineEdit::textChanged, this, changed);
  connect(m_extractRangeEdit, &QLineEdit::textChanged, this, changed);
  return page;
}

QWidget* PdfWizard::buildStamp()
{
  auto* page = named(new QWidget, "TabStamp");
  auto* layout = new QVBoxLayout(page);
  auto* box = group(QStringLiteral("Stamp Properties "), page);
  auto* grid = new QGridLayout(box);
  int row = 0;
  // Each call fills the current row and then advances it.
  const auto addRow = [&](const QString& label, QWidget* field) {
    grid->addWidget(new QLabel(label, box), row, 0);
    grid->addWidget(field, row++, 1, 1, 4);
  };
  m_caption = named(new QLineEdit(QStringLiteral("Confidential"), box), "edtTextCaption");
  m_caption->setToolTip(QStringLiteral("The text to be inserted as watermark"));
  addRow(QStringLiteral("Caption:"), m_caption);
  m_angle = named(new QLineEdit(QStringLiteral("45"), box), "edtAngle");
  addRow(QStringLiteral("Angle:"), m_angle);
  // row - 1 because addRow has already advanced past the Angle row.
  grid->addWidget(new QLabel(QStringLiteral("°"), box), row - 1, 5);
  m_font = named(new QFontComboBox(box), "RVFontComboBox1");
  m_fontSize = named(new QComboBox(box), "RVFontSizeComboBox1");
  m_fontSize->setEditable(true);
  m_fontSize->addItems(kFontSizes);
  m_fontColor = colorButton(box, "cbFontColor");
  auto* fontRow = new QHBoxLayout;
  fontRow->addWidget(m_font, 1);
  fontRow->addWidget(m_fontSize);
  fontRow->addWidget(m_fontColor);
  grid->addWidget(new QLabel(QStringLiteral("Font:"), box), row, 0);
  grid->addLayout(fontRow, row++, 1, 1, 4);
  connect(m_font, &QFontComboBox::currentFontChanged, this, &PdfWizard::refillFontSizes);
  m_renderingMode = named(new QComboBox(box), "cbRenderingMode");
  m_renderingMode->addItems({QStringLiteral("Fill"), QStringLiteral("Stroke"), QStringLiteral("Fill and Stroke")});
  m_renderingMode->setCurrentIndex(1);
  addRow(QStringLiteral("Rendering Mode:"), m_renderingMode);
  m_strokeColor = colorButton(box, "cbStrokeColor");
  addRow(QStringLiteral("Stroke Color:"), m_strokeColor);
  m_units = named(new QComboBox(box), "cbMarkingUnits");
  // applyStamp casts the current index straight to pdfkit::MeasurementUnit, so this order must
  // follow that enum.
  m_units->addItems({QStringLiteral("Pixels"), QStringLiteral("Points"), QStringLiteral("Inches"), QStringLiteral("MM"),
                     QStringLiteral("Twips")});
  m_units->setToolTip(QStringLiteral("Measurement unit in which position is specified."));
  addRow(QStringLiteral("Unit:"), m_units);

  // Ids 0 to 3 are cast straight to the placement enums; id 3 is the custom position and is the
  // only one that enables the number field.
  const auto placementRow = [&](QButtonGroup*& buttons, const std::array<const char*, 4>& names,
                                const QStringList& captions, QLineEdit*& edit, const char* editName) {
    buttons = new QButtonGroup(this);
    auto* line = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
      auto* b = named(new QToolButton(box), names[size_t(i)]);
      b->setText(captions.at(i));
      b->setCheckable(true);
      buttons->addButton(b, i);
      line->addWidget(b);
    }
    // Center and Middle are checked at the start.
    buttons->button(1)->setChecked(true);
    edit = named(new QLineEdit(QStringLiteral("0"), box), editName);
    edit->setEnabled(false);
    line->addWidget(edit);
    grid->addLayout(line, row++, 1, 1, 4);
    connect(buttons, &QButtonGroup::idClicked, this, &PdfWizard::updateCustomEdits);
  };
  grid->addWidget(new QLabel(QStringLiteral("Horizontal:"), box), row, 0);
  placementRow(m_horizontal, {"btnLeft", "btnCenter", "btnRight", "btnHCustom"},
               {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right"), QStringLiteral("X")}, m_x, "edtX");
  grid->addWidget(new QLabel(QStringLiteral("Vertical:"), box), row, 0);
  placementRow(m_vertical, {"btnTop", "btnMiddle", "btnBottom", "btnVCustom"},
               {QStringLiteral("Top"), QStringLiteral("Middle"), QStringLiteral("Bottom"), QStringLiteral("Y")}, m_y, "edtY");
  layout->addWidget(box);
  layout->addStretch();
  return page;
}

QWidget* PdfWizard::buildDelete()
{
  auto* page = named(new QWidget, "TabDelete");
  auto* layout = new QVBoxLayout(page);
  auto* box = group(QStringLiteral(" Page range to delete "), page);
  auto* boxLayout = new QVBoxLayout(box);
  m_deleteRange = named(new QLineEdit(box), "Edit2");
  boxLayout->addWidget(m_deleteRange);
  boxLayout->addWidget(new QLabel(kRangeHint, box));
  layout->addWidget(box);
  layout->addStretch();
  connect(m_deleteRange, &QLineEdit::textChanged, this, [this](const QString& t) { setNextVisible(!t.isEmpty()); });
  return page;
}

QWidget* PdfWizard::buildSaveAs()
{
  auto* page = named(new QWidget, "TabSaveAs");
  auto* layout = new QVBoxLayout(page);
  auto* box = group(QStringLiteral(" Save Document As "), page);
  auto* row = new QHBoxLayout(box);
  m_outputEdit = named(new QLineEdit(box), "edtOutputFile");
  auto* save = named(new QPushButton(QStringLiteral("Save As"), box), "btnSave");
  save->setDefault(true);
  row->addWidget(m_outputEdit, 1);
  row->addWidget(save);
  layout->addWidget(box);
  layout->addStretch();
  connect(save, &QPushButton::clicked, this, &PdfWizard::saveAs);
  connect(m_outputEdit, &QLineEdit::textChanged, this, [this](const QString& t) { setNextVisible(!t.isEmpty()); });
  return page;
}

QWidget* PdfWizard::buildFinished()
{
  auto* page = named(new QWidget, "TabFinished");
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel(QStringLiteral("Finished!"), page));
  layout->addStretch();
  return page;
}

// Every time the wizard is shown it returns to the start page with Merge and the default stamp
// font, size and colours; the edits and the file list keep their contents.
void PdfWizard::showEvent(QShowEvent* event)
{
  QDialog::showEvent(event);
  showStep(StepStart);
  m_operation = Merge;
  m_operationGroup->button(0)->setChecked(true);
  m_fontSize->setCurrentText(QStringLiteral("48"));
  m_font->setCurrentFont(QFont(QStringLiteral("Times New Roman")));
  setButtonColor(m_fontColor, Qt::black);
  setButtonColor(m_strokeColor, QColor(128, 0, 0));
  // Row 1 counts as selected before any click, so Delete File can remove the first row once it has
  // been enabled.
  m_selectedRow = 1;
  unsetCursor();
}

bool PdfWizard::isNextVisible() const
{
  // isHidden reflects an explicit hide even while the wizard itself is not shown, where isVisible
  // would always be false.
  return !m_nextButton->isHidden();
}

bool PdfWizard::isBackVisible() const
{
  return !m_backButton->isHidden();
}

void PdfWizard::setNextVisible(bool visible)
{
  m_nextButton->setVisible(visible);
}

void PdfWizard::showStep(int step)
{
  m_step = step;
  m_pages->setCurrentWidget(m_pageOfStep.value(step));
}

void PdfWizard::chooseOperation(int index)
{
  m_operation = index + 1;
}

void PdfWizard::next()
{
  // Each case picks the target page and may set Next; applyPageRule then runs for the new page and
  // may override that choice.
  int target = m_step;
  switch (m_step) {
  case StepStart:
    // Only the Select page keeps this value, because applyPageRule has no case for it; for Merge
    // and Extract it is replaced.
    setNextVisible(fileExists(m_operation == Merge || m_operation == Extract ? m_extractFromEdit->text()
                                                                             : m_sourceEdit->text()));
    target = m_operation == Merge ? StepMerge : m_operation == Extract ? StepExtract : StepSelect;
    break;
  case StepSelect:
    // Any operation other than InsertAppend and Stamp continues to the Delete page.
    target = m_operation == InsertAppend ? StepInsert : m_operation == Stamp ? StepStamp : StepDelete;
    break;
  case StepMerge:
    setNextVisible(fileCount() > 1);
    target = StepSaveAs;
    break;
  case StepInsert:
  case StepExtract:
  case StepDelete:
    setNextVisible(false);
    target = StepSaveAs;
    break;
  case StepStamp:
    // The stamp is applied to the document in memory before Save As; on failure the wizard stays
    // on the stamp page.
    if (!applyStamp())
      return;
    setNextVisible(true);
    target = StepSaveAs;
    break;
  case StepSaveAs:
    setNextVisible(false);
    // carryOut moves to the finished page itself and only when it succeeded, so the common page
    // change below is skipped.
    carryOut();
    return;
  default:
    return;
  }
  showStep(target);
  m_backButton->setVisible(m_step != StepStart);
  applyPageRule();
}

void PdfWizard::applyPageRule()
{
  switch (m_step) {
  case StepStart:
    // Back on the start page the remembered passwords are forgotten and both documents closed, so
    // the next operation starts without any loaded file.
    m_sourcePassword.clear();
    m_insertPassword.clear();
    m_status->clear();
    closeDocuments();
    setNextVisible(true);
    break;
  case StepMerge:
    setNextVisible(fileCount() > 1);
    break;
  case StepInsert:
    setNextVisible(fileExists(m_insertFromEdit->text()));
    break;
  case StepExtract:
    setNextVisible(fileExists(m_extractFromEdit->text()) && !m_extractRangeEdit->text().isEmpty());
    break;
  case StepStamp:
    setNextVisible(true);
    break;
  case StepDelete:
    setNextVisible(!m_deleteRange->text().isEmpty());
    break;
  case StepSaveAs:
    setNextVisible(!m_outputEdit->text().isEmpty());
    break;
  case StepFinished:
    // On the finished page Back is relabelled and shown as Restart; back undoes the label.
    m_backButton->setText(QStringLiteral("Restart"));
    m_backButton->show();
    break;
  default:
    break;
  }
}

void PdfWizard::back()
{
  if (m_step == StepFinished) {
    showStep(StepStart);
    m_backButton->hide();
    m_backButton->setText(QStringLiteral("Back"));
    setNextVisible(true);
    applyPageRule();
    return;
  }
  switch (m_step) {
  case StepSelect:
  case StepMerge:
  case StepExtract:
    showStep(StepStart);
    m_backButton->hide();
    setNextVisible(true);
    break;
  case StepInsert:
  case StepStamp:
  case StepDelete:
    showStep(StepSelect);
    // Coming back here, Next needs only an existing file; the suffix test of the edit's handler is
    // not repeated.
    setNextVisible(fileExists(m_sourceEdit->text()));
    break;
  case StepSaveAs:
    switch (m_operation) {
    case Merge:
      showStep(StepMerge);
      setNextVisible(fileCount() > 1);
      break;
    case InsertAppend:
      showStep(StepInsert);
      setNextVisible(fileExists(m_insertFromEdit->text()));
      break;
    case Extract:
      showStep(StepExtract);
      setNextVisible(fileExists(m_extractFromEdit->text()) && !m_extractRangeEdit->text().isEmpty());
      break;
    default:
      // Stamp and Delete both come back with Next shown, without checking the page's fields.
      showStep(m_operation == Stamp ? StepStamp : StepDelete);
      setNextVisible(true);
      break;
    }
    break;
  default:
    break;
  }
}

void PdfWizard::exitWizard()
{
  closeDocuments();
  reject();
}

void PdfWizard::closeDocuments()
{
  m_doc1.close();
  m_doc2.close();
}

void PdfWizard::selectSource()
{
  // Cleared before the file dialog, so even a cancelled choice forgets the previous source
  // password.
  m_sourcePassword.clear();
  const QString file = m_services.chooseOpenFile(this);
  if (file.isEmpty())
    return;
  m_sourceEdit->setText(file);
  setNextVisible(true);
}

int PdfWizard::fileCount() const
{
  return m_files->rowCount();
}

void PdfWizard::renumberFiles()
{
  // Column 0 is rewritten with 1-based numbers for every row; setItem replaces and deletes the old
  // numbering item.
  for (int r = 0; r < m_files->rowCount(); ++r)
    m_files->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
}

void PdfWizard::addFile()
{
  // Renumbering and the Next rule run even when the choice was cancelled; Next needs at least two
  // files to merge.
  const QString file = m_services.chooseOpenFile(this);
  if (!file.isEmpty()) {
    const int row = m_files->rowCount();
    m_files->insertRow(row);
    m_files->setItem(row, 1, new QTableWidgetItem(file));
  }
  renumberFiles();
  setNextVisible(fileCount() > 1);
}

void PdfWizard::selectFileRow(int row)
{
  m_selectedRow = row;
  m_removeFiles->setEnabled(fileCount() > 0);
  // Example with three rows: row 1 allows only Down, row 3 only Up, row 2 both.
  m_moveUp->setEnabled(row > 1);
  m_moveDown->setEnabled(row < fileCount());
}

void PdfWizard::removeFile()
{
  if (m_selectedRow >= 1 && m_selectedRow <= fileCount()) {
    m_files->removeRow(m_selectedRow - 1);
    renumberFiles();
    // The selection moves to the row above; removing row 1 leaves 0, which both move functions
    // reject. The move buttons keep their enabled state.
    --m_selectedRow;
  }
  setNextVisible(fileCount() > 1);
  m_removeFiles->setEnabled(fileCount() > 0);
}

void PdfWizard::moveFileUp()
{
  if (m_selectedRow <= 1 || m_selectedRow > fileCount())
    return;
  // Only the file-name items swap; the numbers are rebuilt afterwards. m_selectedRow is not
  // changed, so after moving row 3 up the file is in row 2 while the selection still says 3.
  QTableWidgetItem* above = m_files->takeItem(m_selectedRow - 2, 1);
  QTableWidgetItem* here = m_files->takeItem(m_selectedRow - 1, 1);
  m_files->setItem(m_selectedRow - 2, 1, here);
  m_files->setItem(m_selectedRow - 1, 1, above);
  renumberFiles();
}

void PdfWizard::moveFileDown()
{
  if (m_selectedRow < 1 || m_selectedRow >= fileCount())
    return;
  QTableWidgetItem* here = m_files->takeItem(m_selectedRow - 1, 1);
  QTableWidgetItem* below = m_files->takeItem(m_selectedRow, 1);
  m_files->setItem(m_selectedRow - 1, 1, below);
  m_files->setItem(m_selectedRow, 1, here);
  renumberFiles();
}

void PdfWizard::selectInsertFile()
{
  m_insertPassword.clear();
  const QString file = m_services.chooseOpenFile(this);
  if (file.isEmpty())
    return;
  m_insertFromEdit->setText(file);
  setNextVisible(true);
  // m_doc2 is loaded only to fill the range with "1-N" and is closed again; a password typed here
  // is kept in m_insertPassword for carryOut. A failed load leaves the range text as it was.
  if (m_doc2.load(file))
    m_pagesEdit->setText(QStringLiteral("1-") + QString::number(m_doc2.pageCount()));
  m_doc2.close();
}

void PdfWizard::selectExtractFile()
{
  const QString file = m_services.chooseOpenFile(this);
  if (file.isEmpty())
    return;
  m_extractFromEdit->setText(file);
  setNextVisible(!m_extractRangeEdit->text().isEmpty());
  // m_doc1 stays loaded, and carryOut's Extract case works on this document.
  m_doc1.load(file);
  m_totalPages->setText(QStringLiteral("Total Pages: (%1)").arg(m_doc1.pageCount()));
}

void PdfWizard::saveAs()
{
  const QString file = m_services.chooseSaveFile(this);
  if (file.isEmpty())
    return;
  const QFileInfo info(file);
  // The last suffix is replaced by ".pdf": "/d/out.txt" gives "/d/out.pdf", "/d/a.b.pdf" stays
  // "/d/a.b.pdf".
  m_outputEdit->setText(info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".pdf"));
  setNextVisible(true);
}

void PdfWizard::updateRangeEdits()
{
  enableBeside(m_pagesEdit, m_somePages->isChecked());
  enableBeside(m_insertAfterEdit, m_insertAfter->isChecked());
}

void PdfWizard::updateCustomEdits()
{
  // Id 3 is the custom button of each row.
  m_x->setEnabled(m_horizontal->checkedId() == 3);
  m_y->setEnabled(m_vertical->checkedId() == 3);
}

void PdfWizard::refillFontSizes()
{
  // The chosen text is put back after the refill, so a typed size survives even when it is not in
  // the new list.
  const QString current = m_fontSize->currentText();
  const QList<int> sizes = QFontDatabase::pointSizes(m_font->currentFont().family());
  m_fontSize->clear();
  // Scalable families, and families that report no sizes, get the standard list; others get only
  // their own point sizes.
  if (QFontDatabase::isSmoothlyScalable(m_font->currentFont().family()) || sizes.isEmpty()) {
    m_fontSize->addItems(kFontSizes);
  } else {
    for (int s : sizes)
      m_fontSize->addItem(QString::number(s));
  }
  m_fontSize->setCurrentText(current);
}

bool PdfWizard::applyStamp()
{
  m_doc1.load(m_sourceEdit->text());
  pdfkit::TextStamp stamp;
  stamp.text = m_caption->text();
  // Unreadable fields fall back to angle 45, size 48 and position 1.
  stamp.angle = wholeNumberOr(m_angle->text(), 45);
  stamp.fontName = m_font->currentFont().family();
  stamp.fontSize = wholeNumberOr(m_fontSize->currentText(), 48);
  stamp.color = buttonColor(m_fontColor);
  // The combo and button-group indexes are cast straight to the pdfkit enums, so their item order
  // is what selects the value.
  stamp.mode = pdfkit::RenderingMode(m_renderingMode->currentIndex());
  stamp.strokeColor = buttonColor(m_strokeColor);
  stamp.unit = pdfkit::MeasurementUnit(m_units->currentIndex());
  stamp.horizontal = pdfkit::HorizontalPlacement(m_horizontal->checkedId());
  stamp.vertical = pdfkit::VerticalPlacement(m_vertical->checkedId());
  stamp.x = wholeNumberOr(m_x->text(), 1);
  stamp.y = wholeNumberOr(m_y->text(), 1);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = m_doc1.stamp(stamp, pdfkit::drawStampOverlay(stamp));
  // The cursor is restored before any error dialog appears.
  QApplication::restoreOverrideCursor();
  if (!ok)
    showError(m_doc1.errorString());
  return ok;
}

void PdfWizard::carryOut()
{
  // All five operations work on m_doc1 and m_doc2 in place; Stamp saves the document that
  // applyStamp already stamped.
  const QString output = m_outputEdit->text();
  // Only Merge, InsertAppend and Extract change ok; Stamp reports its own error and Delete passes
  // failures over, so both reach the finished page.
  bool ok = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  switch (m_operation) {
  case Merge: {
    QStringList files;
    for (int r = 0; r < fileCount(); ++r)
      files << m_files->item(r, 1)->text();
    ok = m_doc1.merge(files);
    if (ok) {
      m_doc1.setTitle(mergedTitle());
      m_doc1.setCreator(creatorName());
      ok = m_doc1.save(output);
    }
    break;
  }
  case InsertAppend: {
    const QString from = m_insertFromEdit->text();
    m_doc2.load(from);
    // The whole insert document is the default range, counted from the file just loaded.
    QString range = pdfkit::wholeDocumentRange(m_doc2.pageCount());
    m_doc2.close();
    m_doc1.load(m_sourceEdit->text());
    // Append inserts after the source's last page; otherwise the typed number is used, with 1 when
    // it is not a number ("abc" inserts after page 1).
    const int after = m_append->isChecked() ? m_doc1.pageCount() : wholeNumberOr(m_insertAfterEdit->text(), 1);
    if (m_somePages->isChecked())
      range = m_pagesEdit->text();
    ok = m_doc1.insertPages(from, range, after);
    if (ok) {
      m_doc1.setTitle(alteredTitle());
      m_doc1.setCreator(creatorName());
      ok = m_doc1.save(output);
    }
    break;
  }
  case Extract:
    m_doc1.setTitle(alteredTitle());
    m_doc1.setCreator(creatorName());
    ok = m_doc1.extractPages(m_extractRangeEdit->text(), output);
    break;
  case Stamp:
    m_doc1.setTitle(stampedTitle());
    m_doc1.setCreator(creatorName());
    if (!m_doc1.save(output))
      showError(QStringLiteral("Output error"));
    break;
  case Delete:
    // Every failure here is passed over: the finished page follows whatever happened.
    if (m_doc1.load(m_sourceEdit->text()) && m_doc1.deletePages(m_deleteRange->text())) {
      m_doc1.setTitle(alteredTitle());
      m_doc1.setCreator(creatorName());
      m_doc1.save(output);
    }
    break;
  }
  QApplication::restoreOverrideCursor();
  // The error text is always taken from m_doc1, and the wizard stays on Save As with Next hidden.
  if (!ok) {
    showError(m_doc1.errorString());
    return;
  }
  showStep(StepFinished);
  m_backButton->setVisible(true);
  applyPageRule();
}

bool PdfWizard::answerPassword(pdfkit::PdfDocument* asking, pdfkit::PasswordAsker asker, QString* password)
{
  // Only Document requests are answered from memory; any other kind of request always asks the
  // user.
  const bool isDoc1 = asking == &m_doc1 && asker == pdfkit::PasswordAsker::Document;
  const bool isDoc2 = asking == &m_doc2 && asker == pdfkit::PasswordAsker::Document;
  if (!m_sourcePassword.isEmpty() && isDoc1) {
    *password = m_sourcePassword;
    return true;
  }
  if (!m_insertPassword.isEmpty() && isDoc2) {
    *password = m_insertPassword;
    return true;
  }
  QString typed;
  // A cancelled prompt returns false and remembers nothing.
  if (!m_services.askPassword(this, &typed))
    return false;
  *password = typed;
  (isDoc1 ? m_sourcePassword : m_insertPassword) = typed;
  return true;
}

void PdfWizard::showProgress(int percent)
{
  // 100 or more hides and resets the bar; values from 1 to 99 show it; 0 or less leaves it as it
  // is.
  if (percent >= 100) {
    m_progress->setValue(0);
    m_progress->hide();
    return;
  }
  if (percent > 0) {
    m_progress->show();
    m_progress->setValue(percent);
  }
}

void PdfWizard::showError(const QString& text)
{
  // Goes through the services, so the error display can be replaced without a message box.
  m_services.showError(this, text);
}

} // namespace qv::pdftools
