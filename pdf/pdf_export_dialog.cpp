// The Convert to PDF dialog: controls, showing, the handlers and Save.
#include "pdf/pdf_export_dialog.h"

#include "mail/mail_window.h"
#include "nativeformat/native_format.h"
#include "pdf/pdf_stored_choices.h"
#include "settings/language_table.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QUrl>
#include <QVBoxLayout>

namespace qv::pdf {

using namespace pdfwriter;

namespace {



// Listed in the same order as the items of the matching combo box. The handlers index them with
// selectedIndex.
const PageMode kPageModes[] = {PageMode::Normal, PageMode::Thumbnails, PageMode::FullScreen};
const PageLayout kPageLayouts[] = {PageLayout::SinglePage, PageLayout::Continuous, PageLayout::TwoColumn};
const FontEmbedding kEmbeddings[] = {FontEmbedding::WholeFont, FontEmbedding::WholeCharset, FontEmbedding::UsedGlyphs,
                                     FontEmbedding::NotEmbedded};

// The index of the item the box's text names; −1 when a typed text names none.
int selectedIndex(const QComboBox* box)
{
  // The match is exact and case-sensitive. A typed "normal" or "Normal " names no item and yields
  // −1.
  return box->findText(box->currentText(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
}

template <class W>
W* named(W* widget, const char* objectName)
{
  widget->setObjectName(QLatin1String(objectName));
  return widget;
}

// Editable, but NoInsert stops typed text from becoming a new item. A current index of −1 leaves
// nothing selected.
QComboBox* typedCombo(const char* objectName, const QStringList& items, int current)
{
  auto* box = named(new QComboBox, objectName);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->addItems(items);
  box->setCurrentIndex(current);
  return box;
}

QString spaced(const QString& text)
{
  return QLatin1Char(' ') + text + QLatin1Char(' ');
}

} // namespace

// Builds all controls before fixing the size. The constructor then selects the first paper,
// matching the choices' default paper index of 0.
PdfExportDialog::PdfExportDialog(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("frmPDF"));
  setWindowTitle(QStringLiteral("Quorvale Ember Pdf Creator"));
  buildControls();
  setFixedSize(656, 413);
  m_pageSize->setCurrentIndex(0); // FormCreate
}

PdfExportDialog::~PdfExportDialog() = default;

void PdfExportDialog::buildControls()
{
  // Page: size, orientation, margins.
  m_pageSize = named(new QComboBox, "cmbPageSize");
  for (const PdfPaper& paper : pdfPapers())
    m_pageSize->addItem(paper.name);
  auto* pageSizeLabel = new QLabel(QStringLiteral("Page &size:"));
  pageSizeLabel->setBuddy(m_pageSize);

  m_orientation = named(new QGroupBox(QStringLiteral("Page Orientation")), "rgPageOrientation");
  m_portrait = named(new QRadioButton(QStringLiteral("&Portrait")), "rbPortrait");
  m_landscape = named(new QRadioButton(QStringLiteral("L&andscape")), "rbLandscape");
  m_portrait->setChecked(true);
  auto* orientationLayout = new QHBoxLayout(m_orientation);
  orientationLayout->addWidget(m_portrait);
  orientationLayout->addWidget(m_landscape);

  m_marginsGroup = named(new QGroupBox(QStringLiteral("Margins, mm")), "gbMargins");
  auto* marginsLayout = new QGridLayout(m_marginsGroup);
  const char* marginNames[] = {"txtLeft", "txtTop", "txtRight", "txtBottom"};
  const char* marginCaptions[] = {"&Left:", "&Top:", "&Right:", "&Bottom:"};
  QLineEdit** marginEdits[] = {&m_left, &m_top, &m_right, &m_bottom};
  // Places the edits in a two-by-two grid, row i/2, with the label at column (i%2)*2 and the edit
  // beside it. Left and Top fill row 0; Right and Bottom fill row 1.
  for (int i = 0; i < 4; ++i) {
    *marginEdits[i] = named(new QLineEdit, marginNames[i]);
    m_marginLabels[i] = new QLabel(QLatin1String(marginCaptions[i]));
    m_marginLabels[i]->setBuddy(*marginEdits[i]);
    marginsLayout->addWidget(m_marginLabels[i], i / 2, (i % 2) * 2);
    marginsLayout->addWidget(*marginEdits[i], i / 2, (i % 2) * 2 + 1);
  }

  // Options: how a viewer opens the file.
  m_optionsGroup = named(new QGroupBox(QStringLiteral("Options")), "gbOptions");
  m_pageModeBox = typedCombo("PageModeBox", {QStringLiteral("Normal"), QStringLiteral("Thumbnails"),
                                             QStringLiteral("Full Screen")}, 0);
  m_pageLayoutBox = typedCombo("PageLayoutBox", {QStringLiteral("Single Page"), QStringLiteral("Continuous"),
                                                 QStringLiteral("Two Column")}, 1);
  m_pageModeLabel = new QLabel(QStringLiteral("Page Mode:"));
  auto* optionsLayout = new QGridLayout(m_optionsGroup);
  optionsLayout->addWidget(m_pageModeLabel, 0, 0);
  optionsLayout->addWidget(m_pageModeBox, 0, 1);
  optionsLayout->addWidget(new QLabel(QStringLiteral("Page Layout")), 1, 0);
  optionsLayout->addWidget(m_pageLayoutBox, 1, 1);

  m_viewingGroup = named(new QGroupBox(QStringLiteral("Viewing")), "gbViewing");
  m_hideToolBar = named(new QCheckBox(QStringLiteral("Hide Tool Bar")), "HideToolBar");
  m_hideMenuBar = named(new QCheckBox(QStringLiteral("Hide Menu Bar")), "HideMenuBar");
  m_fitInWindow = named(new QCheckBox(QStringLiteral("Fit In Window")), "FitInWindow");
  m_centerInWindow = named(new QCheckBox(QStringLiteral("Center In Window")), "CenterInWindow");
  auto* viewingLayout = new QGridLayout(m_viewingGroup);
  viewingLayout->addWidget(m_hideToolBar, 0, 0);
  viewingLayout->addWidget(m_hideMenuBar, 0, 1);
  viewingLayout->addWidget(m_fitInWindow, 1, 0);
  viewingLayout->addWidget(m_centerInWindow, 1, 1);

  // Protection.
  m_protectionGroup = named(new QGroupBox(QStringLiteral("Protection")), "gbProtection");
  m_enableProtection = named(new QCheckBox(QStringLiteral("Enable")), "EnableProtection");
  m_allowPrinting = named(new QCheckBox(QStringLiteral("Allow Printing")), "AllowPrinting");
  m_allowModify = named(new QCheckBox(QStringLiteral("Allow Modify Structure")), "AllowModifyStructure");
  m_allowCopy = named(new QCheckBox(QStringLiteral("Allow Copy Information")), "AllowCopy");
  m_allowAnnotations = named(new QCheckBox(QStringLiteral("Allow Changing Annotations")), "AllowAnnotations");
  m_userPassword = named(new QLineEdit, "Password");
  m_ownerPassword = named(new QLineEdit, "Opw");
  auto* protectionLayout = new QGridLayout(m_protectionGroup);
  protectionLayout->addWidget(m_enableProtection, 0, 0);
  int row = 1;
  // The permission boxes start checked but disabled. Only protectionToggled enables them, together
  // with the password edits.
  for (QCheckBox* allow : {m_allowPrinting, m_allowModify, m_allowCopy, m_allowAnnotations}) {
    allow->setChecked(true);
    allow->setEnabled(false);
    protectionLayout->addWidget(allow, row++, 0, 1, 2);
  }
  for (QLineEdit* password : {m_userPassword, m_ownerPassword}) {
    password->setEchoMode(QLineEdit::Password);
    password->setEnabled(false);
  }
  protectionLayout->addWidget(new QLabel(QStringLiteral("User Password")), row, 0);
  protectionLayout->addWidget(m_userPassword, row++, 1);
  protectionLayout->addWidget(new QLabel(QStringLiteral("Owner Password")), row, 0);
  protectionLayout->addWidget(m_ownerPassword, row, 1);

  // Version and fonts.
  auto* versionGroup = named(new QGroupBox(QStringLiteral("Pdf Version")), "gbVersion");
  // Passing −1 leaves no item selected while the text reads "v1.4".
  m_versionBox = typedCombo("VerInfo", {QStringLiteral("v1.3"), QStringLiteral("v1.4")}, -1);
  m_versionBox->setEditText(QStringLiteral("v1.4"));
  m_versionLabel = named(new QLabel(QStringLiteral("Acrobat 5+")), "VerLabel");
  auto* versionLayout = new QVBoxLayout(versionGroup);
  versionLayout->addWidget(m_versionBox);
  versionLayout->addWidget(m_versionLabel);

  auto* embeddingGroup = named(new QGroupBox(QStringLiteral("Font Embedding")), "gbFontEmbedding");
  m_embeddingBox = typedCombo("EmbeddingBox", {QStringLiteral("Full Font Set"), QStringLiteral("Full Charset"),
                                               QStringLiteral("Used Glyphs Only"), QStringLiteral("Not Embedded")}, 2);
  // The not-embedded mode writes Windows Western text only: say so where it is chosen.
  m_embeddingBox->setItemData(3, notEmbeddedLimitation(), Qt::ToolTipRole);
  // The tooltip sits on both the item and the box, so it shows while choosing from the list and
  // once the box is closed.
  m_embeddingBox->setToolTip(notEmbeddedLimitation());
  m_embeddingNote = named(new QLabel(QStringLiteral("True Type fonts embedding allows your PDF file to appear\r\n"
                                                    "the same way as in the editor.")),
                          "lblEmbedding");
  m_embeddingNote->setWordWrap(true);
  auto* embeddingLayout = new QVBoxLayout(embeddingGroup);
  embeddingLayout->addWidget(m_embeddingBox);
  embeddingLayout->addWidget(m_embeddingNote);

  // Document information.
  auto* infoGroup = named(new QGroupBox(QStringLiteral("Document Information")), "gbInfo");
  m_author = named(new QLineEdit, "Author");
  m_subject = named(new QLineEdit(QStringLiteral("<No Subject>")), "Subject");
  m_title = named(new QLineEdit, "Title");
  m_keywords = named(new QLineEdit, "KeyWords");
  m_authorLabel = new QLabel(QStringLiteral("Author:"));
  m_subjectLabel = new QLabel(QStringLiteral("Subject:"));
  m_titleLabel = new QLabel(QStringLiteral("Title:"));
  auto* infoLayout = new QGridLayout(infoGroup);
  infoLayout->addWidget(m_authorLabel, 0, 0);
  infoLayout->addWidget(m_author, 0, 1);
  infoLayout->addWidget(m_subjectLabel, 1, 0);
  infoLayout->addWidget(m_subject, 1, 1);
  infoLayout->addWidget(m_titleLabel, 2, 0);
  infoLayout->addWidget(m_title, 2, 1);
  infoLayout->addWidget(new QLabel(QStringLiteral("KeyWords:")), 3, 0);
  infoLayout->addWidget(m_keywords, 3, 1);

  m_autoLaunch = named(new QCheckBox(QStringLiteral("Launch Acrobat Reader after creation.")), "AutoLaunch");
  m_status = named(new QLabel(QStringLiteral("Ready")), "lblStatus");
  m_saveButton = named(new QPushButton(QStringLiteral("Save")), "btnSave");
  m_mailButton = named(new QPushButton(QStringLiteral("E-mail")), "btnMail");
  m_mailButton->hide(); // until a Save got past the margin checks

  auto* page = new QGroupBox(QStringLiteral("Page"));
  auto* pageLayout = new QGridLayout(page);
  pageLayout->addWidget(pageSizeLabel, 0, 0);
  pageLayout->addWidget(m_pageSize, 0, 1);
  pageLayout->addWidget(m_orientation, 1, 0, 1, 2);
  pageLayout->addWidget(m_marginsGroup, 2, 0, 1, 2);

  auto* columns = new QGridLayout;
  columns->addWidget(page, 0, 0);
  columns->addWidget(m_optionsGroup, 1, 0);
  columns->addWidget(m_viewingGroup, 2, 0);
  columns->addWidget(m_protectionGroup, 0, 1, 3, 1);
  columns->addWidget(versionGroup, 0, 2);
  columns->addWidget(embeddingGroup, 1, 2);
  columns->addWidget(infoGroup, 2, 2);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(m_autoLaunch);
  bottom->addWidget(m_status, 1);
  bottom->addWidget(m_mailButton);
  bottom->addWidget(m_saveButton);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(4);
  layout->addLayout(columns);
  layout->addLayout(bottom);

  connect(m_saveButton, &QPushButton::clicked, this, &PdfExportDialog::save);
  connect(m_mailButton, &QPushButton::clicked, this, &PdfExportDialog::mailPdf);
  // currentTextChanged also fires on typing, so each keystroke in an editable box runs its
  // handler, which ignores texts that name no item.
  connect(m_pageModeBox, &QComboBox::currentTextChanged, this, &PdfExportDialog::pageModeChanged);
  connect(m_pageLayoutBox, &QComboBox::currentTextChanged, this, &PdfExportDialog::pageLayoutChanged);
  connect(m_embeddingBox, &QComboBox::currentTextChanged, this, &PdfExportDialog::embeddingChanged);
  connect(m_versionBox, &QComboBox::currentTextChanged, this, &PdfExportDialog::versionChanged);
  // clicked fires only on user action, so setting the box from code does not re-enable the
  // controls.
  connect(m_enableProtection, &QCheckBox::clicked, this, &PdfExportDialog::protectionToggled);
}

void PdfExportDialog::setTitleText(const QString& title)
{
  m_title->setText(title);
}

void PdfExportDialog::setMargins(const PrintMargins& margins)
{
  m_left->setText(QString::number(margins.left));
  m_top->setText(QString::number(margins.top));
  m_right->setText(QString::number(margins.right));
  m_bottom->setText(QString::number(margins.bottom));
}

QString PdfExportDialog::status() const
{
  return m_status->text();
}

// Showing ---------------------------------------------------------------------------------------------------

void PdfExportDialog::showEvent(QShowEvent* event)
{
  QDialog::showEvent(event);
  // A spontaneous show, such as a restore by the window system, keeps the dialog's state. Only a
  // show requested by the program resets it.
  if (event->spontaneous())
    return;
  m_mailButton->hide();
  m_copy.reset();
  m_saveButton->setEnabled(true);
  setStatus(QString(), false);
  unsetCursor();
  // Retranslates before restoring, so the stored choices and their handlers apply to translated
  // controls.
  retranslate();
  m_author->setEnabled(true);
  restoreStoredChoices();
  copyDocument();
}

void PdfExportDialog::retranslate()
{
  // Every caption is looked up by its number in the shared table. The four margin labels use the
  // consecutive numbers 590 to 593.
  const LanguageTable& t = LanguageTable::shared();
  m_saveButton->setText(t.text(22));
  m_optionsGroup->setTitle(t.text(656));
  m_pageModeLabel->setText(t.text(657));
  m_orientation->setTitle(t.text(658));
  m_protectionGroup->setTitle(t.text(659));
  m_marginsGroup->setTitle(spaced(t.text(588)));
  m_viewingGroup->setTitle(spaced(t.text(11)));
  m_embeddingNote->setText(t.text(650));
  m_authorLabel->setText(t.text(652));
  m_subjectLabel->setText(t.text(653));
  m_titleLabel->setText(t.text(654));
  for (int i = 0; i < 4; ++i)
    m_marginLabels[i]->setText(t.text(590 + i));
}

void PdfExportDialog::restoreStoredChoices()
{
  const StoredPdfChoices stored = readStoredPdfChoices();
  // An absent index returns false, so its handler is not run. Signals are blocked while setting,
  // and the caller then runs the handler once itself. An out-of-range index becomes −1, which
  // clears the editable text. For the version box, versionChanged then shows "v1.4" again.
  const auto select = [](QComboBox* box, const std::optional<int>& index) {
    if (!index)
      return false;
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(*index >= 0 && *index < box->count() ? *index : -1);
    return true;
  };
  // The page size is range-checked and left as it was when out of range, unlike the combos, which
  // are cleared.
  if (stored.pageSize && *stored.pageSize >= 0 && *stored.pageSize < m_pageSize->count())
    m_pageSize->setCurrentIndex(*stored.pageSize);
  if (stored.orientation)
    (*stored.orientation == 1 ? m_landscape : m_portrait)->setChecked(true);
  if (select(m_pageModeBox, stored.pageMode))
    pageModeChanged();
  if (select(m_pageLayoutBox, stored.layout))
    pageLayoutChanged();
  if (select(m_versionBox, stored.version))
    versionChanged();
  if (select(m_embeddingBox, stored.embedding))
    embeddingChanged();
  if (stored.author)
    m_author->setText(*stored.author);
  if (stored.autoLaunch)
    m_autoLaunch->setChecked(*stored.autoLaunch);
}

// The dialog works on its own copy of the document, made through the native stream as a save and a load
// would make it.
void PdfExportDialog::copyDocument()
{
  // Without a document provider no copy is made. m_copy stays empty, since showEvent reset it, and
  // Save converts an empty document.
  if (!m_host.document)
    return;
  QByteArray bytes;
  try {
    const doc::Document source = m_host.document();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A save that returns false ends here without a message and without a copy.
    if (!rvf::SaveDocumentStream(source, buffer))
      return;
  } catch (...) {
    message(QStringLiteral("Failed to save to stream"), MessageKind::Plain);
    return;
  }
  doc::Document copy;
  rvf::ReadResult read;
  try {
    read = rvf::LoadDocumentStream(copy, QByteArrayView(bytes));
  } catch (...) {
    read.ok = false;
  }
  // The copy is kept even when loading failed, and is then reported.
  m_copy = std::move(copy);
  if (!read.ok)
    message(QStringLiteral("Failed to load from stream"), MessageKind::Plain);
}

// Closing ---------------------------------------------------------------------------------------------------

void PdfExportDialog::done(int result)
{
  // Every way of closing passes here, so the choices are stored whether the dialog was accepted or
  // cancelled.
  m_copy.reset();
  storeChoices();
  QDialog::done(result);
}

void PdfExportDialog::storeChoices() const
{
  StoredPdfChoices stored;
  stored.pageSize = m_pageSize->currentIndex();
  stored.orientation = m_landscape->isChecked() ? 1 : 0;
  // Stores the index a typed text names, −1 when it names none. restoreStoredChoices turns −1 back
  // into no selection.
  stored.pageMode = selectedIndex(m_pageModeBox);
  stored.layout = selectedIndex(m_pageLayoutBox);
  stored.version = selectedIndex(m_versionBox);
  stored.embedding = selectedIndex(m_embeddingBox);
  stored.author = m_author->text();
  stored.autoLaunch = m_autoLaunch->isChecked();
  writeStoredPdfChoices(stored);
}

// Handlers --------------------------------------------------------------------------------------------------

void PdfExportDialog::pageModeChanged()
{
  // −1, a typed text naming no item, keeps the previous mode. The same holds in the two handlers
  // below.
  const int index = selectedIndex(m_pageModeBox);
  if (index >= 0)
    m_pageMode = kPageModes[index];
}

void PdfExportDialog::pageLayoutChanged()
{
  const int index = selectedIndex(m_pageLayoutBox);
  if (index >= 0)
    m_pageLayout = kPageLayouts[index];
}

void PdfExportDialog::embeddingChanged()
{
  const int index = selectedIndex(m_embeddingBox);
  if (index >= 0)
    m_embedding = kEmbeddings[index];
}

void PdfExportDialog::versionChanged()
{
  // Only the exact text "v1.3" selects 1.3 with a 40-bit key. Any other text selects 1.4 and is
  // rewritten to "v1.4". Signals are blocked during the rewrite so this handler is not entered
  // again.
  if (m_versionBox->currentText() == QLatin1String("v1.3")) {
    m_versionLabel->setText(QStringLiteral("Acrobat 4.x"));
    m_version = PdfVersion::V1_3;
    m_keyLength = KeyLength::Bits40;
    return;
  }
  m_versionLabel->setText(QStringLiteral("Acrobat 5.x"));
  m_version = PdfVersion::V1_4;
  if (m_versionBox->currentText() != QLatin1String("v1.4")) {
    const QSignalBlocker blocker(m_versionBox);
    m_versionBox->setEditText(QStringLiteral("v1.4"));
  }
}

void PdfExportDialog::protectionToggled()
{
  // The six protection controls follow the checkbox.
  m_protection = m_enableProtection->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{m_allowPrinting, m_allowModify, m_allowCopy, m_allowAnnotations,
                                                    m_userPassword, m_ownerPassword})
    w->setEnabled(m_protection);
}

PdfExportChoices PdfExportDialog::choices() const
{
  PdfExportChoices c;
  c.pageSizeIndex = m_pageSize->currentIndex();
  c.landscape = m_landscape->isChecked();
  // Margins go through marginFromText, so text that is not a whole number counts as 0.
  c.margins = PrintMargins{marginFromText(m_left->text()), marginFromText(m_top->text()),
                           marginFromText(m_right->text()), marginFromText(m_bottom->text())};
  PdfWriterOptions& pdf = c.pdf;
  pdf.version = m_version;
  pdf.embedding = m_embedding;
  pdf.pageMode = m_pageMode;
  pdf.pageLayout = m_pageLayout;
  Protection& protection = pdf.protection;
  protection.enabled = m_protection;
  protection.keyLength = m_keyLength;
  // Permissions and passwords are taken only with protection on. Otherwise they keep the defaults
  // from defaultWriterOptions.
  if (m_protection) {
    protection.permissions = Permissions{m_allowPrinting->isChecked(), m_allowModify->isChecked(),
                                         m_allowCopy->isChecked(), m_allowAnnotations->isChecked()};
    protection.ownerPassword = m_ownerPassword->text();
    protection.userPassword = m_userPassword->text();
  }
  pdf.viewer = ViewerPreferences{m_hideToolBar->isChecked(), m_hideMenuBar->isChecked(), m_fitInWindow->isChecked(),
                                 m_centerInWindow->isChecked()};
  pdf.info.author = m_author->text();
  pdf.info.subject = m_subject->text();
  pdf.info.title = m_title->text();
  pdf.info.keywords = m_keywords->text();
  pdf.info.creator = pdfCreator();
  c.autoLaunch = m_autoLaunch->isChecked();
  return c;
}

// Save ------------------------------------------------------------------------------------------------------

void PdfExportDialog::save()
{
  // Uses the chooser hook when set, otherwise the file dialog. It starts at the last saved file,
  // or at the save folder before the first save.
  QString path = m_chooser ? m_chooser(m_saveFileName, m_saveFolder)
                           : QFileDialog::getSaveFileName(this, QString(),
                                                          m_saveFileName.isEmpty() ? m_saveFolder : m_saveFileName,
                                                          QStringLiteral("pdf (*.pdf)"));
  // Cancelling the chooser returns an empty path and ends Save with nothing changed.
  if (path.isEmpty())
    return;
  // Only a missing suffix gets ".pdf": "out" becomes "out.pdf", while "out.txt" is kept.
  if (QFileInfo(path).suffix().isEmpty())
    path += QStringLiteral(".pdf");
  // Remembered as the next starting point and as the file mailPdf attaches.
  m_saveFileName = path;

  // Each margin edit shows the number that is used.
  QLineEdit* edits[] = {m_left, m_top, m_right, m_bottom};
  // Rewrites each edit with the number actually used: "abc" becomes "0" and "007" becomes "7".
  for (QLineEdit* edit : edits)
    edit->setText(QString::number(marginFromText(edit->text())));
  const PdfExportChoices c = choices();
  const PageSettings page = m_host.pageSettings ? m_host.pageSettings() : PageSettings();
  // A positive m_ppi overrides the widget's logical DPI.
  const int ppi = m_ppi > 0 ? m_ppi : logicalDpiX();
  // Checked here so the offending edit can take focus. Horizontal focuses Left; Vertical focuses
  // Top. convertToPdf repeats the check.
  const MarginProblem problem = checkMargins(pixelGeometry(c, ppi));
  if (problem != MarginProblem::None) {
    message(marginProblemText(problem), MessageKind::Error);
    (problem == MarginProblem::Horizontal ? m_left : m_top)->setFocus();
    return;
  }
  // The host receives the margins only after they pass the check.
  if (m_host.setPrintMargins)
    m_host.setPrintMargins(c.margins);

  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // Runs on every exit from here on, including a failed conversion. It restores the cursor, sets
  // "Done" and shows the E-mail button.
  const auto guard = qScopeGuard([this] {
    QGuiApplication::restoreOverrideCursor();
    setStatus(QStringLiteral("Done"), false);
    m_mailButton->show();
  });
  PdfConversionHooks hooks;
  hooks.formatting = [this] { setStatus(QStringLiteral("Formatting..."), true); };
  hooks.pageStarting = [this](int index, int count) {
    setStatus(QStringLiteral("Writing PDF pages (%1 of %2)... ").arg(index + 1).arg(count), false);
  };
  hooks.saving = [this] { setStatus(QStringLiteral("Saving PDF file..."), true); };
  // With no copy an empty document is converted.
  const PdfConversionResult result =
      convertToPdf(m_copy.value_or(doc::Document()), path, c, page, ppi, hooks);
  if (!result.ok) {
    message(result.error, MessageKind::Failure);
    return;
  }
  // Launching happens only after a successful conversion, through the launcher hook when set.
  if (c.autoLaunch) {
    if (m_launcher)
      m_launcher(path);
    else
      QDesktopServices::openUrl(QUrl::fromLocalFile(path)); // a viewer that does not start is not an error
  }
}

// The PDF just written goes into a fresh Quick Mailer's attachment list; the mailer is freed afterwards, also
// when running it fails.
void PdfExportDialog::mailPdf()
{
  // The mailer lives on the stack, so it is destroyed when this method returns, whichever way
  // running it ends.
  qv::mail::MailWindow window(this);
  window.addAttachment(m_saveFileName);
  if (m_dialogRunner)
    m_dialogRunner(window);
  else
    window.exec();
}

void PdfExportDialog::setStatus(const QString& text, bool repaintAll)
{
  // Empty text shows "Ready". The repaint is immediate so the text appears while the conversion
  // holds the event loop; repaintAll repaints the whole dialog instead of the label alone.
  const QString shown = text.isEmpty() ? QStringLiteral("Ready") : text;
  m_status->setText(shown);
  if (repaintAll)
    repaint();
  else
    m_status->repaint();
  Q_EMIT statusChanged(shown);
}

void PdfExportDialog::message(const QString& text, MessageKind kind) const
{
  // A message hook replaces every box.
  if (m_messages) {
    m_messages(text, kind);
    return;
  }
  // The boxes take a non-const parent, hence the cast. Error boxes are titled "Error"; Plain and
  // Failure use the application's display name.
  auto* parent = const_cast<PdfExportDialog*>(this);
  switch (kind) {
  case MessageKind::Plain:
    QMessageBox::information(parent, QGuiApplication::applicationDisplayName(), text);
    break;
  case MessageKind::Error:
    QMessageBox::critical(parent, QStringLiteral("Error"), text);
    break;
  case MessageKind::Failure:
    QMessageBox::critical(parent, QGuiApplication::applicationDisplayName(), text);
    break;
  }
}

} // namespace qv::pdf
