// The numbered interface texts of every registered language, the current language, and the switch between
// them. Tables are compiled in as Qt resources. QtCore/QtGui only; no widgets.
#pragma once

#include "settings/language_file.h"

#include <QFontDatabase>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace qv {

struct InterfaceLanguage {
  QString name;     // as shown and stored under "Language", e.g. "Russian"
  int charset = 0;  // Windows font character set number, e.g. 204
  QString code;     // file name without ".lang", e.g. "ru-RU"
  bool rightToLeft = false;
};

struct LanguageSwitchResult {
  bool ok = false;
  QString message; // empty on success; "Invalid language: " + name for an unknown name
};

// The short hint (before "|") and the status-bar text (after it; the whole text when there is no "|").
QString shortHint(const QString& hint);
QString statusHint(const QString& hint);

// The writing system a Windows character set number stands for (Latin for 0 and the Latin code pages).
QFontDatabase::WritingSystem writingSystemForCharset(int charset);

// Owns the parsed tables and the current language, "English (US)" at first. Tables are read lazily from
// `root` (":/qv/lang" unless a folder is given, for tests) and kept for the object's life. text() of the
// current language falls back to the English text when the current table lacks the number, and to an empty
// string when English lacks it too. A switch that fails leaves the current language as it was. Not
// thread-safe: use it from the GUI thread.
class LanguageTable : public QObject {
  Q_OBJECT

public:
  explicit LanguageTable(QObject* parent = nullptr);
  explicit LanguageTable(const QString& root, QObject* parent = nullptr);

  // The process-wide table the windows share.
  static LanguageTable& shared();

  static const QList<InterfaceLanguage>& registeredLanguages();
  static std::optional<InterfaceLanguage> findLanguage(const QString& name);
  static QString defaultLanguageName();

  QString current() const { return m_current.name; }
  const InterfaceLanguage& currentLanguage() const { return m_current; }
  int charset() const { return m_current.charset; }

  LanguageSwitchResult switchTo(const QString& name);

  QString text(int number) const;
  QString englishText(int number) const;
  // Whether the current language's own table holds the number (without the English fallback).
  bool hasOwnText(int number) const;
  // The numbers a language's own table holds; empty for an unknown or unreadable language.
  QList<int> numbers(const QString& languageName) const;
  // Problems met while reading a language's table ("line 12: …"), or why it could not be read.
  QStringList loadErrors(const QString& languageName) const;
  QHash<QString, QString> metadata(const QString& languageName) const;

  // Caption and hint of an editing action (e.g. "rvActionNew1") in the current language; empty when the
  // action is not in the map.
  QString caption(const QString& actionName) const;
  QString hint(const QString& actionName) const;
  static std::optional<ActionTextNumbers> actionTextNumbers(const QString& actionName);
  static QStringList actionNames();

Q_SIGNALS:
  void languageChanged(const QString& name);

private:
  struct Table {
    bool readable = false;
    LanguageFile file;
  };
  const Table& table(const InterfaceLanguage& language) const;

  QString m_root;
  InterfaceLanguage m_current;
  mutable QHash<QString, Table> m_tables; // by language code
};

} // namespace qv
