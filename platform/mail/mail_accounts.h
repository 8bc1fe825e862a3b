// The mail accounts of the settings store, in the manner of the Internet account settings: key
// Software\Brightfold\Quorvale\Mail with "Default Mail Account" (the name of the default account's sub-key) and
// one sub-key of Accounts per account, whose "SMTP Email Address" is its address and whose optional
// "Msmtp Account" names the account of msmtp's configuration that sends for it. Keys are read and written, never
// created here (addMailAccount, for setting up, excepted). QtCore only.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qv::mail {

inline const QString kMailKey = QStringLiteral("Software\\Brightfold\\Quorvale\\Mail");
inline const QString kAccountsKey = QStringLiteral("Software\\Brightfold\\Quorvale\\Mail\\Accounts");
inline const QString kDefaultAccountValue = QStringLiteral("Default Mail Account");
inline const QString kAddressValue = QStringLiteral("SMTP Email Address");
inline const QString kServiceAccountValue = QStringLiteral("Msmtp Account");

struct MailAccount {
  QString name;           // the sub-key
  QString address;        // "SMTP Email Address"
  QString serviceAccount; // "Msmtp Account"; empty: the service's default
};

// What LoadAccounts reads when the component is created. Sub-keys without an address are not mail accounts.
struct MailAccountList {
  QString defaultAccount;  // "Default Mail Account" as it was
  QString defaultAddress;  // that account's address; empty when it is not among the accounts
  int defaultIndex = -1;   // its position in accounts; -1 when not found
  QList<MailAccount> accounts; // store order
  QStringList addresses() const;
};

MailAccountList loadMailAccounts();
std::optional<MailAccount> mailAccountNamed(const QString& name);
// The first account whose address equals `address`, letter case ignored.
std::optional<MailAccount> mailAccountWithAddress(const QString& address);
QString defaultMailAccountName();
// Writes "Default Mail Account"; false when the Mail key does not exist.
bool writeDefaultMailAccount(const QString& name);
// Creates the account's sub-key (and the Mail key); makes it the default when asked.
void addMailAccount(const MailAccount& account, bool makeDefault);

// Makes another account the default for the lifetime of the object and writes the old name back when it ends,
// whatever happened in between.
class DefaultAccountSwitch {
public:
  DefaultAccountSwitch(const QString& switchTo, const QString& restoreTo);
  ~DefaultAccountSwitch();
  DefaultAccountSwitch(const DefaultAccountSwitch&) = delete;
  DefaultAccountSwitch& operator=(const DefaultAccountSwitch&) = delete;

private:
  QString m_restoreTo;
};

} // namespace qv::mail
