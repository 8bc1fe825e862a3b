// Reads the interface-language text files (number<TAB>text lines, "@key<TAB>value" metadata) and the
// action-to-number map. Pure parsing over QtCore; no file access, no widgets.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace qv {

// One parsed language file. Lines that cannot be read are skipped and described in `errors`
// ("line 12: …"); everything else is kept, so a damaged file still yields what it holds.
struct LanguageFile {
  QHash<int, QString> entries;
  QHash<QString, QString> metadata;
  QStringList errors;
};

// "\t", "\n" and "\\" are the escapes; any other backslash sequence is kept as written.
QString unescapeLanguageText(QStringView text);
QString escapeLanguageText(const QString& text);

LanguageFile parseLanguageFile(const QByteArray& utf8);

struct ActionTextNumbers {
  int caption = 0;
  int hint = 0;
};

struct ActionMap {
  QHash<QString, ActionTextNumbers> actions;
  QStringList order; // as listed in the file
  QStringList errors;
};

// Lines "actionName<TAB>captionNumber<TAB>hintNumber"; "#" starts a comment line.
ActionMap parseActionMap(const QByteArray& utf8);

} // namespace qv
