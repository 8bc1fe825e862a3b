// Reads the interface-language text files and the action map. QtCore only; no file access, no widgets.
#include "settings/language_file.h"

#include <QList>

namespace qv {

namespace {

// A line is skipped when it is blank or whitespace-only, or when '#' is its very first character.
// A '#' that follows leading spaces does not mark a comment, so such a line is parsed as an entry.
bool isSkippedLine(QStringView line)
{
  return line.trimmed().isEmpty() || line.startsWith(u'#');
}

QString lineError(int lineNumber, const QString& what)
{
  return QStringLiteral("line %1: %2").arg(lineNumber).arg(what);
}

// Splits at the first tab; false when there is none.
bool splitAtTab(QStringView line, QStringView* key, QStringView* value)
{
  // Only the first tab splits the line, so the value may contain further literal tabs. For
  // example, "5\ta\tb" gives key "5" and value "a\tb".
  const qsizetype tab = line.indexOf(u'\t');
  if (tab < 0)
    return false;
  *key = line.left(tab);
  *value = line.mid(tab + 1);
  return true;
}

QList<QStringView> splitLines(const QString& text)
{
  QList<QStringView> lines;
  // Every line is kept, including empty ones, so a list index plus one is the line's number in the
  // file. A final newline yields an empty last line, and the callers skip it.
  for (QStringView line : QStringView(text).split(u'\n')) {
    // A trailing '\r' is removed so that files with CRLF line endings parse the same as files with
    // LF endings.
    if (line.endsWith(u'\r'))
      line.chop(1);
    lines.append(line);
  }
  return lines;
}

} // namespace

QString unescapeLanguageText(QStringView text)
{
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // A backslash at the very end of the text has nothing after it to escape, so it is copied as
    // written.
    if (c != u'\\' || i + 1 == text.size()) {
      out.append(c);
      continue;
    }
    const QChar next = text[i + 1];
    if (next == u't')
      out.append(u'\t');
    else if (next == u'n')
      out.append(u'\n');
    else if (next == u'\\')
      out.append(u'\\');
    else {
      // For an unknown sequence only the backslash is written here; the next character is appended
      // on the following pass. For example, "a\qb" stays "a\qb".
      out.append(c);
      continue;
    }
    // This skips the escape letter that was just consumed.
    ++i;
  }
  return out;
}

QString escapeLanguageText(const QString& text)
{
  QString out = text;
  // Backslashes are doubled first so that the backslashes added for tab and newline are not
  // doubled again. This keeps unescapeLanguageText(escapeLanguageText(s)) equal to s.
  out.replace(u'\\', QStringLiteral("\\\\"));
  out.replace(u'\t', QStringLiteral("\\t"));
  out.replace(u'\n', QStringLiteral("\\n"));
  return out;
}

LanguageFile parseLanguageFile(const QByteArray& utf8)
{
  LanguageFile file;
  const QString text = QString::fromUtf8(utf8);
  const QList<QStringView> lines = splitLines(text);
  for (int i = 0; i < lines.size(); ++i) {
    QStringView line = lines[i];
    // A leading U+FEFF is dropped from the first line only, so that the first key still reads as a
    // number.
    if (i == 0 && line.startsWith(QChar(0xFEFF)))
      line = line.mid(1);
    if (isSkippedLine(line))
      continue;
    QStringView key, value;
    if (!splitAtTab(line, &key, &value)) {
      file.errors.append(lineError(i + 1, QStringLiteral("no tab between number and text")));
      continue;
    }
    if (key.startsWith(u'@')) {
      // Metadata keys lose their '@'. A repeated key is overwritten, so the last value wins,
      // unlike numbered entries.
      file.metadata.insert(key.mid(1).toString(), value.toString());
      continue;
    }
    bool ok = false;
    const int number = key.toInt(&ok);
    // Negative numbers are rejected along with text that is not a number.
    if (!ok || number < 0) {
      file.errors.append(lineError(i + 1, QStringLiteral("\"%1\" is not an entry number").arg(key)));
      continue;
    }
    // For a duplicate number the first occurrence is kept and each later one is reported as an
    // error.
    if (file.entries.contains(number)) {
      file.errors.append(lineError(i + 1, QStringLiteral("entry %1 appears twice").arg(number)));
      continue;
    }
    // For example, the line "12\tSave\\tAll" stores entry 12 as "Save", a real tab, then "All".
    file.entries.insert(number, unescapeLanguageText(value));
  }
  return file;
}

ActionMap parseActionMap(const QByteArray& utf8)
{
  ActionMap map;
  const QString text = QString::fromUtf8(utf8);
  const QList<QStringView> lines = splitLines(text);
  for (int i = 0; i < lines.size(); ++i) {
    if (isSkippedLine(lines[i]))
      continue;
    const QList<QStringView> fields = lines[i].split(u'\t');
    bool captionOk = false, hintOk = false;
    // A line with exactly three fields is the only accepted form. With any other field count both
    // flags stay false, so the line is reported.
    const int caption = fields.size() == 3 ? fields[1].toInt(&captionOk) : 0;
    const int hint = fields.size() == 3 ? fields[2].toInt(&hintOk) : 0;
    if (!captionOk || !hintOk || fields[0].isEmpty()) {
      map.errors.append(lineError(i + 1, QStringLiteral("expected action, caption number and hint number")));
      continue;
    }
    const QString name = fields[0].toString();
    // For a duplicate action name the first occurrence is kept, and `order` lists accepted names
    // only.
    if (map.actions.contains(name)) {
      map.errors.append(lineError(i + 1, QStringLiteral("action %1 appears twice").arg(name)));
      continue;
    }
    map.actions.insert(name, {caption, hint});
    map.order.append(name);
  }
  return map;
}

} // namespace qv
