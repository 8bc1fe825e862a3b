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
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kWidth = 533;
constexpr int kHeight = 399;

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
  QSize minimumSizeHint() const override { return {16, QLabel::minimumSizeHint().height()}; }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    const QRect area = contentsRect();
    const QString line = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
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
  label->setText(value.isEmpty() ? kUnknownValue : value);
  label->setToolTip(label->text());
}

} // namespace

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

ConfigDialog::ConfigDialog(QWidget* parent, PreferenceContext context)
    : QDialog(parent), m_context(std::move(context)), m_text(englishConfigText),
      m_chooseFolder(defaultChooseFolder), m_message(defaultMessage)
{
  setObjectName(QStringLiteral("frmConfig"));
  // A system menu and nothing else: no minimise, maximise or context help.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                 | Qt::WindowCloseButtonHint);
  setFixedSize(kWidth, kHeight);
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
  PathsLabel = new QLabel(QStringLiteral("Paths"), this);
  PathsLabel->setObjectName(QStringLiteral("PathsLabel"));
  QFont heading = PathsLabel->font();
  heading.setBold(true);
  PathsLabel->setFont(heading);
  root->addWidget(PathsLabel);

  auto* paths = new QGridLayout;
  paths->setHorizontalSpacing(4);
  paths->setVerticalSpacing(2);
  root->addLayout(paths);
  const FolderRowSpec rows[] = {
      {"PDFOutPathEdit", "CommonFolderLabel", "Common Folder", &PDFOutPathEdit, &CommonFolderLabel, &BitBtn1},
      {"PersonalPathEdit", "PersonalLabel", "Cache Documents", &PersonalPathEdit, &PersonalLabel, &BitBtn2},
      {"EChmPathEdit", "ChmDiskCacheLabel", "Chm Disk Cache", &EChmPathEdit, &ChmDiskCacheLabel, &BitBtn3},
      {"EPdfPathEdit", "PDFDiskCacheLabel", "Extract Pdf Disk Cache", &EPdfPathEdit, &PDFDiskCacheLabel, &BitBtn4},
  };
  for (int tag = 0; tag < 4; ++tag)
    addFolderRow(paths, rows[tag], tag);
}

void ConfigDialog::buildOptions(QVBoxLayout* root)
{
  auto* options = new QHBoxLayout;
  LivSpel = new QCheckBox(tr("Live Spelling"), this);
  LivSpel->setObjectName(QStringLiteral("LivSpel"));
  options->addWidget(LivSpel, 0, Qt::AlignTop);
  options->addStretch(1);
  RadioGroup1 = new QGroupBox(tr("Units"), this);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  auto* units = new QHBoxLayout(RadioGroup1);
  units->setContentsMargins(8, 2, 8, 2);
  m_unitButtons = new QButtonGroup(this);
  const QString unitNames[] = {tr("Inches"), tr("Millimeters")};
  for (int i = 0; i < 2; ++i) {
    auto* button = new QRadioButton(unitNames[i], RadioGroup1);
    button->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
    m_unitButtons->addButton(button, i);
    units->addWidget(button);
  }
  options->addWidget(RadioGroup1);
  root->addLayout(options);
}

void ConfigDialog::buildButtons(QVBoxLayout* root)
{
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  OkBtn = new QPushButton(QStringLiteral("OK"), this);
  OkBtn->setObjectName(QStringLiteral("OkBtn"));
  OkBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  buttons->addWidget(OkBtn);
  buttons->addWidget(CancelBtn);
  root->addLayout(buttons);
  connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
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
  connect(browse, &QToolButton::clicked, this, [this, edit] { this->browse(edit); });
  auto* defaultButton = new QToolButton(this);
  defaultButton->setObjectName(QStringLiteral("BitBtn%1").arg(tag + 1));
  defaultButton->setProperty("tag", tag);
  defaultButton->setText(QStringLiteral("Default"));
  defaultButton->setToolTip(QStringLiteral("Default"));
  connect(defaultButton, &QToolButton::clicked, this, [this, defaultButton] { DefaultsClick(defaultButton); });
  const int row = grid->rowCount();
  grid->addWidget(label, row, 0, 1, 3);
  grid->addWidget(edit, row + 1, 0);
  grid->addWidget(browse, row + 1, 1);
  grid->addWidget(defaultButton, row + 1, 2);
  *spec.edit = edit;
  *spec.label = label;
  *spec.defaultButton = defaultButton;
  m_browseButtons[tag] = browse;
}

void ConfigDialog::buildSystemInfo(QVBoxLayout* root)
{
  // The values alone would not say what they are: the box gets a heading.
  m_systemInfoCaption = new QLabel(tr("System Information"), this);
  m_systemInfoCaption->setObjectName(QStringLiteral("SystemInfoCaption"));
  root->addWidget(m_systemInfoCaption);
  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("SystemInfoFrame"));
  frame->setAccessibleName(m_systemInfoCaption->text());
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setFrameShadow(QFrame::Sunken);
  auto* grid = new QGridLayout(frame);
  grid->setContentsMargins(8, 6, 8, 6);
  grid->setVerticalSpacing(2);
  grid->setHorizontalSpacing(16);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  QLabel** left[] = {&Label10, &Label8, &Label1, &Label4, &Label3};
  QLabel** right[] = {&Label9, &Label2, &Label6, &Label7, &Label5};
  const char* leftNames[] = {"Label10", "Label8", "Label1", "Label4", "Label3"};
  const char* rightNames[] = {"Label9", "Label2", "Label6", "Label7", "Label5"};
  for (int row = 0; row < 5; ++row) {
    *left[row] = infoLabel(frame, QString::fromLatin1(leftNames[row]));
    *right[row] = infoLabel(frame, QString::fromLatin1(rightNames[row]));
    grid->addWidget(*left[row], row, 0);
    grid->addWidget(*right[row], row, 1);
  }
  root->addWidget(frame);
}

void ConfigDialog::setSystemInfo(const SystemInfo& info)
{
  m_info = info;
  m_infoGathered = true;
}

QString ConfigDialog::text(int number, const QString& english) const
{
  const QString t = m_text ? m_text(number) : QString();
  return t.isEmpty() ? english : t;
}

void ConfigDialog::showEvent(QShowEvent* event)
{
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
  QRect frame = frameGeometry();
  frame.moveCenter(s->availableGeometry().center());
  move(frame.topLeft());
}

void ConfigDialog::prepareToShow()
{
  LocalizeConfig();
  LoadVars();
}

void ConfigDialog::LocalizeConfig()
{
  setWindowTitle(text(666, englishConfigText(666)) + QStringLiteral(" - ") + m_context.userName);
  PathsLabel->setText(text(671, englishConfigText(671)));
  CommonFolderLabel->setText(text(667, englishConfigText(667)));
  PersonalLabel->setText(text(669, englishConfigText(669)));
  const QString diskCache = text(668, englishConfigText(668));
  ChmDiskCacheLabel->setText(QStringLiteral("Chm ") + diskCache);
  PDFDiskCacheLabel->setText(text(643, englishConfigText(643)) + QLatin1Char(' ') + diskCache);
  const QString defaultHint = text(670, englishConfigText(670));
  const QString changeHint = text(672, englishConfigText(672));
  for (QToolButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4}) {
    b->setText(defaultHint);
    b->setToolTip(defaultHint);
  }
  for (QLineEdit* e : {PDFOutPathEdit, PersonalPathEdit, EChmPathEdit, EPdfPathEdit})
    e->setToolTip(changeHint);
  for (QToolButton* b : m_browseButtons)
    b->setToolTip(changeHint);
  const QString ok = text(204, englishConfigText(204));
  const QString cancel = text(205, englishConfigText(205));
  OkBtn->setText(ok);
  OkBtn->setToolTip(ok);
  CancelBtn->setText(cancel);
  CancelBtn->setToolTip(cancel);
  showSystemInfo();
}

void ConfigDialog::showSystemInfo()
{
  if (!m_infoGathered)
    setSystemInfo(gatherSystemInfo());
  setInfo(Label1, m_info.organisation);
  setInfo(Label2, m_info.processorType);
  setInfo(Label3, m_info.connection);
  setInfo(Label4, m_info.timeZone);
  setInfo(Label5, m_info.productId);
  setInfo(Label6, m_info.languageName);
  setInfo(Label7, m_info.processorVendor);
  setInfo(Label8, m_info.registeredOwner);
  setInfo(Label9, m_info.productName);
  setInfo(Label10, m_info.userName);
}

void ConfigDialog::LoadVars()
{
  m_values = readPreferences(m_context);
  m_unitButtons->button(m_values.units == Units::Millimeters ? 1 : 0)->setChecked(true);
  PDFOutPathEdit->setText(m_values.pdfOutputFolder);
  PersonalPathEdit->setText(m_values.personalFolder);
  EChmPathEdit->setText(m_values.chmExtractFolder);
  EPdfPathEdit->setText(m_values.pdfExtractFolder);
  LivSpel->setChecked(m_values.liveSpelling);
}

void ConfigDialog::DefaultsClick(QObject* sender)
{
  if (!sender)
    return;
  const SystemFolders& sys = m_context.folders;
  switch (sender->property("tag").toInt()) {
  case 0:
    PDFOutPathEdit->setText(sys.personalDocuments);
    break;
  case 1:
    PersonalPathEdit->setText(sys.personalDocuments);
    break;
  case 2:
    EChmPathEdit->setText(defaultChmExtractFolder(sys));
    break;
  case 3:
    EPdfPathEdit->setText(defaultPdfExtractFolder(sys));
    break;
  default:
    break;
  }
}

void ConfigDialog::OkBtnClick()
{
  PreferenceEdits edits;
  edits.pdfOutputFolder = PDFOutPathEdit->text();
  edits.personalFolder = PersonalPathEdit->text();
  edits.chmExtractFolder = EChmPathEdit->text();
  edits.pdfExtractFolder = EPdfPathEdit->text();
  edits.units = m_unitButtons->checkedId() == 1 ? Units::Millimeters : Units::Inches;
  edits.liveSpelling = LivSpel->isChecked();
  m_values = resolveEdits(edits, m_values, m_context.folders);
  if (!writePreferences(m_values, m_context.userName)) {
    const bool liveSpelling = m_values.liveSpelling;
    m_values = fallbackPreferences(m_context.folders);
    m_values.liveSpelling = liveSpelling;
    if (m_message)
      m_message(this, QStringLiteral("The preferences could not be saved in \"%1\".").arg(Registry::storeFile()));
  }
  accept();
}

void ConfigDialog::browse(QLineEdit* edit)
{
  if (!m_chooseFolder)
    return;
  const QString chosen = m_chooseFolder(this, edit->toolTip(), edit->text());
  if (!chosen.isEmpty())
    edit->setText(withTrailingSeparator(chosen));
}

} // namespace qv
