// The program's own address book, kept in the settings store under Software\Brightfold\Quorvale\Mail\Address Book:
// one value per entry, named by the address and holding the display name. QtCore only.
#pragma once

#include <QList>
#include <QString>

namespace qv::mail {

inline const QString kAddressBookKey = QStringLiteral("Software\\Brightfold\\Quorvale\\Mail\\Address Book");

struct AddressBookEntry {
  QString name;
  QString address;
  // "Name <address>", or the address alone when there is no name: what a recipient box takes.
  QString recipient() const;
  bool operator==(const AddressBookEntry&) const = default;
};

// The entries in address order.
QList<AddressBookEntry> readAddressBook();
// Replaces the stored book. Entries whose address is not a usable address are left out; the reasons come back.
QStringList writeAddressBook(const QList<AddressBookEntry>& entries);

} // namespace qv::mail
