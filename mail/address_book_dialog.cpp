// The address book window.
#include "mail/address_book_dialog.h"

#include "platform/mail/mime_message.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace qv::mail {

namespace {

// Gives each widget a fixed object name, which is how control() finds it by name.
template <class W>
W* named(W* widget, const char* objectName)
{
  widget->setObjectName(QLatin1String(objectName));
  return widget;
}

} // namespace

// Builds the entry list, the name and address edits, Add, Delete and the problem label. With edit
// fields it also builds the three recipient rows. Last, it loads the stored book.
AddressBookDialog::AddressBookDialog(const QString& caption, int editFields, QWidget* parent)
    : QDialog(parent), m_editFields(editFields)
{
  setObjectName(QStringLiteral("AddressBook"));
  setWindowTitle(caption);
  m_entries = named(new QTreeWidget, "EntryList");
  m_entries->setColumnCount(2);
  m_entries->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Address")});
  m_entries->setRootIsDecorated(false);
  m_entries->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_name = named(new QLineEdit, "NameEdit");
  m_address = named(new QLineEdit, "AddressEdit");
  m_problem = named(new QLabel, "ProblemLabel");
  auto* add = named(new QPushButton(QStringLiteral("Add")), "AddEntryButton");
  auto* remove = named(new QPushButton(QStringLiteral("Delete")), "DeleteEntryButton");
  connect(add, &QPushButton::clicked, this, &AddressBookDialog::addEntry);
  connect(remove, &QPushButton::clicked, this, &AddressBookDialog::deleteEntries);

  auto* layout = new QGridLayout(this);
  layout->addWidget(m_entries, 0, 0, 1, 4);
  layout->addWidget(new QLabel(QStringLiteral("Name:")), 1, 0);
  layout->addWidget(m_name, 1, 1);
  layout->addWidget(new QLabel(QStringLiteral("Address:")), 1, 2);
  layout->addWidget(m_address, 1, 3);
  auto* editButtons = new QHBoxLayout;
  editButtons->addWidget(add);
  editButtons->addWidget(remove);
  editButtons->addWidget(m_problem, 1);
  layout->addLayout(editButtons, 2, 0, 1, 4);

  // Any non-zero value adds the recipient boxes, not only 4.
  if (editFields != 0) {
    const struct {
      RecipientClass c;
      const char* button;
      const char* caption;
      const char* list;
    } boxes[] = {{RecipientClass::To, "ToButton", "To ->", "ToList"},
                 {RecipientClass::Cc, "CcButton", "CC ->", "CcList"},
                 {RecipientClass::Bcc, "BccButton", "BCC ->", "BccList"}};
    // To, CC and BCC take rows 3 to 5; OK and Cancel sit on row 7 whether or not these rows exist.
    int row = 3;
    for (const auto& box : boxes) {
      auto* button = named(new QPushButton(QLatin1String(box.caption)), box.button);
      auto* chosen = named(new QListWidget, box.list);
      chosen->setMaximumHeight(60);
      // RecipientClass runs from 1 to 3, so To goes in m_lists[0] and Bcc in m_lists[2]. list()
      // uses the same minus-one offset.
      m_lists[int(box.c) - 1] = chosen;
      // Copied out of the array element so the lambda captures a plain value.
      const RecipientClass c = box.c;
      connect(button, &QPushButton::clicked, this, [this, c] { choose(c); });
      layout->addWidget(button, row, 0);
      layout->addWidget(chosen, row++, 1, 1, 3);
    }
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &AddressBookDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &AddressBookDialog::reject);
  layout->addWidget(buttons, 7, 0, 1, 4);
  resize(520, editFields ? 460 : 340);
  // The tree starts as the stored book, in readAddressBook's address order.
  fill(readAddressBook());
}

void AddressBookDialog::fill(const QList<AddressBookEntry>& entries)
{
  m_entries->clear();
  for (const AddressBookEntry& e : entries)
    m_entries->addTopLevelItem(new QTreeWidgetItem({e.name, e.address}));
}

QList<AddressBookEntry> AddressBookDialog::entries() const
{
  QList<AddressBookEntry> out;
  // Rows are returned as shown, without trimming or checks. writeAddressBook applies the rules
  // when OK is pressed.
  for (int i = 0; i < m_entries->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = m_entries->topLevelItem(i);
    out << AddressBookEntry{item->text(0), item->text(1)};
  }
  return out;
}

QString AddressBookDialog::problem() const
{
  return m_problem->text();
}

void AddressBookDialog::addEntry()
{
  const ParsedAddress parsed = parseAddress(m_address->text());
  // The same kind of test writeAddressBook makes: a bare, parsable address with no "/". On failure
  // the typed text stays in the edits so it can be corrected.
  if (!parsed.ok || !parsed.name.isEmpty() || parsed.address.contains(QLatin1Char('/'))) {
    m_problem->setText(QStringLiteral("\"%1\" is not an e-mail address").arg(m_address->text()));
    return;
  }
  m_problem->clear();
  QList<AddressBookEntry> all = entries();
  all.removeIf([&](const AddressBookEntry& e) { return e.address.compare(parsed.address, Qt::CaseInsensitive) == 0; });
  all << AddressBookEntry{m_name->text().trimmed(), parsed.address};
  // Sorted again so the tree keeps the order readAddressBook produces.
  std::sort(all.begin(), all.end(), [](const AddressBookEntry& a, const AddressBookEntry& b) {
    return a.address.compare(b.address, Qt::CaseInsensitive) < 0;
  });
  fill(all);
  m_name->clear();
  m_address->clear();
}

void AddressBookDialog::deleteEntries()
{
  // Deleting a QTreeWidgetItem also removes it from the tree. With extended selection, several
  // rows can go at once.
  qDeleteAll(m_entries->selectedItems());
}

QListWidget* AddressBookDialog::list(RecipientClass c) const
{
  // Without edit fields the array stays all null, so this returns nullptr. choose() and chosen()
  // both check for that.
  return m_lists[int(c) - 1];
}

void AddressBookDialog::choose(RecipientClass c)
{
  QListWidget* target = list(c);
  if (!target)
    return;
  for (int i = 0; i < m_entries->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = m_entries->topLevelItem(i);
    // Selected entries are copied in list order, not in the order they were clicked. Choosing
    // again adds duplicates.
    if (item->isSelected())
      target->addItem(AddressBookEntry{item->text(0), item->text(1)}.recipient());
  }
}

QStringList AddressBookDialog::chosen(RecipientClass c) const
{
  QStringList out;
  if (const QListWidget* l = list(c)) {
    for (int i = 0; i < l->count(); ++i)
      out << l->item(i)->text();
  }
  return out;
}

void AddressBookDialog::accept()
{
  // The store has already been rewritten with the accepted entries when problems come back. The
  // dialog then stays open and shows the reasons joined by "; ".
  const QStringList problems = writeAddressBook(entries());
  if (!problems.isEmpty()) {
    m_problem->setText(problems.join(QStringLiteral("; ")));
    return;
  }
  // The dialog closes as Accepted only after a write with no problems.
  // MailWindow::browseAddressBook needs that result before it reads the chosen lists.
  QDialog::accept();
}

} // namespace qv::mail
