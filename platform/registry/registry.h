// The registry semantics the program relies on (keys by path, typed values, open-with-create), stored in an
// INI file on Linux and in the real registry on Windows. QtCore only.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace qv {

enum class RegistryRoot { CurrentUser, ClassesRoot };

// One cursor on the store, in the manner of a registry object: open a key by path, read and write its values,
// close it. Every instance sees what any other instance of the process wrote. Failure never throws: a missing
// key or value reads as the given default, and a store that is corrupt or cannot be written is read as far as
// it can be and otherwise behaves as empty.
class Registry {
public:
  explicit Registry(RegistryRoot root = RegistryRoot::CurrentUser);
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // Paths use "\" between keys; a leading "\" is allowed and ignored.
  bool openKey(const QString& path, bool canCreate);
  void closeKey();
  bool isOpen() const { return m_open; }
  QString currentPath() const { return m_path; }
  bool keyExists(const QString& path) const;
  bool deleteKey(const QString& path);

  // Value names are case-sensitive here; "" is the key's default value.
  bool valueExists(const QString& name) const;
  bool deleteValue(const QString& name);
  QStringList valueNames() const;
  QStringList keyNames() const;

  QString readString(const QString& name, const QString& fallback = {}) const;
  quint32 readInteger(const QString& name, quint32 fallback = 0) const;
  bool readBool(const QString& name, bool fallback = false) const;
  void writeString(const QString& name, const QString& value);
  void writeInteger(const QString& name, quint32 value);
  void writeBool(const QString& name, bool value);

  // Writes pending changes to disk; false when the store cannot be written (the values stay in memory).
  bool flush();

  // The INI file that holds the current user's keys on this platform (empty on Windows).
  static QString storeFile();

private:
  QString group(const QString& path) const;
  QString valueKey(const QString& name) const;

  RegistryRoot m_root;
  QString m_path;
  bool m_open = false;
  struct Store;
  Store* m_store;
};

} // namespace qv
