// What the Preferences dialog shows about the computer: user, processor, time zone, system, language and
// connection. QtCore/QtNetwork only: no widgets. A value the system cannot tell is left empty; the dialog
// shows kUnknownValue for it, never a made-up one.
#pragma once

#include <QByteArray>
#include <QString>

namespace qv {

inline const QString kUnknownValue = QStringLiteral("\u2014"); // em dash

struct SystemInfo {
  QString userName;          // login name
  QString registeredOwner;   // the user's full name from the account database (GECOS); no owner registration
  QString organisation;      // no Linux equivalent: always empty
  QString timeZone;          // standard name of the system time zone, else its id
  QString connection;        // "Online" / "Offline"; empty when unknown
  QString productName;       // os-release PRETTY_NAME
  QString processorType;     // /proc/cpuinfo "model name", else the CPU architecture
  QString languageName;      // native name of the system locale's language
  QString processorVendor;   // /proc/cpuinfo "vendor_id"
  QString productId;         // os-release ID and VERSION_ID ("debian 12"), never a machine identifier
};

// Reads the running system. Loads a network-information backend once for the connection state.
SystemInfo gatherSystemInfo();

// The login name of the running user (account database, else $USER/$LOGNAME, else the numeric id).
QString systemUserName();

// The full name of a GECOS field: the text before the first comma; "" when absent.
QString fullNameFromGecos(const QByteArray& gecos);

struct CpuDescription {
  QString model;
  QString vendor;
};
// Parses /proc/cpuinfo text; the first processor's "model name" and "vendor_id".
CpuDescription parseCpuInfo(const QByteArray& text);

struct OsRelease {
  QString prettyName;
  QString id;
  QString versionId;
};
// Parses os-release text (KEY=value lines, values optionally quoted with shell escapes).
OsRelease parseOsRelease(const QByteArray& text);
// "ID VERSION_ID", or whichever of the two is present; "" when neither.
QString productIdText(const OsRelease& release);

enum class ConnectionState { Online, Offline, Unknown };
// From the system's network-information backend when one loads (reachability "Online" is online, any other
// known reachability offline); otherwise from the interfaces: online when a non-loopback interface is up and
// running with an address.
ConnectionState connectionState();
QString connectionText(ConnectionState state); // "" for Unknown

} // namespace qv
