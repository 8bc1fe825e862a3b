// The Convert to PDF dialog driven through its handlers under the offscreen platform, checked by what it
// shows, what it stores and the files it writes (read back with pdfinfo and qpdf).
#include "mail/mail_window.h"
#include "pdf/pdf_export_dialog.h"
#include "pdf/pdf_stored_choices.h"
#include "platform/pdfwriter/pdf_inspect.h"
#include "support/scoped_config_home.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace qv;
using namespace qv::pdf;
using namespace qv::pdfwriter;

namespace {

// One message the dialog passed to its sink, kept with its kind so tests can compare whole lists.
struct Message {
  QString text;
  PdfExportDialog::MessageKind kind;
  bool operator==(const Message&) const = default;
};

// Builds a three-page document and a dialog whose host, message sink, file chooser and launcher
// are lambdas that record into the fixture's fields. Tests can then drive the dialog without real
// file dialogs, viewers or mail.
class PdfDialog : public ::testing::Test {
protected:
  void SetUp() override
  {
    document.items.push_back(doc::textItem("Alpha", 0, 0));
    document.items.push_back(doc::textItem("Bravo", 0, 0, doc::ItemFlag::StartsNewPage));
    document.items.push_back(doc::textItem("Charlie", 0, 0, doc::ItemFlag::StartsNewPage));
    dialog = std::make_unique<PdfExportDialog>();
    // The host's first callback returns a copy of the document, or throws when failCopy is set.
    // The second returns the page settings, and the third receives the print margins after a save
    // passes the margin check.
    dialog->setHost({[this] {
                       if (failCopy)
                         throw std::runtime_error("no memory");
                       return document;
                     },
                     [this] { return page; },
                     [this](const PrintMargins& m) { printMargins.append(m); }});
    dialog->setMessageSink([this](const QString& text, PdfExportDialog::MessageKind kind) {
      messages.append(Message{text, kind});
    });
    // Records the proposed name and folder and returns chosen. An empty chosen acts as a cancelled
    // save dialog.
    dialog->setFileChooser([this](const QString& fileName, const QString& folder) {
      proposed = {fileName, folder};
      return chosen;
    });
    // Records each path the dialog asks to open; returning false means no viewer started.
    dialog->setLauncher([this](const QString& path) {
      launched.append(path);
      return false; // no viewer: must not be reported
    });
    // 96 dpi gives the pixel values that the 50-pixel tests depend on.
    dialog->setResolution(96);
    // Every status text is recorded in the order it is emitted.
    QObject::connect(dialog.get(), &PdfExportDialog::statusChanged, [this](const QString& s) { statuses.append(s); });
    // The default save target; tests reassign it before save() to try other paths.
    chosen = dir.filePath(QStringLiteral("out.pdf"));
  }
  void TearDown() override
  {
    // reject() stores the choices and frees the document copy, so a dialog left open is closed
    // here.
    if (dialog->isVisible())
      dialog->reject();
  }

  template <class T = QWidget>
  T* w(const char* name) const
  {
    return dialog->control<T>(name);
  }
  // Sets the margins in millimetres, then shows the dialog, which fills the margin texts and
  // copies the document.
  void showWithMargins(int left, int top, int right, int bottom)
  {
    dialog->setMargins(PrintMargins{left, top, right, bottom});
    dialog->show();
  }
  // setEditText stands in for typing into an editable combo; the dialog's handlers then match the
  // text to an item.
  void typeInto(const char* combo, const QString& text) { w<QComboBox>(combo)->setEditText(text); }

  test::ScopedConfigHome home;
  QTemporaryDir dir;
  doc::Document document;
  PageSettings page;
  bool failCopy = false;
  QList<PrintMargins> printMargins;
  QList<Message> messages;
  QList<QString> launched;
  QStringList statuses;
  QPair<QString, QString> proposed;
  QString chosen;
  std::unique_ptr<PdfExportDialog> dialog;
};

// Lists a combo's item texts so whole lists can be compared.
QStringList items(const QComboBox* box)
{
  QStringList all;
  for (int i = 0; i < box->count(); ++i)
    all << box->itemText(i);
  return all;
}

} // namespace

// Checks the state before show: Letter selected among 19 sizes, portrait, each combo's default
// index, every protection control disabled with all permissions granted, masked password fields,
// and the mail button hidden.
TEST_F(PdfDialog, ControlsHaveTheirItemsAndInitialValues)
{
  EXPECT_EQ(dialog->objectName(), QStringLiteral("frmPDF"));
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Quorvale Ember Pdf Creator"));
  EXPECT_EQ(dialog->size(), QSize(656, 413));
  const auto* size = w<QComboBox>("cmbPageSize");
  EXPECT_FALSE(size->isEditable());
  EXPECT_EQ(size->count(), 19);
  EXPECT_EQ(size->currentText(), QStringLiteral("Letter"));
  EXPECT_EQ(size->itemText(18), QStringLiteral("Envelope #11"));
  EXPECT_TRUE(w<QRadioButton>("rbPortrait")->isChecked());
  EXPECT_EQ(items(w<QComboBox>("PageModeBox")), (QStringList{"Normal", "Thumbnails", "Full Screen"}));
  EXPECT_EQ(w<QComboBox>("PageModeBox")->currentIndex(), 0);
  EXPECT_EQ(items(w<QComboBox>("PageLayoutBox")), (QStringList{"Single Page", "Continuous", "Two Column"}));
  EXPECT_EQ(w<QComboBox>("PageLayoutBox")->currentIndex(), 1);
  EXPECT_EQ(items(w<QComboBox>("EmbeddingBox")),
            (QStringList{"Full Font Set", "Full Charset", "Used Glyphs Only", "Not Embedded"}));
  EXPECT_EQ(w<QComboBox>("EmbeddingBox")->currentIndex(), 2);
  EXPECT_TRUE(w<QComboBox>("EmbeddingBox")->itemData(3, Qt::ToolTipRole).toString().contains("question marks"));
  EXPECT_EQ(items(w<QComboBox>("VerInfo")), (QStringList{"v1.3", "v1.4"}));
  // VerInfo has no selected item (index −1) yet shows "v1.4" as its edit text, and choices() still
  // gives version 1.4 with 128-bit keys.
  EXPECT_EQ(w<QComboBox>("VerInfo")->currentIndex(), -1);
  EXPECT_EQ(w<QComboBox>("VerInfo")->currentText(), QStringLiteral("v1.4"));
  EXPECT_EQ(w<QLabel>("VerLabel")->text(), QStringLiteral("Acrobat 5+"));
  for (const char* name : {"HideToolBar", "HideMenuBar", "FitInWindow", "CenterInWindow", "EnableProtection", "AutoLaunch"})
    EXPECT_FALSE(w<QCheckBox>(name)->isChecked()) << name;
  for (const char* name : {"AllowPrinting", "AllowModifyStructure", "AllowCopy", "AllowAnnotations"}) {
    EXPECT_TRUE(w<QCheckBox>(name)->isChecked()) << name;
    EXPECT_FALSE(w<QCheckBox>(name)->isEnabled()) << name;
  }
  for (const char* name : {"Password", "Opw"}) {
    EXPECT_FALSE(w<QLineEdit>(name)->isEnabled());
    EXPECT_EQ(w<QLineEdit>(name)->echoMode(), QLineEdit::Password);
  }
  EXPECT_EQ(w<QLineEdit>("Subject")->text(), QStringLiteral("<No Subject>"));
  EXPECT_EQ(w<QLabel>("lblStatus")->text(), QStringLiteral("Ready"));
  EXPECT_TRUE(w<QPushButton>("btnMail")->isHidden());
  const PdfExportChoices c = dialog->choices();
  EXPECT_EQ(c.pdf.embedding, FontEmbedding::UsedGlyphs);
  EXPECT_EQ(c.pdf.pageLayout, PageLayout::Continuous);
  EXPECT_EQ(c.pdf.version, PdfVersion::V1_4);
  EXPECT_EQ(c.pdf.protection.keyLength, KeyLength::Bits128);
}

TEST_F(PdfDialog, ShowingRecaptionsRestoresTheStoredChoicesAndCopiesTheDocument)
{
  // Stored integers are combo indexes: page size 8 shows as A5, orientation 1 is landscape, mode 2
  // is Full Screen, layout 0 is Single Page, version 0 is v1.3 and embedding 3 is Not Embedded.
  StoredPdfChoices stored;
  stored.pageSize = 8;
  stored.orientation = 1;
  stored.pageMode = 2;
  stored.layout = 0;
  stored.version = 0;
  stored.embedding = 3;
  stored.author = QStringLiteral("Stored Author");
  stored.autoLaunch = true;
  writeStoredPdfChoices(stored);
  // The title given here becomes the info title in the choices.
  dialog->setTitleText(QStringLiteral("Letter"));
  showWithMargins(20, 20, 20, 26);

  EXPECT_EQ(w<QPushButton>("btnSave")->text(), QStringLiteral("&Save"));
  EXPECT_EQ(w<QGroupBox>("gbMargins")->title(), QStringLiteral(" Margins (millimeters) "));
  EXPECT_EQ(w<QGroupBox>("gbViewing")->title(), QStringLiteral(" &View "));
  EXPECT_EQ(w<QGroupBox>("gbOptions")->title(), QStringLiteral("Options"));
  EXPECT_EQ(w<QGroupBox>("rgPageOrientation")->title(), QStringLiteral("Page Orientation"));
  EXPECT_EQ(w<QGroupBox>("gbProtection")->title(), QStringLiteral("Protection"));
  EXPECT_EQ(w<QLabel>("lblEmbedding")->text(),
            QStringLiteral("True Type fonts embedding allows your PDF file to appear the same way as in the editor"));
  EXPECT_EQ(w<QLineEdit>("txtLeft")->text(), QStringLiteral("20"));
  EXPECT_EQ(w<QLineEdit>("txtBottom")->text(), QStringLiteral("26"));

  EXPECT_EQ(w<QComboBox>("cmbPageSize")->currentText(), QStringLiteral("A5"));
  EXPECT_TRUE(w<QRadioButton>("rbLandscape")->isChecked());
  EXPECT_EQ(w<QComboBox>("VerInfo")->currentText(), QStringLiteral("v1.3"));
  EXPECT_EQ(w<QLabel>("VerLabel")->text(), QStringLiteral("Acrobat 4.x"));
  EXPECT_EQ(w<QLineEdit>("Author")->text(), QStringLiteral("Stored Author"));
  EXPECT_TRUE(w<QCheckBox>("AutoLaunch")->isChecked());
  const PdfExportChoices c = dialog->choices();
  EXPECT_EQ(c.pdf.pageMode, PageMode::FullScreen);
  EXPECT_EQ(c.pdf.pageLayout, PageLayout::SinglePage);
  EXPECT_EQ(c.pdf.embedding, FontEmbedding::NotEmbedded);
  EXPECT_EQ(c.pdf.version, PdfVersion::V1_3);
  EXPECT_EQ(c.pdf.info.title, QStringLiteral("Letter"));
  EXPECT_TRUE(c.pdf.info.creator.startsWith(QStringLiteral("Quorvale Ember v")));
  EXPECT_TRUE(dialog->hasDocumentCopy());
  EXPECT_TRUE(messages.isEmpty());

  // Closing stores the choices as they stand, and frees the copy.
  w<QComboBox>("cmbPageSize")->setCurrentIndex(1);
  // The store keeps each combo's current index, which is −1 for the page mode once the typed text
  // matches no item.
  typeInto("PageModeBox", QStringLiteral("no such mode"));
  w<QLineEdit>("Author")->setText(QStringLiteral("New Author"));
  w<QCheckBox>("AutoLaunch")->setChecked(false);
  // Cancelling still writes the choices and drops the document copy.
  dialog->reject();
  EXPECT_FALSE(dialog->hasDocumentCopy());
  const StoredPdfChoices after = readStoredPdfChoices();
  EXPECT_EQ(after.pageSize, 1);
  EXPECT_EQ(after.orientation, 1);
  EXPECT_EQ(after.pageMode, -1);
  EXPECT_EQ(after.layout, 0);
  EXPECT_EQ(after.version, 0);
  EXPECT_EQ(after.embedding, 3);
  EXPECT_EQ(after.author, QStringLiteral("New Author"));
  EXPECT_EQ(after.autoLaunch, false);
}

TEST_F(PdfDialog, AFailedCopyIsReportedAndTheDialogStaysUsable)
{
  // A throwing host copy must give exactly one Plain message and no copy, while the dialog stays
  // open with Save enabled.
  failCopy = true;
  showWithMargins(20, 20, 20, 26);
  EXPECT_EQ(messages, (QList<Message>{{QStringLiteral("Failed to save to stream"), PdfExportDialog::MessageKind::Plain}}));
  EXPECT_FALSE(dialog->hasDocumentCopy());
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(w<QPushButton>("btnSave")->isEnabled());
}

// A typed text that names no item selects nothing and leaves the setting as it was.
TEST_F(PdfDialog, ComboHandlersMapIndexesAndIgnoreUnknownTexts)
{
  showWithMargins(20, 20, 20, 26);
  // Selecting by index maps straight to the enums: mode 1 is Thumbnails, layout 2 is TwoColumn and
  // embedding 0 is WholeFont.
  w<QComboBox>("PageModeBox")->setCurrentIndex(1);
  w<QComboBox>("PageLayoutBox")->setCurrentIndex(2);
  w<QComboBox>("EmbeddingBox")->setCurrentIndex(0);
  PdfExportChoices c = dialog->choices();
  EXPECT_EQ(c.pdf.pageMode, PageMode::Thumbnails);
  EXPECT_EQ(c.pdf.pageLayout, PageLayout::TwoColumn);
  EXPECT_EQ(c.pdf.embedding, FontEmbedding::WholeFont);
  typeInto("PageModeBox", QStringLiteral("Sideways"));
  // "Two" is only a prefix of "Two Column" and does not match, and an empty text matches nothing
  // either.
  typeInto("PageLayoutBox", QStringLiteral("Two"));
  typeInto("EmbeddingBox", QStringLiteral(""));
  c = dialog->choices();
  EXPECT_EQ(c.pdf.pageMode, PageMode::Thumbnails);
  EXPECT_EQ(c.pdf.pageLayout, PageLayout::TwoColumn);
  EXPECT_EQ(c.pdf.embedding, FontEmbedding::WholeFont);
  // A typed text equal to an item's text selects that item.
  typeInto("PageModeBox", QStringLiteral("Full Screen"));
  EXPECT_EQ(dialog->choices().pdf.pageMode, PageMode::FullScreen);
}

// "v1.3" once, then "v1.4": a 1.4 file with 40-bit keys. Any other typed text becomes "v1.4".
TEST_F(PdfDialog, VersionOnePointThreeSwitchesToFortyBitKeysForTheRun)
{
  showWithMargins(20, 20, 20, 26);
  // The unmatched "v1" is replaced by "v1.4", the label changes, and the keys stay 128-bit.
  typeInto("VerInfo", QStringLiteral("v1"));
  EXPECT_EQ(w<QComboBox>("VerInfo")->currentText(), QStringLiteral("v1.4"));
  EXPECT_EQ(w<QLabel>("VerLabel")->text(), QStringLiteral("Acrobat 5.x"));
  EXPECT_EQ(dialog->choices().pdf.protection.keyLength, KeyLength::Bits128);
  // Picking v1.3 and then v1.4 leaves version 1.4 but switches protection to 40-bit keys for this
  // run. qpdf reports that as R = 2 while the header still reads %PDF-1.4.
  w<QComboBox>("VerInfo")->setCurrentIndex(0);
  EXPECT_EQ(w<QLabel>("VerLabel")->text(), QStringLiteral("Acrobat 4.x"));
  w<QComboBox>("VerInfo")->setCurrentIndex(1);
  EXPECT_EQ(w<QLabel>("VerLabel")->text(), QStringLiteral("Acrobat 5.x"));

  // click() toggles the box and fires its handler, which enables the password and permission
  // controls. Clearing AllowCopy then withholds only the copy permission.
  w<QCheckBox>("EnableProtection")->click();
  w<QLineEdit>("Password")->setText(QStringLiteral("reader"));
  w<QLineEdit>("Opw")->setText(QStringLiteral("owner"));
  w<QCheckBox>("AllowCopy")->setChecked(false);
  dialog->save();
  ASSERT_TRUE(QFile::exists(chosen)) << (messages.isEmpty() ? "" : messages[0].text.toStdString());
  QFile file(chosen);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.read(8), QByteArray("%PDF-1.4"));
  const test::ToolRun owner = test::runProgram("qpdf", {"--show-encryption", "--password=owner", chosen});
  EXPECT_TRUE(owner.out.contains("R = 2")) << owner.out.toStdString();
  EXPECT_TRUE(owner.out.contains("extract for any purpose: not allowed")) << owner.out.toStdString();
  EXPECT_TRUE(owner.out.contains("print high resolution: allowed")) << owner.out.toStdString();
  // The user password opens the file without errors (qpdf exits with 0).
  EXPECT_EQ(test::runProgram("qpdf", {"--check", "--password=reader", chosen}).exitCode, 0);
}

TEST_F(PdfDialog, ProtectionBoxEnablesItsControlsAndUnprotectedFilesIgnoreThePasswords)
{
  showWithMargins(20, 20, 20, 26);
  auto* enable = w<QCheckBox>("EnableProtection");
  // The first click enables the protection controls, and the second disables them again.
  enable->click();
  for (const char* name : {"AllowPrinting", "AllowModifyStructure", "AllowCopy", "AllowAnnotations", "Password", "Opw"})
    EXPECT_TRUE(w(name)->isEnabled()) << name;
  w<QLineEdit>("Password")->setText(QStringLiteral("typed"));
  enable->click();
  for (const char* name : {"AllowPrinting", "AllowModifyStructure", "AllowCopy", "AllowAnnotations", "Password", "Opw"})
    EXPECT_FALSE(w(name)->isEnabled()) << name;
  // With protection off, choices() drops the typed password, so the saved file is not encrypted.
  const PdfExportChoices c = dialog->choices();
  EXPECT_FALSE(c.pdf.protection.enabled);
  EXPECT_TRUE(c.pdf.protection.userPassword.isEmpty());
  dialog->save();
  const test::ToolRun shown = test::runProgram("qpdf", {"--show-encryption", chosen});
  EXPECT_TRUE(shown.out.contains("File is not encrypted")) << shown.out.toStdString();
}

// Save: margins rewritten as the numbers used ("abc" → "0", "007" → "7"), copied to the print margins, the
// status texts in order, and a file with the choices.
TEST_F(PdfDialog, SaveRewritesTheMarginsReportsProgressAndWritesTheChoices)
{
  // The name and folder set here are what the chooser is offered.
  dialog->setSaveFileName(QStringLiteral("/pdf/Letter.pdf"));
  dialog->setSaveFolder(QStringLiteral("/pdf/"));
  dialog->setTitleText(QStringLiteral("Letter"));
  showWithMargins(20, 20, 20, 26);
  // "abc" and "007" in the margin fields are used as 0 and 7 mm.
  w<QLineEdit>("txtLeft")->setText(QStringLiteral("abc"));
  w<QLineEdit>("txtTop")->setText(QStringLiteral("007"));
  // Index 1 is A4, and landscape gives pages of 842 × 595 pt.
  w<QComboBox>("cmbPageSize")->setCurrentIndex(1);
  w<QRadioButton>("rbLandscape")->setChecked(true);
  w<QComboBox>("PageModeBox")->setCurrentIndex(1);
  w<QCheckBox>("FitInWindow")->setChecked(true);
  w<QLineEdit>("Author")->setText(QStringLiteral("Ann"));
  w<QLineEdit>("KeyWords")->setText(QStringLiteral("k"));
  // Clears the statuses emitted while showing, so only the sequence from save() is compared.
  statuses.clear();
  dialog->save();

  EXPECT_EQ(proposed, (QPair<QString, QString>{"/pdf/Letter.pdf", "/pdf/"}));
  EXPECT_EQ(dialog->saveFileName(), chosen);
  EXPECT_TRUE(messages.isEmpty()) << messages.value(0).text.toStdString();
  EXPECT_EQ(w<QLineEdit>("txtLeft")->text(), QStringLiteral("0"));
  EXPECT_EQ(w<QLineEdit>("txtTop")->text(), QStringLiteral("7"));
  EXPECT_EQ(printMargins, (QList<PrintMargins>{{0, 7, 20, 26}}));
  // Status order: formatting, one text per page with its 1-based number and the total (each ending
  // in a space), saving, then Done.
  EXPECT_EQ(statuses, (QStringList{"Formatting...", "Writing PDF pages (1 of 3)... ", "Writing PDF pages (2 of 3)... ",
                                   "Writing PDF pages (3 of 3)... ", "Saving PDF file...", "Done"}));
  EXPECT_EQ(dialog->status(), QStringLiteral("Done"));
  // A written file makes the mail button visible. The launcher is not called because AutoLaunch is
  // off.
  EXPECT_FALSE(w<QPushButton>("btnMail")->isHidden());
  EXPECT_TRUE(launched.isEmpty());

  // E-mail: a fresh Quick Mailer with the PDF just written in its attachment list.
  QStringList mailed;
  // The dialog runner receives the mail window instead of running it, collects its attachments,
  // and returns Rejected so nothing is sent.
  dialog->setDialogRunner([&mailed](QDialog& d) {
    auto* mail = qobject_cast<qv::mail::MailWindow*>(&d);
    EXPECT_NE(mail, nullptr);
    if (mail)
      mailed << mail->attachments();
    return int(QDialog::Rejected);
  });
  w<QPushButton>("btnMail")->click();
  EXPECT_EQ(mailed, QStringList{chosen});

  const QList<QSizeF> sizes = test::pdfPageSizes(chosen);
  EXPECT_EQ(sizes, (QList<QSizeF>{{842, 595}, {842, 595}, {842, 595}}));
  const test::QpdfObjects objects(chosen);
  EXPECT_EQ(objects.catalog().value("/PageMode").toString(), QStringLiteral("/UseThumbs"));
  EXPECT_TRUE(objects.resolve(objects.catalog().value("/ViewerPreferences")).value("/FitWindow").toBool());
  const QJsonObject info = objects.info();
  // Info strings come back with qpdf's "u:" prefix. Subject keeps the field's default text because
  // it was never changed.
  EXPECT_EQ(info.value("/Title").toString(), QStringLiteral("u:Letter"));
  EXPECT_EQ(info.value("/Author").toString(), QStringLiteral("u:Ann"));
  EXPECT_EQ(info.value("/Subject").toString(), QStringLiteral("u:<No Subject>"));
  EXPECT_EQ(info.value("/Keywords").toString(), QStringLiteral("u:k"));
  // Text starts at the left paper edge (margin 0) and 7 mm down.
  const QList<test::PdfPage> pages = test::readPdfWords(chosen);
  ASSERT_EQ(pages.size(), 3);
  const test::PdfWord* alpha = pages[0].find("Alpha");
  ASSERT_TRUE(alpha);
  EXPECT_LT(alpha->box.left(), 1.0);
  // 7 mm is about 19.8 pt, checked within 4 pt.
  EXPECT_NEAR(alpha->box.top(), 7 * 72 / 25.4, 4.0);
}

// At 96 dpi: 50 pixels of text width (A3, 1123 px wide) or height (A4, 1123 px tall) pass, 49 are refused
// with the message, the focus on the margin, no file, and the print margins untouched.
TEST_F(PdfDialog, FiftyPixelsPassFortyNineAreRefused)
{
  struct Row {
    int paper;
    PrintMargins margins;
    QString message;
    const char* focus;
  };
  // The dialog stays shown across rows. Each row clears the file and the records, picks the paper,
  // sets the margins and saves again.
  showWithMargins(20, 20, 20, 26);
  // Same sums as the geometry test: on A3, 1 + 283 mm leaves 49 px of width; on A4, 1 + 283 mm top
  // and bottom leaves 49 px of height; the 0 and 284 mm rows leave exactly 50 px.
  for (const Row& row : {Row{2, {1, 20, 283, 26}, "Horizontal margins are too large", "txtLeft"},
                         Row{1, {20, 1, 20, 283}, "Vertical margins are too large", "txtTop"},
                         Row{2, {0, 20, 284, 26}, {}, nullptr}, Row{1, {20, 0, 20, 284}, {}, nullptr}}) {
    SCOPED_TRACE(row.message.toStdString());
    QFile::remove(chosen);
    messages.clear();
    printMargins.clear();
    w<QComboBox>("cmbPageSize")->setCurrentIndex(row.paper);
    dialog->setMargins(row.margins);
    dialog->save();
    // On refusal the Error message names the problem, and focus moves to txtLeft for width or
    // txtTop for height.
    if (row.focus) {
      EXPECT_EQ(messages, (QList<Message>{{row.message, PdfExportDialog::MessageKind::Error}}));
      EXPECT_EQ(dialog->focusWidget(), w(row.focus));
      EXPECT_FALSE(QFile::exists(chosen));
      EXPECT_TRUE(printMargins.isEmpty());
      EXPECT_TRUE(w<QPushButton>("btnMail")->isHidden()) << "nothing to mail yet";
    } else {
      EXPECT_TRUE(messages.isEmpty()) << messages.value(0).text.toStdString();
      EXPECT_TRUE(QFile::exists(chosen));
      // A save that passes copies the margins to the host exactly once.
      EXPECT_EQ(printMargins, QList<PrintMargins>{row.margins});
      EXPECT_FALSE(w<QPushButton>("btnMail")->isHidden());
    }
  }
}

// A negative top counts as 0 for the PDF but reaches the print margins as typed.
TEST_F(PdfDialog, NegativeTopMarginIsCopiedAsTyped)
{
  showWithMargins(20, -12, 20, 26);
  dialog->save();
  // The print margins keep −12 while the PDF text begins at the top of the page.
  EXPECT_EQ(printMargins, (QList<PrintMargins>{{20, -12, 20, 26}}));
  const test::PdfWord* alpha = test::readPdfWords(chosen).value(0).find("Alpha");
  ASSERT_TRUE(alpha);
  EXPECT_LT(alpha->box.top(), 6.0);
}

TEST_F(PdfDialog, CancellingTheSaveDialogChangesNothing)
{
  // An empty chosen path acts as a cancelled file dialog: the margin text is not rewritten, no
  // margins are copied, and no status is emitted.
  showWithMargins(20, 20, 20, 26);
  w<QLineEdit>("txtLeft")->setText(QStringLiteral("abc"));
  chosen.clear();
  statuses.clear();
  dialog->save();
  EXPECT_EQ(w<QLineEdit>("txtLeft")->text(), QStringLiteral("abc"));
  EXPECT_TRUE(printMargins.isEmpty());
  EXPECT_TRUE(statuses.isEmpty());
  EXPECT_EQ(dialog->status(), QStringLiteral("Ready"));
}

// AutoLaunch opens the finished file; a viewer that does not start is not reported.
TEST_F(PdfDialog, AutoLaunchOpensTheFileAndIgnoresAFailure)
{
  showWithMargins(20, 20, 20, 26);
  w<QCheckBox>("AutoLaunch")->setChecked(true);
  // An output without an extension is written with ".pdf" appended, and the launcher receives that
  // final path. Its false return must produce no message.
  chosen = dir.filePath(QStringLiteral("noextension"));
  dialog->save();
  const QString written = chosen + QStringLiteral(".pdf");
  EXPECT_TRUE(QFile::exists(written));
  EXPECT_EQ(launched, QList<QString>{written});
  EXPECT_TRUE(messages.isEmpty());
}

// A file that cannot be written: the error names it, the status still ends at "Done".
TEST_F(PdfDialog, AFailedWriteNamesTheFile)
{
  showWithMargins(20, 20, 20, 26);
  w<QCheckBox>("AutoLaunch")->setChecked(true);
  // The folder does not exist, so writing fails. There is one Failure message starting with the
  // path, the status still ends at Done, and AutoLaunch does not run.
  chosen = dir.filePath(QStringLiteral("missing/out.pdf"));
  dialog->save();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].kind, PdfExportDialog::MessageKind::Failure);
  EXPECT_TRUE(messages[0].text.startsWith(chosen)) << messages[0].text.toStdString();
  EXPECT_EQ(dialog->status(), QStringLiteral("Done"));
  EXPECT_TRUE(launched.isEmpty());
}
