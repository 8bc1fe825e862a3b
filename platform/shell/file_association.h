// Registers the native document type with the desktop: freedesktop MIME type and .desktop entry in the
// user's data folder on Linux, the four HKEY_CLASSES_ROOT values on Windows. QtCore only, no widgets.
#pragma once

#include <QString>

namespace qv::shell {

struct AssociationFiles {
  QString mimePackage;  // <data>/mime/packages/quorvale.xml
  QString desktopEntry; // <data>/applications/quorvale.desktop
  QString icon;         // <data>/icons/hicolor/scalable/apps/quorvale.svg
};

// The user's data folder: $XDG_DATA_HOME, else ~/.local/share.
QString userDataFolder();
AssociationFiles associationFiles(const QString& dataFolder);

// The text of the MIME package and of the desktop entry for a program path (pure; for tests and writing).
QString mimePackageText();
QString desktopEntryText(const QString& programPath);
// One Exec argument quoted by the desktop-entry rules (reserved characters inside double quotes).
QString quoteExecArgument(const QString& argument);

// True when the program runs from a package install: its desktop entry lies in the share folder beside its bin
// folder, and the system-wide entry and MIME type already speak for it.
bool isInstalledSystemWide(const QString& programPath);

// Writes what differs from what is there and refreshes the MIME database when anything changed.
// iconSvg is the program icon's SVG data. Every failure is silent; the result says whether all files are in place.
bool associate(const QString& programPath, const QByteArray& iconSvg);

} // namespace qv::shell
