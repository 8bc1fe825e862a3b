// The Quick Mailer window driven through its handlers: what it shows, what it sends (msmtp to a real SMTP
// server on 127.0.0.1), what it says, and that it stays usable while a send runs.
#include "mail/address_book_dialog.h"
#include "mail/mail_window.h"
#include "platform/mail/mapi_results.h"
#include "support/scoped_config_home.h"
#include "support/smtp_fixture.h"
#include "support/test_files.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace qv::mail;
namespace mapi = qv::mail::mapi;

namespace {

// Wraps a MailWindow and routes its four prompts into the test: messages and errors are collected,
// the file chooser returns chosenFile, and a dialog is handed to onDialog or rejected with 0 when
// none is set.
struct Window {
  Window()
  {
    window.setPrompts({[this](const QString& t) { messages << t; }, [this](const QString& t) { errors << t; },
                       [this] { return chosenFile; }, [this](QDialog& d) { return onDialog ? onDialog(d) : 0; }});
  }
  template <class T = QWidget>
  T* w(const char* name) const { return window.control<T>(name); }
  void click(const char* name) { w<QPushButton>(name)->click(); }
  // The spy exists before the click, so a send that ends inside the click is still caught; it
  // returns the first result code, or -100 if nothing arrives within 30 seconds.
  int sendAndWait()
  {
    QSignalSpy finished(&window, &MailWindow::sendFinished);
    click("SpeedButton1");
    if (finished.isEmpty() && !finished.wait(30000))
      return -100;
    return finished.first().at(0).toInt();
  }

  MailWindow window;
  QStringList messages, errors;
  QString chosenFile;
  std::function<int(QDialog&)> onDialog;
};

// As in the CLI test, server is declared before msmtp so its port is valid in the initializer.
class MailWindowTest : public ::testing::Test {
protected:
  MailWindowTest() : msmtp({{QStringLiteral("local"), server.port()}}) {}
  qv::test::ScopedConfigHome settings;
  qv::test::SmtpRecorder server;
  qv::test::MsmtpHome msmtp;
  QTemporaryDir files;
};

} // namespace

// A plain TEST with its own config home, since it needs stored accounts but no SMTP server; Work
// is stored as the default.
TEST(MailWindow, ShowsItsFieldsWithTheDefaultAccountChosen)
{
  qv::test::ScopedConfigHome settings;
  addMailAccount({QStringLiteral("Home"), QStringLiteral("home@example.org"), {}}, false);
  addMailAccount({QStringLiteral("Work"), QStringLiteral("work@example.org"), {}}, true);
  Window t;
  EXPECT_EQ(t.window.windowTitle(), QStringLiteral("Quick Mailer"));
  EXPECT_EQ(t.window.size(), QSize(651, 506));
  auto* from = t.w<QComboBox>("ComboBox1");
  EXPECT_EQ(from->count(), 2);
  // The From box lists both accounts by address and shows the default one.
  EXPECT_EQ(from->currentText(), QStringLiteral("work@example.org"));
  EXPECT_TRUE(from->isEditable());
  // RadioFalse is checked by default, so a send goes over SMTP unless the user switches to
  // RadioTrue.
  EXPECT_TRUE(t.w<QRadioButton>("RadioFalse")->isChecked());
  EXPECT_EQ(t.w<QPushButton>("SpeedButton1")->toolTip(), QStringLiteral("Send Email"));
  EXPECT_EQ(t.w<QPushButton>("SpeedButton5")->text(), QStringLiteral("Reset\nAll"));
  EXPECT_EQ(t.w<QListWidget>("ListBox1")->toolTip(),
            QStringLiteral("Press right mouse button to add or remove files from list"));
  for (const char* name : {"SpeedButton6", "SpeedButton8", "SpeedButton7", "SpeedButton9", "SpeedButton4"})
    EXPECT_TRUE(t.w<QPushButton>(name)->isEnabled()) << name;
}

// Fills From, To, Bcc, subject and body, then checks the send result, the status text and what the
// SMTP server received.
TEST_F(MailWindowTest, SendsOnAnotherThreadWhileTheWindowStaysUsable)
{
  Window t;
  const QString attachment = files.filePath(QStringLiteral("Report.pdf"));
  ASSERT_TRUE(qv::test::writeFile(attachment, "%PDF-1.4\nbytes"));
  t.window.addAttachment(attachment);
  // Text typed into the editable From box overrides the account list as the envelope sender.
  t.w<QComboBox>("ComboBox1")->setEditText(QStringLiteral("me@example.org"));
  // Each line of the To memo is one recipient; a final newline adds none.
  t.w<QPlainTextEdit>("Memo2")->setPlainText(QStringLiteral("ann@example.org\nbob@example.org\n"));
  t.w<QPlainTextEdit>("Memo4")->setPlainText(QStringLiteral("hidden@example.org"));
  t.w<QLineEdit>("Edit3")->setText(QStringLiteral("Bericht für März"));
  t.w<QPlainTextEdit>("Memo1")->setPlainText(QStringLiteral("Hello"));

  QSignalSpy finished(&t.window, &MailWindow::sendFinished);
  t.click("SpeedButton1");
  if (finished.isEmpty()) { // still running: the window says so and takes no second send
    EXPECT_TRUE(t.window.isSending());
    EXPECT_FALSE(t.w<QPushButton>("SpeedButton1")->isEnabled());
    EXPECT_EQ(t.window.status(), QStringLiteral("Sending..."));
    ASSERT_TRUE(finished.wait(30000));
  }
  // Both paths through the if end with one sendFinished signal carrying the result.
  EXPECT_EQ(finished.first().at(0).toInt(), mapi::Success);
  EXPECT_EQ(t.window.status(), QStringLiteral("Sent."));
  // Once the send ends, the Send button takes new sends again.
  EXPECT_TRUE(t.w<QPushButton>("SpeedButton1")->isEnabled());
  EXPECT_TRUE(t.errors.isEmpty()) << t.errors.join('|').toStdString();

  const QList<qv::test::ReceivedMail> received = server.messages();
  ASSERT_EQ(received.size(), 1);
  EXPECT_EQ(received[0].envelopeFrom, QStringLiteral("me@example.org"));
  // To and Bcc recipients all reach the envelope, To first.
  EXPECT_EQ(received[0].envelopeTo, (QStringList{"ann@example.org", "bob@example.org", "hidden@example.org"}));
  const QJsonObject parsed = qv::test::parsedMail(received[0].data);
  EXPECT_EQ(parsed.value("headers").toObject().value("subject").toString(), QStringLiteral("Bericht für März"));
  EXPECT_EQ(parsed.value("body").toString(), QStringLiteral("Hello\r\n"));
  EXPECT_EQ(parsed.value("attachments").toArray().size(), 1);
}

// A blank line between two To addresses fails the whole send as an unknown recipient through the
// error prompt, while a missing attachment goes through the message prompt instead.
TEST_F(MailWindowTest, ABlankLineAndAMissingAttachmentAreReportedAsTheirOwn)
{
  Window t;
  t.w<QPlainTextEdit>("Memo2")->setPlainText(QStringLiteral("ann@example.org\n\nbob@example.org"));
  EXPECT_EQ(t.sendAndWait(), mapi::UnknownRecipient);
  EXPECT_EQ(t.errors, QStringList{"Error sending mail (14)."});
  // The status begins with the same error text, so a reader sees why nothing was sent.
  EXPECT_TRUE(t.window.status().startsWith(QStringLiteral("Not sent: Error sending mail (14).")));

  t.errors.clear();
  t.w<QPlainTextEdit>("Memo2")->setPlainText(QStringLiteral("ann@example.org"));
  // The attachment path is never created, so the send must stop before contacting the server.
  t.window.addAttachment(files.filePath(QStringLiteral("gone.rtf")));
  EXPECT_EQ(t.sendAndWait(), mapi::AttachmentNotFound);
  EXPECT_EQ(t.messages, QStringList{"Attachment not found!"});
  EXPECT_TRUE(t.errors.isEmpty());
  EXPECT_TRUE(server.messages().isEmpty());
}

TEST_F(MailWindowTest, ClosingDuringASendStopsItReportsTheAbortAndCloses)
{
  // Listening on port 0 picks a free port; the server accepts connections but never answers, so
  // the send blocks until it is stopped.
  QTcpServer silent; // accepts and never greets: the send waits
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  // Points msmtp at the silent server instead of the recording one.
  qv::test::MsmtpHome hanging({{QStringLiteral("local"), silent.serverPort()}});
  Window t;
  t.window.show();
  t.w<QPlainTextEdit>("Memo2")->setPlainText(QStringLiteral("ann@example.org"));
  QSignalSpy finished(&t.window, &MailWindow::sendFinished);
  t.click("SpeedButton1");
  ASSERT_TRUE(t.window.isSending());
  // Clicking the close button while sending must stop the send and report a user abort through the
  // error prompt.
  t.click("SpeedButton4");
  EXPECT_TRUE(t.window.isVisible()) << "closes only once the send has ended";
  // The window stays open until the stopped send reports its result, then it hides and ends as
  // Rejected.
  ASSERT_TRUE(finished.wait(30000));
  EXPECT_EQ(finished.first().at(0).toInt(), mapi::UserAbort);
  EXPECT_EQ(t.errors, QStringList{"Error sending mail (1)."});
  EXPECT_FALSE(t.window.isVisible());
  EXPECT_EQ(t.window.result(), int(QDialog::Rejected));
}

// A script that only exits 0 stands in as the compose program, so the RadioTrue path succeeds
// without sending anything over SMTP.
TEST_F(MailWindowTest, ShowDialogTrueHandsOverAndFalseSendsAgain)
{
  const QString composer = files.filePath(QStringLiteral("compose"));
  ASSERT_TRUE(qv::test::writeFile(composer, "#!/bin/sh\nexit 0\n"));
  // Only the owner permission bits are set, including execute, so the script can be run.
  QFile::setPermissions(composer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  Window t;
  t.window.mailer().setComposeProgram(composer);
  t.w<QPlainTextEdit>("Memo2")->setPlainText(QStringLiteral("ann@example.org"));
  t.w<QRadioButton>("RadioTrue")->setChecked(true);
  EXPECT_EQ(t.sendAndWait(), mapi::Success);
  EXPECT_TRUE(t.window.status().startsWith(QStringLiteral("Handed over to the mail client")));
  EXPECT_TRUE(server.messages().isEmpty());

  // Switching back to RadioFalse in the same window sends over SMTP again, so the choice is read
  // at each send.
  t.w<QRadioButton>("RadioFalse")->setChecked(true);
  EXPECT_EQ(t.sendAndWait(), mapi::Success);
  EXPECT_EQ(t.window.status(), QStringLiteral("Sent."));
  EXPECT_EQ(server.messages().size(), 1);
}

// Drives both address book dialogs through onDialog: the choice dialog opened from CC fills To and
// Bcc, a rejected choice gives a message, and the edit dialog refuses a bad address and stores a
// good one.
TEST_F(MailWindowTest, TheAddressBookFillsToCcAndBccAndIsEditable)
{
  writeAddressBook({{QStringLiteral("Ann"), QStringLiteral("ann@example.org")},
                    {QStringLiteral("Bob"), QStringLiteral("bob@example.org")}});
  Window t;
  t.onDialog = [](QDialog& d) {
    // Under this prompt every dialog the window opens is an AddressBookDialog; the cast throws if
    // it is not.
    auto& book = dynamic_cast<AddressBookDialog&>(d);
    EXPECT_EQ(book.windowTitle(), QStringLiteral("Select your address book"));
    auto* entries = book.control<QTreeWidget>("EntryList");
    // Entries appear in stored order, so item 0 is Ann and item 1 is Bob.
    entries->topLevelItem(0)->setSelected(true);
    book.control<QPushButton>("ToButton")->click();
    entries->topLevelItem(0)->setSelected(false);
    entries->topLevelItem(1)->setSelected(true);
    book.control<QPushButton>("BccButton")->click();
    book.accept();
    return book.result();
  };
  t.click("SpeedButton8"); // CC opens the same choice
  // The button pressed inside the dialog decides the field, so Ann lands in To and Bob in Bcc
  // although CC opened the dialog, and Cc stays empty.
  EXPECT_EQ(t.w<QPlainTextEdit>("Memo2")->toPlainText(), QStringLiteral("Ann <ann@example.org>"));
  EXPECT_EQ(t.w<QPlainTextEdit>("Memo3")->toPlainText(), QString());
  EXPECT_EQ(t.w<QPlainTextEdit>("Memo4")->toPlainText(), QStringLiteral("Bob <bob@example.org>"));
  EXPECT_TRUE(t.messages.isEmpty());

  // A rejected choice dialog changes no field and tells the user that no addresses were added.
  t.onDialog = [](QDialog& d) { return int(QDialog::Rejected); };
  t.click("SpeedButton6");
  EXPECT_EQ(t.messages, QStringList{"No addresses added"});

  // Address Book: browse and edit only; a bad address is refused, a good one stored.
  t.onDialog = [](QDialog& d) {
    auto& book = dynamic_cast<AddressBookDialog&>(d);
    EXPECT_EQ(book.windowTitle(), QStringLiteral("Address Book"));
    // The edit dialog has no To button, so it cannot fill the message fields.
    EXPECT_EQ(book.findChild<QPushButton*>(QStringLiteral("ToButton")), nullptr);
    book.control<QLineEdit>("NameEdit")->setText(QStringLiteral("Cy"));
    book.control<QLineEdit>("AddressEdit")->setText(QStringLiteral("cy at example"));
    book.control<QPushButton>("AddEntryButton")->click();
    // The address without an @ is refused and reported by problem(); the second click adds the
    // corrected one.
    EXPECT_FALSE(book.problem().isEmpty());
    book.control<QLineEdit>("AddressEdit")->setText(QStringLiteral("cy@example.org"));
    book.control<QPushButton>("AddEntryButton")->click();
    book.accept();
    return book.result();
  };
  t.click("SpeedButton9");
  const QList<AddressBookEntry> stored = readAddressBook();
  // The stored book is sorted by address, so cy comes after ann and bob.
  ASSERT_EQ(stored.size(), 3);
  EXPECT_EQ(stored[2], (AddressBookEntry{QStringLiteral("Cy"), QStringLiteral("cy@example.org")}));
}

// The pop-up menu's first action and AttachAddButton both ask the file chooser, and an empty
// answer from the chooser adds nothing.
TEST_F(MailWindowTest, AttachmentsAreAddedRemovedAndResetAllEmptiesEverything)
{
  Window t;
  t.chosenFile = QStringLiteral("/tmp/a.pdf");
  t.w<QListWidget>("ListBox1")->actions().at(0)->trigger(); // "Add" of the pop-up menu
  t.chosenFile = QStringLiteral("/tmp/b.pdf");
  t.click("AttachAddButton");
  t.chosenFile.clear(); // the open dialog cancelled
  t.click("AttachAddButton");
  EXPECT_EQ(t.window.attachments(), (QStringList{"/tmp/a.pdf", "/tmp/b.pdf"}));
  t.w<QListWidget>("ListBox1")->item(0)->setSelected(true);
  // Only the selected item is removed, so b.pdf stays.
  t.click("AttachRemoveButton");
  EXPECT_EQ(t.window.attachments(), QStringList{"/tmp/b.pdf"});

  t.w<QPlainTextEdit>("Memo2")->setPlainText(QStringLiteral("ann@example.org"));
  t.w<QLineEdit>("Edit3")->setText(QStringLiteral("s"));
  t.w<QPlainTextEdit>("Memo1")->setPlainText(QStringLiteral("m"));
  // Reset All empties all four memos, the subject line and the attachment list.
  t.click("SpeedButton5");
  for (const char* memo : {"Memo1", "Memo2", "Memo3", "Memo4"})
    EXPECT_TRUE(t.w<QPlainTextEdit>(memo)->toPlainText().isEmpty()) << memo;
  EXPECT_TRUE(t.w<QLineEdit>("Edit3")->text().isEmpty());
  EXPECT_TRUE(t.window.attachments().isEmpty());
}
