// The Preferences dialog driven offscreen through its handlers: what it shows, what OK, Cancel and the Default
// buttons write, the texts it takes from the language lookup, and that its texts fit.
#include "preferences_fixture.h"

#include "settings/config_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

using namespace qv;
using qv::test::isDir;
using qv::test::PreferencesFixture;
using qv::test::storedValue;
using qv::test::storeValue;

namespace {

// Key of the shared options section, where paths and units are stored.
const QString kOptions = QString::fromLatin1(kOptionsKey);
// Per-user key of the sample user, where the live-spelling value is stored apart from the shared
// options.
const QString kAliceKey = QStringLiteral("Software\\Brightfold\\Quorvale\\alice");

// Fixed system information, so the label checks do not depend on the machine running the tests.
// The organisation is left empty to exercise the dash shown in its place.
SystemInfo sampleInfo()
{
  SystemInfo i;
  i.userName = "alice";
  i.registeredOwner = "Alice Liddell";
  i.organisation = "";
  i.timeZone = "Central European Standard Time";
  i.connection = "Offline";
  i.productName = "Debian GNU/Linux 12 (bookworm)";
  i.processorType = "AMD EPYC 7B13";
  i.languageName = "Deutsch";
  i.processorVendor = "AuthenticAMD";
  i.productId = "debian 12";
  return i;
}

// Wraps the dialog with test hooks installed: messages are collected in messages instead of being
// shown, and any call to the folder chooser fails the test unless a test replaces it.
struct Dialog {
  explicit Dialog(const PreferencesFixture& fx) : dlg(nullptr, fx.context())
  {
    dlg.setSystemInfo(sampleInfo());
    dlg.setMessage([this](QWidget*, const QString& text) { messages << text; });
    dlg.setFolderChooser([](QWidget*, const QString&, const QString&) -> QString {
      ADD_FAILURE() << "no folder dialog expected";
      return {};
    });
  }
  // Finds a named child widget and records a failure naming it when it is missing.
  template <typename T>
  T* child(const char* name)
  {
    T* w = dlg.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QLineEdit* edit(const char* name) { return child<QLineEdit>(name); }
  QString labelText(const char* name) { return child<QLabel>(name)->text(); }

  ConfigDialog dlg;
  QStringList messages;
};

TEST(ConfigDialog, MakeUp)
{
  PreferencesFixture fx;
  Dialog d(fx);
  // The dialog has a fixed size of 533 by 399, with equal minimum and maximum sizes so it cannot
  // be resized.
  EXPECT_EQ(d.dlg.size(), QSize(533, 399));
  EXPECT_EQ(d.dlg.minimumSize(), d.dlg.maximumSize());
  const Qt::WindowFlags flags = d.dlg.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
  // The title ends with the user name from the system information.
  EXPECT_EQ(d.dlg.windowTitle(), "Preferences - alice");

  // Each Default button carries a tag from 0 to 3 that selects which path edit it resets, and each
  // edit's tooltip invites changing the path.
  const struct {
    const char* button;
    int tag;
    const char* edit;
    const char* label;
    const char* caption;
  } rows[] = {
      {"BitBtn1", 0, "PDFOutPathEdit", "CommonFolderLabel", "Common Folder"},
      {"BitBtn2", 1, "PersonalPathEdit", "PersonalLabel", "Cache Documents"},
      {"BitBtn3", 2, "EChmPathEdit", "ChmDiskCacheLabel", "Chm Disk Cache"},
      {"BitBtn4", 3, "EPdfPathEdit", "PDFDiskCacheLabel", "Extract Pdf Disk Cache"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.button);
    QToolButton* b = d.child<QToolButton>(r.button);
    // The tag is read as a dynamic property.
    EXPECT_EQ(b->property("tag").toInt(), r.tag);
    EXPECT_EQ(b->toolTip(), "Default");
    EXPECT_EQ(d.edit(r.edit)->toolTip(), "Change Path...");
    EXPECT_EQ(d.labelText(r.label), r.caption);
  }
  EXPECT_EQ(d.labelText("PathsLabel"), "Paths");
  EXPECT_EQ(d.child<QCheckBox>("LivSpel")->text(), "Live Spelling");
  EXPECT_EQ(d.child<QGroupBox>("RadioGroup1")->title(), "Units");
  EXPECT_EQ(d.child<QRadioButton>("RadioGroup1Item0")->text(), "Inches");
  EXPECT_EQ(d.child<QRadioButton>("RadioGroup1Item1")->text(), "Millimeters");
  EXPECT_EQ(d.child<QPushButton>("OkBtn")->text(), "OK");
  EXPECT_EQ(d.child<QPushButton>("CancelBtn")->text(), "Cancel");
}

TEST(ConfigDialog, ShowLoadsTheStoredValuesAndTheSystemInformation)
{
  PreferencesFixture fx;
  storeValue(kOptions, "PDFOutputPath", "/srv/pdf");
  storeValue(kOptions, "Units", "Millimeters");
  storeValue(kAliceKey, kLiveSpellingValue, "+");
  Dialog d(fx);
  // prepareToShow reads the store and fills the widgets; constructing the dialog alone shows
  // nothing stored.
  d.dlg.prepareToShow();
  // A stored folder is shown with a trailing separator added.
  EXPECT_EQ(d.edit("PDFOutPathEdit")->text(), "/srv/pdf/");
  EXPECT_EQ(d.edit("PersonalPathEdit")->text(), fx.folders().personalDocuments);
  EXPECT_EQ(d.edit("EChmPathEdit")->text(), fx.folder("data/Quorvale/Chm Extraction"));
  EXPECT_EQ(d.edit("EPdfPathEdit")->text(), fx.folder("data/Quorvale/Pdf Extraction"));
  // Showing the default extraction folder also creates it on disk.
  EXPECT_TRUE(isDir(fx.folder("data/Quorvale/Chm Extraction")));
  // Stored Millimeters selects the second radio button, and "+" under the user key checks live
  // spelling.
  EXPECT_TRUE(d.child<QRadioButton>("RadioGroup1Item1")->isChecked());
  EXPECT_TRUE(d.child<QCheckBox>("LivSpel")->isChecked());

  // Label1 to Label10 show the system information in a fixed order, organisation first and user
  // name last.
  const struct {
    const char* label;
    const char* text;
  } info[] = {
      {"Label1", "\u2014"}, // no organisation: a dash, not a made-up value
      {"Label2", "AMD EPYC 7B13"},
      {"Label3", "Offline"},
      {"Label4", "Central European Standard Time"},
      {"Label5", "debian 12"},
      {"Label6", "Deutsch"},
      {"Label7", "AuthenticAMD"},
      {"Label8", "Alice Liddell"},
      {"Label9", "Debian GNU/Linux 12 (bookworm)"},
      {"Label10", "alice"},
  };
  for (const auto& i : info)
    EXPECT_EQ(d.labelText(i.label), QString::fromUtf8(i.text)) << i.label;
}

TEST(ConfigDialog, FirstShowOnAnEmptyStoreShowsInchesAndNoLiveSpelling)
{
  PreferencesFixture fx;
  // An unknown unit name falls back to Inches, and a missing live-spelling value means unchecked.
  storeValue(kOptions, "Units", "Centimeters");
  Dialog d(fx);
  d.dlg.prepareToShow();
  EXPECT_TRUE(d.child<QRadioButton>("RadioGroup1Item0")->isChecked());
  EXPECT_FALSE(d.child<QCheckBox>("LivSpel")->isChecked());
  // Without a stored value, the PDF output folder defaults to the personal documents folder.
  EXPECT_EQ(d.edit("PDFOutPathEdit")->text(), fx.folders().personalDocuments);
}

TEST(ConfigDialog, TextsComeFromTheLanguageLookup)
{
  PreferencesFixture fx;
  Dialog d(fx);
  // Lookup numbers for the dialog's texts. A number the map lacks returns an empty string, and the
  // dialog then keeps its English text, as 205 for Cancel shows.
  const QMap<int, QString> german = {
      {666, "Einstellungen"}, {667, "Gemeinsamer Ordner"}, {668, "Zwischenspeicher"}, {669, "Dokumente"},
      {670, "Standard"},      {671, "Pfade"},              {672, "Pfad \u00e4ndern..."}, {643, "PDF-Auszug"},
      {204, "Gut"}, // 205 left out: the English text stays
  };
  // The lookup is installed before prepareToShow, which applies the texts.
  d.dlg.setTextLookup([&](int n) { return german.value(n); });
  d.dlg.prepareToShow();
  EXPECT_EQ(d.dlg.windowTitle(), "Einstellungen - alice");
  EXPECT_EQ(d.labelText("PathsLabel"), "Pfade");
  EXPECT_EQ(d.labelText("CommonFolderLabel"), "Gemeinsamer Ordner");
  EXPECT_EQ(d.labelText("PersonalLabel"), "Dokumente");
  // Cache labels are built from a prefix followed by the looked-up word for the cache, so 643 and
  // 668 combine into the PDF label.
  EXPECT_EQ(d.labelText("ChmDiskCacheLabel"), "Chm Zwischenspeicher");
  EXPECT_EQ(d.labelText("PDFDiskCacheLabel"), "PDF-Auszug Zwischenspeicher");
  for (const char* b : {"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4"})
    EXPECT_EQ(d.child<QToolButton>(b)->toolTip(), "Standard") << b;
  for (const char* e : {"PDFOutPathEdit", "PersonalPathEdit", "EChmPathEdit", "EPdfPathEdit"})
    EXPECT_EQ(d.edit(e)->toolTip(), QString::fromUtf8("Pfad \u00e4ndern...")) << e;
  EXPECT_EQ(d.child<QPushButton>("OkBtn")->text(), "Gut");
  // The OK button's tooltip repeats its looked-up text.
  EXPECT_EQ(d.child<QPushButton>("OkBtn")->toolTip(), "Gut");
  EXPECT_EQ(d.child<QPushButton>("CancelBtn")->text(), "Cancel");
}

TEST(ConfigDialog, DefaultButtonsByTagWriteNothing)
{
  PreferencesFixture fx;
  Dialog d(fx);
  d.dlg.prepareToShow();
  // Removing the data folder after the dialog is shown checks that the Default buttons create
  // their folders again.
  QDir(fx.folder("data/Quorvale")).removeRecursively();
  for (const char* e : {"PDFOutPathEdit", "PersonalPathEdit", "EChmPathEdit", "EPdfPathEdit"})
    d.edit(e)->setText("/elsewhere/");
  const struct {
    const char* button;
    const char* edit;
    QString expected;
  } cases[] = {
      {"BitBtn1", "PDFOutPathEdit", fx.folders().personalDocuments},
      {"BitBtn2", "PersonalPathEdit", fx.folders().personalDocuments},
      {"BitBtn3", "EChmPathEdit", fx.folder("data/Quorvale/Chm Extraction")},
      {"BitBtn4", "EPdfPathEdit", fx.folder("data/Quorvale/Pdf Extraction")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // Clicking a Default button resets only its own edit, to the default for its tag.
    d.child<QToolButton>(c.button)->click();
    EXPECT_EQ(d.edit(c.edit)->text(), c.expected);
  }
  EXPECT_TRUE(isDir(fx.folder("data/Quorvale/Chm Extraction")));
  EXPECT_TRUE(isDir(fx.folder("data/Quorvale/Pdf Extraction")));
  // Resetting changes the edits only; nothing reaches the store until OK.
  EXPECT_EQ(storedValue(kOptions, "PDFOutputPath"), "<missing>");
  EXPECT_EQ(storedValue(kOptions, "ChmExtractPath"), "<missing>");
}

TEST(ConfigDialog, DefaultButtonsFallBackWhenTheFolderCannotBeMade)
{
  PreferencesFixture fx;
  // A plain file where the data folder belongs makes the extraction folders impossible to create.
  fx.plainFile("data/Quorvale");
  Dialog d(fx);
  d.dlg.prepareToShow();
  d.child<QToolButton>("BitBtn3")->click();
  d.child<QToolButton>("BitBtn4")->click();
  // When the default folder cannot be made, the application data folder is used instead.
  EXPECT_EQ(d.edit("EChmPathEdit")->text(), fx.folders().appData);
  EXPECT_EQ(d.edit("EPdfPathEdit")->text(), fx.folders().appData);
}

TEST(ConfigDialog, CancelWritesNothing)
{
  PreferencesFixture fx;
  // A value stored before the dialog opened is the same after Cancel.
  storeValue(kOptions, "PersonalPath", fx.folders().personalDocuments);
  Dialog d(fx);
  d.dlg.prepareToShow();
  d.edit("PDFOutPathEdit")->setText(fx.folders().temp);
  d.edit("PersonalPathEdit")->setText(fx.folders().temp);
  d.child<QRadioButton>("RadioGroup1Item1")->setChecked(true);
  d.child<QCheckBox>("LivSpel")->setChecked(true);
  d.child<QPushButton>("CancelBtn")->click();
  // Cancel rejects the dialog, and the store keeps only what it held before.
  EXPECT_EQ(d.dlg.result(), QDialog::Rejected);
  EXPECT_EQ(storedValue(kOptions, "PersonalPath"), fx.folders().personalDocuments);
  for (const char* v : {"Units", "TempPath", "CommonPath", "PDFOutputPath", "PDFExtractPath", "ChmExtractPath"})
    EXPECT_EQ(storedValue(kOptions, v), "<missing>") << v;
  EXPECT_EQ(storedValue(kAliceKey, kLiveSpellingValue), "<missing>");
}

TEST(ConfigDialog, OkWritesEveryValue)
{
  PreferencesFixture fx;
  QDir().mkpath(fx.folder("out"));
  Dialog d(fx);
  d.dlg.prepareToShow();
  d.edit("PDFOutPathEdit")->setText(QDir::cleanPath(fx.folder("out")));
  // A path that does not exist is not created for the personal folder. On OK the documents folder
  // default is stored instead.
  d.edit("PersonalPathEdit")->setText(fx.folder("no/such/folder"));
  // A missing extraction folder, by contrast, is created on OK and stored.
  d.edit("EChmPathEdit")->setText(fx.folder("chm-new"));
  // An empty PDF extraction path is stored as the application data folder.
  d.edit("EPdfPathEdit")->setText("");
  d.child<QRadioButton>("RadioGroup1Item1")->setChecked(true);
  d.child<QCheckBox>("LivSpel")->setChecked(true);
  d.child<QPushButton>("OkBtn")->click();

  EXPECT_EQ(d.dlg.result(), QDialog::Accepted);
  // No message means every value was stored without error.
  EXPECT_TRUE(d.messages.isEmpty());
  EXPECT_EQ(storedValue(kOptions, "PDFOutputPath"), fx.folder("out"));
  EXPECT_EQ(storedValue(kOptions, "PersonalPath"), fx.folders().personalDocuments);
  EXPECT_EQ(storedValue(kOptions, "ChmExtractPath"), fx.folder("chm-new"));
  EXPECT_TRUE(isDir(fx.folder("chm-new")));
  EXPECT_EQ(storedValue(kOptions, "PDFExtractPath"), fx.folders().appData);
  EXPECT_EQ(storedValue(kOptions, "Units"), "Millimeters");
  // TempPath and CommonPath are written on OK even though the dialog has no edit for them.
  EXPECT_EQ(storedValue(kOptions, "TempPath"), fx.folders().temp);
  EXPECT_EQ(storedValue(kOptions, "CommonPath"), fx.folder("data/Quorvale"));
  EXPECT_EQ(storedValue(kAliceKey, kLiveSpellingValue), "+");
  EXPECT_FALSE(isDir(fx.folder("no/such/folder")));

  // What the main window reads afterwards.
  const Preferences after = readPreferences(fx.context());
  EXPECT_EQ(after.units, Units::Millimeters);
  EXPECT_TRUE(after.liveSpelling);
  EXPECT_EQ(after.pdfOutputFolder, fx.folder("out"));
}

TEST(ConfigDialog, OkWithUncreatablePdfOutputStoresTheDocumentsFolder)
{
  PreferencesFixture fx;
  // A plain file named plain means no folder can be made below it.
  fx.plainFile("plain");
  Dialog d(fx);
  d.dlg.prepareToShow();
  d.edit("PDFOutPathEdit")->setText(fx.folder("plain/out"));
  d.child<QRadioButton>("RadioGroup1Item0")->setChecked(true);
  // Calling the handler directly has the same effect as clicking OK.
  d.dlg.OkBtnClick();
  EXPECT_EQ(storedValue(kOptions, "PDFOutputPath"), fx.folders().personalDocuments);
  EXPECT_EQ(storedValue(kOptions, "Units"), "Inches");
  // Unchecked live spelling is stored as "-" rather than left out.
  EXPECT_EQ(storedValue(kAliceKey, kLiveSpellingValue), "-");
}

TEST(ConfigDialog, OkOnAnUnwritableStoreSaysSoAndFallsBack)
{
  PreferencesFixture fx;
  // A plain file takes the place of the store's folder, so the store cannot be written.
  QFile blocker(QFileInfo(fx.storeFile()).absolutePath());
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  Dialog d(fx);
  d.dlg.prepareToShow();
  d.edit("PDFOutPathEdit")->setText(fx.folders().temp);
  d.dlg.OkBtnClick();
  // The dialog still accepts and reports the failure once through the message hook, naming the
  // store file.
  EXPECT_EQ(d.dlg.result(), QDialog::Accepted);
  ASSERT_EQ(d.messages.size(), 1);
  EXPECT_TRUE(d.messages.at(0).contains(fx.storeFile())) << d.messages.at(0).toStdString();
  // values() carries the fallback default rather than the edited text, matching what a fresh read
  // of the store returns.
  EXPECT_EQ(d.dlg.values().pdfOutputFolder, fx.folders().personalDocuments);
  // Nothing was stored: the main window's re-read finds the defaults again.
  EXPECT_EQ(readPreferences(fx.context()).pdfOutputFolder, fx.folders().personalDocuments);
  // The common folder likewise falls back to the application data folder.
  EXPECT_EQ(d.dlg.values().commonFolder, fx.folders().appData);
}

TEST(ConfigDialog, BrowseButtonPutsTheChosenFolderIntoItsEdit)
{
  PreferencesFixture fx;
  Dialog d(fx);
  d.dlg.prepareToShow();
  QStringList starts;
  QString answer = QDir::cleanPath(fx.folder("picked"));
  // The chooser receives the caption and the edit's current text as the starting folder.
  d.dlg.setFolderChooser([&](QWidget*, const QString& caption, const QString& start) {
    EXPECT_EQ(caption, "Change Path...");
    starts << start;
    return answer;
  });
  d.child<QToolButton>("EChmPathEditBrowse")->click();
  EXPECT_EQ(d.edit("EChmPathEdit")->text(), fx.folder("picked"));
  EXPECT_EQ(starts.value(0), fx.folder("data/Quorvale/Chm Extraction"));
  // An empty answer stands for a cancelled chooser and leaves the edit as it was.
  answer.clear(); // cancelled
  d.child<QToolButton>("EChmPathEditBrowse")->click();
  EXPECT_EQ(d.edit("EChmPathEdit")->text(), fx.folder("picked"));
  // Browsing changes only the edit; the store is untouched.
  EXPECT_EQ(storedValue(kOptions, "ChmExtractPath"), "<missing>");
}

TEST(ConfigDialog, ShownModallyItCentresAndEveryTextFits)
{
  PreferencesFixture fx;
  Dialog d(fx);
  SystemInfo wide = sampleInfo();
  wide.processorType = "Intel(R) Xeon(R) Platinum 8375C CPU @ 2.90GHz";
  d.dlg.setSystemInfo(wide);
  // The single-shot timer fires once exec has shown the dialog and entered its event loop.
  // Geometry is therefore checked on the shown dialog, and reject then ends exec.
  QTimer::singleShot(0, &d.dlg, [&] {
    const QRect screen = d.dlg.screen()->availableGeometry();
    // The frame centre must lie within 1 pixel of the centre of the screen's available area.
    EXPECT_LE(std::abs(d.dlg.frameGeometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(d.dlg.frameGeometry().center().y() - screen.center().y()), 1);
    // Texts that do not fit their widget are cut off on screen.
    const auto widgets = d.dlg.findChildren<QWidget*>();
    for (QWidget* w : widgets) {
      // Only labels and buttons are checked. Each must be at least its minimum size hint and lie
      // wholly inside the dialog.
      if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w))
        continue;
      EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->objectName().toStdString();
      EXPECT_GE(w->height(), w->minimumSizeHint().height()) << w->objectName().toStdString();
      EXPECT_TRUE(d.dlg.rect().contains(QRect(w->mapTo(&d.dlg, QPoint(0, 0)), w->size())))
          << w->objectName().toStdString();
    }
    // A screenshot is saved only when QV_SCREENSHOT_DIR is set.
    const QString shots = qEnvironmentVariable("QV_SCREENSHOT_DIR");
    if (!shots.isEmpty())
      d.dlg.grab().save(shots + "/config_dialog.png");
    d.dlg.reject();
  });
  EXPECT_EQ(d.dlg.exec(), QDialog::Rejected);
  // Showing the dialog runs prepareToShow, so the wide processor name reaches Label2 without a
  // direct call.
  EXPECT_EQ(d.labelText("Label2"), wide.processorType) << "prepareToShow ran when shown";
  EXPECT_EQ(d.edit("PersonalPathEdit")->text(), fx.folders().personalDocuments);
}

} // namespace
