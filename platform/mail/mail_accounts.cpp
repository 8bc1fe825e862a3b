// The mail accounts of the settings store.
#include "platform/mail/mail_accounts.h"

#include "platform/registry/registry.h"

namespace qv::mail {

namespace {

QString accountKey(const QString& name)
{
  return kAccountsKey + QLatin1Char('\\') + name;
}

// Opens the key without creating it; a missing key, or one without an address value, gives
// nullopt, so such sub-keys are never taken for accounts.
std::optional<MailAccount> readAccount(const QString& name)
{
  Registry r;
  if (!r.openKey(accountKey(name), false) || !r.valueExists(kAddressValue))
    return std::nullopt;
  return MailAccount{name, r.readString(kAddressValue), r.readString(kServiceAccountValue)};
}

QStringList accountNames()
{
  Registry r;
  // A missing Accounts key gives an empty list, not an error.
  return r.openKey(kAccountsKey, false) ? r.keyNames() : QStringList();
}

} // namespace

QStringList MailAccountList::addresses() const
{
  QStringList out;
  for (const MailAccount& a : accounts)
    out << a.address;
  return out;
}

QString defaultMailAccountName()
{
  Registry r;
  return r.openKey(kMailKey, false) ? r.readString(kDefaultAccountValue) : QString();
}

MailAccountList loadMailAccounts()
{
  MailAccountList list;
  list.defaultAccount = defaultMailAccountName();
  // defaultIndex counts only accepted sub-keys, so it indexes accounts correctly even when
  // sub-keys without an address come before the default.
  for (const QString& name : accountNames()) {
    const std::optional<MailAccount> account = readAccount(name);
    if (!account)
      continue;
    if (name == list.defaultAccount) {
      list.defaultIndex = int(list.accounts.size());
      list.defaultAddress = account->address;
    }
    list.accounts << *account;
  }
  return list;
}

std::optional<MailAccount> mailAccountNamed(const QString& name)
{
  // An empty name is rejected without reading the store.
  return name.isEmpty() ? std::nullopt : readAccount(name);
}

std::optional<MailAccount> mailAccountWithAddress(const QString& address)
{
  for (const QString& name : accountNames()) {
    const std::optional<MailAccount> account = readAccount(name);
    // Store order decides which account is returned when two share an address.
    if (account && account->address.compare(address, Qt::CaseInsensitive) == 0)
      return account;
  }
  return std::nullopt;
}

bool writeDefaultMailAccount(const QString& name)
{
  Registry r;
  if (!r.openKey(kMailKey, false))
    return false;
  r.writeString(kDefaultAccountValue, name);
  return r.flush();
}

void addMailAccount(const MailAccount& account, bool makeDefault)
{
  Registry r;
  // The account key is closed before the Mail key is opened on the same Registry; the default is
  // written only if the Mail key can be opened or created, and the flush result is not reported.
  if (r.openKey(accountKey(account.name), true)) {
    r.writeString(kAddressValue, account.address);
    if (!account.serviceAccount.isEmpty())
      r.writeString(kServiceAccountValue, account.serviceAccount);
    r.closeKey();
  }
  if (makeDefault && r.openKey(kMailKey, true))
    r.writeString(kDefaultAccountValue, account.name);
  r.flush();
}

DefaultAccountSwitch::DefaultAccountSwitch(const QString& switchTo, const QString& restoreTo) : m_restoreTo(restoreTo)
{
  // The result is ignored: when the Mail key is missing nothing changes here or in the destructor.
  writeDefaultMailAccount(switchTo);
}

DefaultAccountSwitch::~DefaultAccountSwitch()
{
  writeDefaultMailAccount(m_restoreTo);
}

} // namespace qv::mail
