// The Quick Mailer window ("frmMail"): From, To, CC, BCC, Subject, Message, the attachment list and the
// "Show Dialog" choice, handed to the quick-mail component. Callers put the files to attach into its list, run
// it modally and free it. Sending runs on a worker thread while the window stays usable; closing it during a
// send stops the send first. Message boxes, the open dialog and the address book come in through replaceable
// prompts, so a test drives the window without a desktop.
#pragma once

#include "platform/mail/quick_mail.h"

#include <QDialog>
#include <QFutureWatcher>

#include <atomic>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace qv::mail {

class MailWindow : public QDialog {
  Q_OBJECT
public:
  struct Prompts {
    std::function<void(const QString&)> message;  // a plain message box
    std::function<void(const QString&)> errorBox; // the component's failure text (error icon, OK)
    std::function<QString()> chooseFile;          // the open dialog; empty when cancelled
    std::function<int(QDialog&)> runDialog;       // the address book, run modally
  };

  explicit MailWindow(QWidget* parent = nullptr);
  ~MailWindow() override;

  // Members left unset keep showing real boxes and dialogs.
  void setPrompts(Prompts prompts);
  QuickMail& mailer() { return *m_mail; }

  void addAttachment(const QString& path);
  QStringList attachments() const;
  // A line under the buttons: how the last send went, or a note from the caller.
  void setNote(const QString& text);
  QString status() const;
  bool isSending() const { return m_watcher.isRunning(); }

  template <class T = QWidget>
  T* control(const char* objectName) const
  {
    T* w = findChild<T*>(QLatin1String(objectName));
    Q_ASSERT_X(w, "MailWindow::control", objectName);
    return w;
  }

public Q_SLOTS:
  void send();              // Send
  void closeWindow();       // Close
  void resetAll();          // Reset All
  void chooseAddresses();   // the TO, CC and BCC buttons
  void openAddressBook();   // Address Book
  void addAttachments();    // Add
  void removeAttachments(); // Remove
  void reject() override;

Q_SIGNALS:
  // A send ended with this Simple MAPI result (after the failure was reported).
  void sendFinished(int result);

private:
  void buildControls();
  void fillAccounts();
  bool browseAddressBook(QPlainTextEdit* to, QPlainTextEdit* cc, const QString& caption, int editFields,
                         QPlainTextEdit* bcc);
  void finishSend(const TransportResult& outcome);
  void setBusy(bool busy);
  void showMessage(const QString& text);

  QuickMail* m_mail;
  Prompts m_prompts;
  QFutureWatcher<TransportResult> m_watcher;
  std::shared_ptr<std::atomic_bool> m_abort;
  bool m_closeAfterSend = false;

  QComboBox* m_from = nullptr;
  QPlainTextEdit* m_to = nullptr;
  QPlainTextEdit* m_cc = nullptr;
  QPlainTextEdit* m_bcc = nullptr;
  QLineEdit* m_subject = nullptr;
  QPlainTextEdit* m_message = nullptr;
  QListWidget* m_attachments = nullptr;
  QRadioButton* m_dialogTrue = nullptr;
  QRadioButton* m_dialogFalse = nullptr;
  QPushButton* m_send = nullptr;
  QLabel* m_status = nullptr;
};

} // namespace qv::mail
