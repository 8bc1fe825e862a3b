// The Preferences dialog's widgets and handlers. Reads and writes only through settings/preferences.
#include "settings/config_dialog.h"

#include "platform/registry/registry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kWidth = 533;
constexpr int kHeight = 399;

// QFileDialog::getExistingDirectory returns an empty string on cancel, which browse treats as
// "keep the current text".
QString defaultChooseFolder(QWidget* parent, const QString& caption, const QString& start)
{
  return QFileDialog::getExistingDirectory(parent, caption, start, QFileDialog::ShowDirsOnly);
}

void defaultMessage(QWidget* parent, const QString& text)
{
  QMessageBox::warning(parent, QStringLiteral("Preferences"), text);
}

// A system-information value: one line, cut with "…" when longer than its column; the tooltip has it whole.
class InfoLabel : public QLabel {
public:
  using QLabel::QLabel;
  // The tiny minimum width lets the layout squeeze the column, and paintEvent then elides the text
  // to fit instead of widening the dialog.
  QSize minimumSizeHint() const override { return {16, QLabel::minimumSizeHint().height()}; }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    const QRect area = contentsRect();
    // The text is elided to the width inside the margins, so a long value shows as its start plus
    // "…". The full value stays available in the tooltip set by setInfo.
    const QString line = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    // drawItemText keeps the label's alignment, its enabled or greyed state and its palette role,
    // which the custom paint would otherwise lose.
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), line, foregroundRole());
  }
};

QLabel* infoLabel(QWidget* parent, const QString& name)
{
  auto* label = new InfoLabel(parent);
  label->setObjectName(name);
  return label;
}

void setInfo(QLabel* label, const QString& value)
{
  // An empty value shows kUnknownValue. The tooltip is copied from the label afterwards, so it
  // also shows that placeholder.
  label->setText(value.isEmpty() ? kUnknownValue : value);
  label->setToolTip(label->text());
}

} // namespace

// These numbers are the entries named in language_entries (Ok, Cancel, ExtractPdf,
// Preferences…ChangePath), and every other number gives "".
QString englishConfigText(int number)
{
  switch (number) {
  case 204: return QStringLiteral("OK");
  case 205: return QStringLiteral("Cancel");
  case 643: return QStringLiteral("Extract Pdf");
  case 666: return QStringLiteral("Preferences");
  case 667: return QStringLiteral("Common Folder");
  case 668: return QStringLiteral("Disk Cache");
  case 669: return QStringLiteral("Cache Documents");
  case 670: return QStringLiteral("Default");
  case 671: return QStringLiteral("Paths");
  case 672: return QStringLiteral("Change Path...");
  default: return {};
  }
}

// m_text starts as englishConfigText, so text() yields English until setTextLookup installs a real
// table. The build order below is the vertical order on screen.
ConfigDialog::ConfigDialog(QWidget* parent, PreferenceContext context)
    : QDialog(parent), m_context(std::move(context)), m_text(englishConfigText),
      m_chooseFolder(defaultChooseFolder), m_message(defaultMessage)
{
  setObjectName(QStringLiteral("frmConfig"));
  // A system menu and nothing else: no minimise, maximise or context help.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                 | Qt::WindowCloseButtonHint);
  // The fixed size cannot be resized by the user, which is why InfoLabel elides long values
  // instead of growing.
  setFixedSize(kWidth, kHeight);
  // This title is provisional, and LocalizeConfig replaces it with the looked-up caption each time
  // the dialog is shown by the program.
  setWindowTitle(QStringLiteral("Preferences - ") + m_context.userName);

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(12, 10, 12, 10);
  root->setSpacing(6);
  buildPaths(root);
  buildOptions(root);
  buildSystemInfo(root);
  root->addStretch(1);
  buildButtons(root);
}

void ConfigDialog::buildPaths(QVBoxLayout* root)
{
  m_pathsCaption = new QLabel(QStringLiteral("Paths"), this);
  m_pathsCaption->setObjectName(QStringLiteral("PathsLabel"));
  QFont heading = m_pathsCaption->font();
  heading.setBold(true);
  m_pathsCaption->setFont(heading);
  root->addWidget(m_pathsCaption);

  auto* paths = new QGridLayout;
  paths->setHorizontalSpacing(4);
  paths->setVerticalSpacing(2);
  root->addLayout(paths);
  // Each row's position in this array becomes its tag 0–3. DefaultsClick and
  // m_browseButtons/m_defaultButtons rely on this order: PDF output, personal, CHM cache, PDF
  // cache.
  const FolderRowSpec rows[] = {
      {"PDFOutPathEdit", "CommonFolderLabel", "Common Folder", &m_pdfOutputFolderEdit, &m_pdfOutputFolderCaption},
      {"PersonalPathEdit", "PersonalLabel", "Cache Documents", &m_personalFolderEdit, &m_personalFolderCaption},
      {"EChmPathEdit", "ChmDiskCacheLabel", "Chm Disk Cache", &m_chmExtractFolderEdit, &m_chmExtractFolderCaption},
      {"EPdfPathEdit", "PDFDiskCacheLabel", "Extract Pdf Disk Cache", &m_pdfExtractFolderEdit,
       &m_pdfExtractFolderCaption},
  };
  // The count 4 must match both the array above and the four-slot button arrays.
  for (int tag = 0; tag < 4; ++tag)
    addFolderRow(paths, rows[tag], tag);
}

void ConfigDialog::buildOptions(QVBoxLayout* root)
{
  auto* options = new QHBoxLayout;
  m_liveSpellingBox = new QCheckBox(tr("Live Spelling"), this);
  m_liveSpellingBox->setObjectName(QStringLiteral("LivSpel"));
  options->addWidget(m_liveSpellingBox, 0, Qt::AlignTop);
  auto* autosave = new QHBoxLayout;
  auto* autosaveLabel = new QLabel(tr("Autosave every"), this);
  m_autosaveBox = new QSpinBox(this);
  m_autosaveBox->setObjectName(QStringLiteral("AutosaveMinutes"));
  // Zero is a valid value, and the special-value text shows it as "Off" instead of "0 min".
  m_autosaveBox->setRange(0, kMaxAutosaveMinutes);
  m_autosaveBox->setSuffix(tr(" min"));
  m_autosaveBox->setSpecialValueText(tr("Off"));
  autosaveLabel->setBuddy(m_autosaveBox);
  autosave->addWidget(autosaveLabel);
  autosave->addWidget(m_autosaveBox);
  options->addLayout(autosave);
  options->setAlignment(autosave, Qt::AlignTop);
  options->addStretch(1);
  m_unitsBox = new QGroupBox(tr("Units"), this);
  m_unitsBox->setObjectName(QStringLiteral("RadioGroup1"));
  auto* units = new QHBoxLayout(m_unitsBox);
  units->setContentsMargins(8, 2, 8, 2);
  m_unitButtons = new QButtonGroup(this);
  const QString unitNames[] = {tr("Inches"), tr("Millimeters")};
  for (int i = 0; i < 2; ++i) {
    auto* button = new QRadioButton(unitNames[i], m_unitsBox);
    button->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
    // The ids are 0 for Inches and 1 for Millimeters. LoadVars and OkBtnClick map Units to and
    // from these ids, with id 1 meaning Millimeters.
    m_unitButtons->addButton(button, i);
    units->addWidget(button);
  }
  options->addWidget(m_unitsBox);
  root->addLayout(options);
}

void ConfigDialog::buildButtons(QVBoxLayout* root)
{
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  m_okButton = new QPushButton(QStringLiteral("OK"), this);
  m_okButton->setObjectName(QStringLiteral("OkBtn"));
  m_okButton->setDefault(true);
  m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  m_cancelButton->setObjectName(QStringLiteral("CancelBtn"));
  buttons->addWidget(m_okButton);
  buttons->addWidget(m_cancelButton);
  root->addLayout(buttons);
  // OK goes through OkBtnClick, which writes and then accepts. Cancel goes straight to reject, so
  // nothing is written.
  connect(m_okButton, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// A caption, a folder edit, its browse button and its Default button (tagged 0–3).
void ConfigDialog::addFolderRow(QGridLayout* grid, const FolderRowSpec& spec, int tag)
{
  auto* label = new QLabel(QString::fromLatin1(spec.caption), this);
  label->setObjectName(QString::fromLatin1(spec.labelName));
  auto* edit = new QLineEdit(this);
  edit->setObjectName(QString::fromLatin1(spec.editName));
  edit->setToolTip(QStringLiteral("Change Path..."));
  auto* browse = new QToolButton(this);
  browse->setObjectName(edit->objectName() + QStringLiteral("Browse"));
  browse->setText(QStringLiteral("..."));
  browse->setToolTip(QStringLiteral("Change Path..."));
  // The capture of edit ties each browse button to its own row's line edit.
  connect(browse, &QToolButton::clicked, this, [this, edit] { this->browse(edit); });
  auto* defaultButton = new QToolButton(this);
  defaultButton->setObjectName(QStringLiteral("BitBtn%1").arg(tag + 1));
  // DefaultsClick reads this property to know which folder to reset.
  defaultButton->setProperty("tag", tag);
  defaultButton->setText(QStringLiteral("Default"));
  defaultButton->setToolTip(QStringLiteral("Default"));
  connect(defaultButton, &QToolButton::clicked, this, [this, defaultButton] { DefaultsClick(defaultButton); });
  // Each call appends two grid rows below the existing ones: the caption spans three columns, then
  // the edit, browse and Default buttons share the next row.
  const int row = grid->rowCount();
  grid->addWidget(label, row, 0, 1, 3);
  grid->addWidget(edit, row + 1, 0);
  grid->addWidget(browse, row + 1, 1);
  grid->addWidget(defaultButton, row + 1, 2);
  *spec.edit = edit;
  *spec.label = label;
  m_browseButtons[tag] = browse;
  m_defaultButtons[tag] = defaultButton;
}

void ConfigDialog::buildSystemInfo(QVBoxLayout* root)
{
  // The values alone would not say what they are: the box gets a heading.
  m_systemInfoCaption = new QLabel(tr("System Information"), this);
  m_systemInfoCaption->setObjectName(QStringLiteral("SystemInfoCaption"));
  root->addWidget(m_systemInfoCaption);
  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("SystemInfoFrame"));
  // The frame is named after the caption for assistive tools, since its cells carry only values.
  frame->setAccessibleName(m_systemInfoCaption->text());
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setFrameShadow(QFrame::Sunken);
  auto* grid = new QGridLayout(frame);
  grid->setContentsMargins(8, 6, 8, 6);
  grid->setVerticalSpacing(2);
  grid->setHorizontalSpacing(16);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  struct InfoCell {
    QLabel** label;
    const char* name;
  };
  // The ten cells form five rows of two columns. Each holds the address of the member that
  // receives its label, so the loop fills those members.
  const InfoCell cells[5][2] = {
      {{&m_userNameValue, "Label10"}, {&m_productNameValue, "Label9"}},
      {{&m_registeredOwnerValue, "Label8"}, {&m_processorTypeValue, "Label2"}},
      {{&m_organisationValue, "Label1"}, {&m_languageValue, "Label6"}},
      {{&m_timeZoneValue, "Label4"}, {&m_processorVendorValue, "Label7"}},
      {{&m_connectionValue, "Label3"}, {&m_productIdValue, "Label5"}},
  };
  for (int row = 0; row < 5; ++row) {
    for (int column = 0; column < 2; ++column) {
      const InfoCell& cell = cells[row][column];
      *cell.label = infoLabel(frame, QString::fromLatin1(cell.name));
      grid->addWidget(*cell.label, row, column);
    }
  }
  root->addWidget(frame);
}

void ConfigDialog::setSystemInfo(const SystemInfo& info)
{
  m_info = info;
  // Setting the flag stops showSystemInfo from gathering the information itself.
  m_infoGathered = true;
}

QString ConfigDialog::text(int number, const QString& english) const
{
  // Both a missing lookup and an empty lookup result fall back to the English text, so an
  // incomplete language table still shows captions.
  const QString t = m_text ? m_text(number) : QString();
  return t.isEmpty() ? english : t;
}

void ConfigDialog::showEvent(QShowEvent* event)
{
  // Window-system (spontaneous) show events, such as restoring after minimising, skip recentring
  // and reloading, so edits the user has not yet saved are not overwritten.
  if (!event->spontaneous()) {
    centreOnScreen();
    prepareToShow();
  }
  QDialog::showEvent(event);
}

void ConfigDialog::centreOnScreen()
{
  const QScreen* s = screen();
  if (!s)
    return;
  // frameGeometry includes the title bar and borders, so the whole window, not just its client
  // area, is centred in the screen's available area.
  QRect frame = frameGeometry();
  frame.moveCenter(s->availableGeometry().center());
  move(frame.topLeft());
}

void ConfigDialog::prepareToShow()
{
  // LoadVars rereads the stored preferences on every program-initiated show, which discards
  // anything left in the widgets from a previous showing.
  LocalizeConfig();
  LoadVars();
}

void ConfigDialog::LocalizeConfig()
{
  setWindowTitle(text(666, englishConfigText(666)) + QStringLiteral(" - ") + m_context.userName);
  m_pathsCaption->setText(text(671, englishConfigText(671)));
  m_pdfOutputFolderCaption->setText(text(667, englishConfigText(667)));
  m_personalFolderCaption->setText(text(669, englishConfigText(669)));
  const QString diskCache = text(668, englishConfigText(668));
  // The CHM caption is composed from parts. With English texts it reads "Chm Disk Cache".
  m_chmExtractFolderCaption->setText(QStringLiteral("Chm ") + diskCache);
  // This reads "Extract Pdf Disk Cache" with the English entries 643 and 668.
  m_pdfExtractFolderCaption->setText(text(643, englishConfigText(643)) + QLatin1Char(' ') + diskCache);
  const QString defaultHint = text(670, englishConfigText(670));
  const QString changeHint = text(672, englishConfigText(672));
  for (QToolButton* b : m_defaultButtons) {
    b->setText(defaultHint);
    b->setToolTip(defaultHint);
  }
  for (QLineEdit* e : {m_pdfOutputFolderEdit, m_personalFolderEdit, m_chmExtractFolderEdit, m_pdfExtractFolderEdit})
    e->setToolTip(changeHint);
  for (QToolButton* b : m_browseButtons)
    b->setToolTip(changeHint);
  const QString ok = text(204, englishConfigText(204));
  const QString cancel = text(205, englishConfigText(205));
  m_okButton->setText(ok);
  m_okButton->setToolTip(ok);
  m_cancelButton->setText(cancel);
  m_cancelButton->setToolTip(cancel);
  showSystemInfo();
}

void ConfigDialog::showSystemInfo()
{
  // System information is gathered only on the first show unless setSystemInfo supplied it, and
  // later shows reuse m_info.
  if (!m_infoGathered)
    setSystemInfo(gatherSystemInfo());
  setInfo(m_organisationValue, m_info.organisation);
  setInfo(m_processorTypeValue, m_info.processorType);
  setInfo(m_connectionValue, m_info.connection);
  setInfo(m_timeZoneValue, m_info.timeZone);
  setInfo(m_productIdValue, m_info.productId);
  setInfo(m_languageValue, m_info.languageName);
  setInfo(m_processorVendorValue, m_info.processorVendor);
  setInfo(m_registeredOwnerValue, m_info.registeredOwner);
  setInfo(m_productNameValue, m_info.productName);
  setInfo(m_userNameValue, m_info.userName);
}

void ConfigDialog::LoadVars()
{
  // m_values keeps the whole record, so fields without widgets are written back by OkBtnClick as
  // they were read.
  m_values = readPreferences(m_context);
  // Any Units value other than Millimeters checks Inches (id 0).
  m_unitButtons->button(m_values.units == Units::Millimeters ? 1 : 0)->setChecked(true);
  m_pdfOutputFolderEdit->setText(m_values.pdfOutputFolder);
  m_personalFolderEdit->setText(m_values.personalFolder);
  m_chmExtractFolderEdit->setText(m_values.chmExtractFolder);
  m_pdfExtractFolderEdit->setText(m_values.pdfExtractFolder);
  m_liveSpellingBox->setChecked(m_values.liveSpelling);
  // QSpinBox clamps a stored value outside 0–kMaxAutosaveMinutes to the nearest bound.
  m_autosaveBox->setValue(m_values.autosaveMinutes);
}

void ConfigDialog::DefaultsClick(QObject* sender)
{
  if (!sender)
    return;
  const SystemFolders& sys = m_context.folders;
  // The tag picks the row's edit, and tags outside 0–3 change nothing. Only the edit's text
  // changes, and nothing is stored until OK.
  switch (sender->property("tag").toInt()) {
  case 0:
    // Both the PDF output folder (tag 0) and the personal folder (tag 1) reset to the personal
    // documents folder.
    m_pdfOutputFolderEdit->setText(sys.personalDocuments);
    break;
  case 1:
    m_personalFolderEdit->setText(sys.personalDocuments);
    break;
  case 2:
    m_chmExtractFolderEdit->setText(defaultChmExtractFolder(sys));
    break;
  case 3:
    m_pdfExtractFolderEdit->setText(defaultPdfExtractFolder(sys));
    break;
  default:
    break;
  }
}

void ConfigDialog::OkBtnClick()
{
  PreferenceEdits edits;
  edits.pdfOutputFolder = m_pdfOutputFolderEdit->text();
  edits.personalFolder = m_personalFolderEdit->text();
  edits.chmExtractFolder = m_chmExtractFolderEdit->text();
  edits.pdfExtractFolder = m_pdfExtractFolderEdit->text();
  // checkedId is -1 when no unit button is checked, which is stored as Inches.
  edits.units = m_unitButtons->checkedId() == 1 ? Units::Millimeters : Units::Inches;
  edits.liveSpelling = m_liveSpellingBox->isChecked();
  edits.autosaveMinutes = m_autosaveBox->value();
  // The form's edits are resolved against the values LoadVars read, so m_values afterwards is the
  // record that gets written.
  m_values = resolveEdits(edits, m_values, m_context.folders);
  // When writing fails, m_values becomes the fallback record, keeping only the user's
  // live-spelling choice, and the message names the store file.
  if (!writePreferences(m_values, m_context.userName)) {
    const bool liveSpelling = m_values.liveSpelling;
    m_values = fallbackPreferences(m_context.folders);
    m_values.liveSpelling = liveSpelling;
    if (m_message)
      m_message(this, QStringLiteral("The preferences could not be saved in \"%1\".").arg(Registry::storeFile()));
  }
  // The dialog closes as accepted whether or not the write succeeded.
  accept();
}

void ConfigDialog::browse(QLineEdit* edit)
{
  if (!m_chooseFolder)
    return;
  // The edit's tooltip, which is the localised "Change Path..." text, becomes the chooser's
  // caption, and the edit's current text is the starting folder.
  const QString chosen = m_chooseFolder(this, edit->toolTip(), edit->text());
  // A cancelled chooser returns "", leaving the edit untouched. Any chosen folder passes through
  // withTrailingSeparator before it is shown.
  if (!chosen.isEmpty())
    edit->setText(withTrailingSeparator(chosen));
}

} // namespace qv
