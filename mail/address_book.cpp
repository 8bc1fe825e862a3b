// The address book in the settings store.
#include "mail/address_book.h"

#include "platform/mail/mime_message.h"
#include "platform/registry/registry.h"

#include <algorithm>

namespace qv::mail {

QString AddressBookEntry::recipient() const
{
  const QString n = name.trimmed();
  return n.isEmpty() ? address : n + QStringLiteral(" <") + address + QLatin1Char('>');
}

QList<AddressBookEntry> readAddressBook()
{
  QList<AddressBookEntry> entries;
  Registry r;
  // When the key cannot be opened, the caller gets an empty book rather than an error.
  if (!r.openKey(kAddressBookKey, false))
    return entries;
  // Each value name is an address and its string data is the display name. An empty value name is
  // skipped.
  for (const QString& address : r.valueNames()) {
    if (!address.isEmpty())
      entries << AddressBookEntry{r.readString(address), address};
  }
  // Value names come back in store order, so the list is sorted by address ignoring case, the same
  // order addEntry keeps in the dialog.
  std::sort(entries.begin(), entries.end(), [](const AddressBookEntry& a, const AddressBookEntry& b) {
    return a.address.compare(b.address, Qt::CaseInsensitive) < 0;
  });
  return entries;
}

QStringList writeAddressBook(const QList<AddressBookEntry>& entries)
{
  QStringList problems;
  Registry r;
  // The whole key is removed first so that addresses left out of `entries` disappear. The loop
  // then writes back only the entries that pass the checks.
  r.deleteKey(kAddressBookKey);
  if (!r.openKey(kAddressBookKey, true))
    return {QStringLiteral("the settings cannot be written")};
  for (const AddressBookEntry& e : entries) {
    const ParsedAddress parsed = parseAddress(e.address);
    // The store's key paths use "/" and "\" between keys: an address holding them cannot be a value name.
    if (!parsed.ok || !parsed.name.isEmpty() || e.address.contains(QLatin1Char('/'))) {
      problems << QStringLiteral("\"%1\" is not an e-mail address").arg(e.address);
      continue;
    }
    // The value is keyed by the parsed address, so a later entry with the same parsed address
    // overwrites an earlier one's name.
    r.writeString(parsed.address, e.name.trimmed());
  }
  if (!r.flush())
    problems << QStringLiteral("the settings cannot be written");
  return problems;
}

} // namespace qv::mail
