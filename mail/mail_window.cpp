// The Quick Mailer window: controls, the send on a worker thread, addresses and attachments.
#include "mail/mail_window.h"

#include "mail/address_book_dialog.h"
#include "platform/mail/mapi_results.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace qv::mail {

namespace {

// Gives each control a fixed object name so it can be found by that name.
template <class W>
W* named(W* widget, const char* objectName)
{
  widget->setObjectName(QLatin1String(objectName));
  return widget;
}

QPushButton* button(const char* objectName, const QString& caption, const QString& hint = {})
{
  auto* b = named(new QPushButton(caption), objectName);
  b->setToolTip(hint);
  return b;
}

// handedOver is the Show Dialog choice: with the compose window shown, the mail client holds the
// message, and "Sent." would be untrue.
QString sentStatus(bool handedOver)
{
  return handedOver ? QStringLiteral("Handed over to the mail client: it is sent only when you send it there.")
                    : QStringLiteral("Sent.");
}

} // namespace

MailWindow::MailWindow(QWidget* parent) : QDialog(parent), m_mail(new QuickMail(this))
{
  setObjectName(QStringLiteral("frmMail"));
  setWindowTitle(QStringLiteral("Quick Mailer"));
  m_mail->setObjectName(QStringLiteral("AFQuickMail1"));
  m_mail->setErrorMessage(QStringLiteral("Error sending mail"));
  m_mail->setShowDialog(false);
  // When a Prompts errorBox is set it replaces the critical message box, so QuickMail errors can
  // be shown without a modal window.
  m_mail->setErrorBox([this](const QString& text) {
    if (m_prompts.errorBox)
      m_prompts.errorBox(text);
    else
      QMessageBox::critical(this, QGuiApplication::applicationDisplayName(), text);
  });
  // Both attachment signals lead to the same message.
  const auto attachmentNotFound = [this] { showMessage(QStringLiteral("Attachment not found!")); };
  connect(m_mail, &QuickMail::attachmentNotFound, this, attachmentNotFound);
  connect(m_mail, &QuickMail::attachmentOpenFailure, this, attachmentNotFound);
  // finished arrives on the GUI thread. The worker's result goes through finishSend, the same path
  // a failed prepareSend takes.
  connect(&m_watcher, &QFutureWatcher<TransportResult>::finished, this,
          [this] { finishSend(m_watcher.result()); });
  buildControls();
  // This must run after buildControls, because m_from exists only from then on.
  fillAccounts();
  resize(651, 506);
}

MailWindow::~MailWindow()
{
  // The worker holds only its own job; stop it and wait, so that nothing outlives the window.
  if (m_abort)
    m_abort->store(true);
  // Blocks until any running delivery returns. The abort flag raised just above is what lets it
  // return early.
  m_watcher.waitForFinished();
}

void MailWindow::setPrompts(Prompts prompts)
{
  m_prompts = std::move(prompts);
}

void MailWindow::buildControls()
{
  m_from = named(new QComboBox, "ComboBox1");
  m_from->setEditable(true);
  // With NoInsert, a typed address is sent through currentText but is not added to the account
  // list.
  m_from->setInsertPolicy(QComboBox::NoInsert);
  m_to = named(new QPlainTextEdit, "Memo2");
  m_cc = named(new QPlainTextEdit, "Memo3");
  m_bcc = named(new QPlainTextEdit, "Memo4");
  m_subject = named(new QLineEdit, "Edit3");
  m_message = named(new QPlainTextEdit, "Memo1");
  QPushButton* toButton = button("SpeedButton6", QStringLiteral("TO"));
  QPushButton* ccButton = button("SpeedButton8", QStringLiteral("CC"));
  QPushButton* bccButton = button("SpeedButton7", QStringLiteral("BCC"));
  for (QPlainTextEdit* memo : {m_to, m_cc, m_bcc})
    memo->setMaximumHeight(52);

  m_attachments = named(new QListWidget, "ListBox1");
  m_attachments->setToolTip(QStringLiteral("Press right mouse button to add or remove files from list"));
  m_attachments->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Right-click shows the Add and Remove actions, as the tool tip says.
  m_attachments->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* add = named(new QAction(QStringLiteral("Add"), m_attachments), "Add1");
  auto* remove = named(new QAction(QStringLiteral("Remove"), m_attachments), "Remove1");
  m_attachments->addActions({add, remove});
  QPushButton* addSmall = button("AttachAddButton", QStringLiteral("+"), QStringLiteral("Add"));
  QPushButton* removeSmall = button("AttachRemoveButton", QStringLiteral("-"), QStringLiteral("Remove"));
  for (QPushButton* b : {addSmall, removeSmall})
    b->setFixedSize(22, 22);

  auto* showDialog = named(new QGroupBox(QStringLiteral("Show Dialog")), "RadioGroup1");
  m_dialogTrue = named(new QRadioButton(QStringLiteral("TRUE")), "RadioTrue");
  m_dialogFalse = named(new QRadioButton(QStringLiteral("FALSE")), "RadioFalse");
  // FALSE is checked to match setShowDialog(false) in the constructor.
  m_dialogFalse->setChecked(true);
  auto* dialogLayout = new QHBoxLayout(showDialog);
  dialogLayout->addWidget(m_dialogTrue);
  dialogLayout->addWidget(m_dialogFalse);

  m_send = button("SpeedButton1", QStringLiteral("Send"), QStringLiteral("Send Email"));
  QPushButton* book = button("SpeedButton9", QStringLiteral("Address\nBook"), QStringLiteral("Open and edit address book"));
  QPushButton* reset = button("SpeedButton5", QStringLiteral("Reset\nAll"), QStringLiteral("Clear all contents"));
  QPushButton* close = button("SpeedButton4", QStringLiteral("Close"));
  m_status = named(new QLabel, "StatusLabel");
  m_status->setWordWrap(true);

  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel(QStringLiteral("From:")), 0, 0);
  fields->addWidget(m_from, 0, 1);
  fields->addWidget(toButton, 1, 0, Qt::AlignTop);
  fields->addWidget(m_to, 1, 1);
  fields->addWidget(ccButton, 2, 0, Qt::AlignTop);
  fields->addWidget(m_cc, 2, 1);
  fields->addWidget(bccButton, 3, 0, Qt::AlignTop);
  fields->addWidget(m_bcc, 3, 1);
  fields->addWidget(new QLabel(QStringLiteral("Subject:")), 4, 0);
  fields->addWidget(m_subject, 4, 1);
  fields->addWidget(new QLabel(QStringLiteral("Message:")), 5, 0, Qt::AlignTop);
  fields->addWidget(m_message, 5, 1);
  // Gives the message row all the spare height.
  fields->setRowStretch(5, 1);

  auto* attachHead = new QHBoxLayout;
  attachHead->addWidget(new QLabel(QStringLiteral("Attachments:")), 1);
  attachHead->addWidget(addSmall);
  attachHead->addWidget(removeSmall);
  auto* side = new QVBoxLayout;
  side->addLayout(attachHead);
  side->addWidget(m_attachments, 1);
  side->addWidget(showDialog);
  for (QPushButton* b : {m_send, book, reset, close})
    side->addWidget(b);

  auto* columns = new QHBoxLayout;
  columns->addLayout(fields, 3);
  columns->addLayout(side, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns, 1);
  layout->addWidget(m_status);

  for (QPushButton* b : {toButton, ccButton, bccButton})
    connect(b, &QPushButton::clicked, this, &MailWindow::chooseAddresses);
  connect(add, &QAction::triggered, this, &MailWindow::addAttachments);
  connect(addSmall, &QPushButton::clicked, this, &MailWindow::addAttachments);
  connect(remove, &QAction::triggered, this, &MailWindow::removeAttachments);
  connect(removeSmall, &QPushButton::clicked, this, &MailWindow::removeAttachments);
  connect(m_send, &QPushButton::clicked, this, &MailWindow::send);
  connect(book, &QPushButton::clicked, this, &MailWindow::openAddressBook);
  connect(reset, &QPushButton::clicked, this, &MailWindow::resetAll);
  connect(close, &QPushButton::clicked, this, &MailWindow::closeWindow);
}

// ComboAccounts: the account addresses, the default one selected.
void MailWindow::fillAccounts()
{
  m_from->clear();
  m_from->addItems(m_mail->accountAddresses());
  // The stored index is capped at the last account. For example, index 5 with three accounts
  // selects index 2.
  if (m_from->count() > 0)
    m_from->setCurrentIndex(qMin(m_mail->comboIndex(), m_from->count() - 1));
}

void MailWindow::addAttachment(const QString& path)
{
  m_attachments->addItem(path);
}

QStringList MailWindow::attachments() const
{
  QStringList out;
  for (int i = 0; i < m_attachments->count(); ++i)
    out << m_attachments->item(i)->text();
  return out;
}

void MailWindow::setNote(const QString& text)
{
  m_status->setText(text);
}

QString MailWindow::status() const
{
  return m_status->text();
}

// Sending -----------------------------------------------------------------------------------------------------

void MailWindow::send()
{
  // A Send while a worker runs is ignored, as a second guard next to the disabled Send button.
  if (isSending())
    return;
  // The choice is read at every send, so FALSE after TRUE sends without the compose window again.
  m_mail->setShowDialog(m_dialogTrue->isChecked());
  m_mail->setFromEmail(m_from->currentText());
  // Each field is copied into m_mail at the moment of sending, so edits made since the last send
  // count.
  m_mail->toEmail() = textLines(m_to->toPlainText());
  m_mail->toCcEmail() = textLines(m_cc->toPlainText());
  m_mail->toBccEmail() = textLines(m_bcc->toPlainText());
  m_mail->setSubject(m_subject->text());
  m_mail->fileNames() = attachments();
  m_mail->textToSend() = textLines(m_message->toPlainText());

  // prepareSend builds the job on the GUI thread. With no job, its result goes straight to
  // finishSend and no worker starts.
  const QuickMail::Prepared prepared = m_mail->prepareSend();
  if (!prepared.job) {
    finishSend(TransportResult{prepared.result, -1, {}});
    return;
  }
  // Each send gets a fresh flag. The worker shares ownership of it, so it stays valid however long
  // delivery takes.
  m_abort = std::make_shared<std::atomic_bool>(false);
  setBusy(true);
  // The job and the flag are captured by value, and the worker touches no widget.
  m_watcher.setFuture(QtConcurrent::run([job = prepared.job, abort = m_abort] {
    return QuickMail::deliver(*job, abort.get());
  }));
}

void MailWindow::finishSend(const TransportResult& outcome)
{
  setBusy(false);
  // completeSend decides success and fills lastError and lastDetail, which the failure text below
  // reads.
  const bool ok = m_mail->completeSend(outcome);
  if (ok) {
    m_status->setText(sentStatus(m_mail->showDialog()));
  } else {
    QString text = QStringLiteral("Not sent: ") + m_mail->lastError();
    if (!m_mail->lastDetail().isEmpty())
      text += QLatin1Char(' ') + m_mail->lastDetail();
    m_status->setText(text);
  }
  Q_EMIT sendFinished(outcome.result);
  // reject() sets this during a send. It is cleared first so that a later send does not close the
  // window. QDialog::reject is called directly, past this class's override.
  if (m_closeAfterSend) {
    m_closeAfterSend = false;
    QDialog::reject();
  }
}

void MailWindow::setBusy(bool busy)
{
  m_send->setEnabled(!busy);
  if (busy) {
    m_status->setText(QStringLiteral("Sending..."));
    // Only the cursor changes, so the window still takes input, such as closing to cancel.
    setCursor(Qt::BusyCursor);
  } else {
    unsetCursor();
  }
}

void MailWindow::closeWindow()
{
  reject();
}

void MailWindow::reject()
{
  if (!isSending()) {
    QDialog::reject();
    return;
  }
  // Closing during a send stops it; the window closes once the worker has reported.
  m_closeAfterSend = true;
  // Raises the flag given to deliver. finishSend then closes the window when the worker reports.
  m_abort->store(true);
}

// Reset, addresses, attachments -------------------------------------------------------------------------------

void MailWindow::resetAll()
{
  for (QPlainTextEdit* memo : {m_to, m_cc, m_bcc, m_message})
    memo->clear();
  m_subject->clear();
  m_attachments->clear();
  // Also clears m_mail's own copy of the message. The From account stays as chosen.
  m_mail->clearMessage();
}

bool MailWindow::browseAddressBook(QPlainTextEdit* to, QPlainTextEdit* cc, const QString& caption, int editFields,
                                   QPlainTextEdit* bcc)
{
  AddressBookDialog book(caption, editFields, this);
  // When a Prompts runDialog is set it runs the dialog in place of exec().
  const int answer = m_prompts.runDialog ? m_prompts.runDialog(book) : book.exec();
  // A cancelled dialog, or a browse-only one, never copies anything. The resulting false makes
  // chooseAddresses report "No addresses added".
  if (answer != QDialog::Accepted || editFields == 0)
    return false;
  bool added = false;
  const std::pair<RecipientClass, QPlainTextEdit*> targets[] = {
      {RecipientClass::To, to}, {RecipientClass::Cc, cc}, {RecipientClass::Bcc, bcc}};
  for (const auto& [c, memo] : targets) {
    // openAddressBook passes null for all three boxes, so nothing is copied.
    if (!memo)
      continue;
    for (const QString& recipient : book.chosen(c)) {
      // Each recipient goes on its own line of the box, after what is there already.
      memo->appendPlainText(recipient);
      added = true;
    }
  }
  return added;
}

void MailWindow::chooseAddresses()
{
  if (!browseAddressBook(m_to, m_cc, QStringLiteral("Select your address book"), 4, m_bcc))
    showMessage(QStringLiteral("No addresses added"));
}

void MailWindow::showMessage(const QString& text)
{
  if (m_prompts.message)
    m_prompts.message(text);
  else
    QMessageBox::information(this, QGuiApplication::applicationDisplayName(), text);
}

void MailWindow::openAddressBook()
{
  browseAddressBook(nullptr, nullptr, QStringLiteral("Address Book"), 0, nullptr);
}

void MailWindow::addAttachments()
{
  // A cancelled file dialog gives an empty path and adds nothing. Duplicate paths are not checked.
  const QString path = m_prompts.chooseFile ? m_prompts.chooseFile() : QFileDialog::getOpenFileName(this);
  if (!path.isEmpty())
    m_attachments->addItem(path);
}

void MailWindow::removeAttachments()
{
  // Deleting the selected items removes them from the list, so they are left out of the next send.
  qDeleteAll(m_attachments->selectedItems());
}

} // namespace qv::mail
