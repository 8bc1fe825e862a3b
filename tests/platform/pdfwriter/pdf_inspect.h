// Reads written PDF files back with independent tools only: qpdf (JSON objects, encryption), pdffonts,
// pdfinfo, pdfimages and poppler's text and page images. Tests only.
#pragma once

#include "platform/report/pdf_words.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace qv::test {

// qpdf's structural check: cross-reference table, objects and every stream decode.
inline bool qpdfChecks(const QString& pdf, QString* report = nullptr)
{
  // qpdf's combined report is kept even when the check passes, so a caller can print it next to a
  // failed expectation.
  const ToolRun run = runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
  if (report)
    *report = run.out + run.err;
  // Both conditions must hold. A zero exit whose output lacks the success phrase, for example one
  // that only lists warnings, still counts as a failure.
  return run.exitCode == 0 && run.out.contains(QLatin1String("No syntax or stream encoding errors"));
}

// One row of pdffonts.
struct PdfFontRow {
  QString name;
  QString type;
  QString encoding;
  // Each flag here and in the next two fields is set only by an exact "yes" in its column. Any
  // other text, or a cell left blank, reads as false.
  bool embedded = false;
  bool subset = false;
  bool toUnicode = false;
};

inline QList<PdfFontRow> pdfFonts(const QString& pdf)
{
  const QStringList lines = runProgram(QStringLiteral("pdffonts"), {pdf}).out.split(QLatin1Char('\n'));
  QList<PdfFontRow> rows;
  // Columns are fixed width; the dashes line below the header marks them.
  if (lines.size() < 2)
    return rows;
  QList<QPair<int, int>> columns;
  const QString dashes = lines.at(1);
  // Each run of dashes becomes one (start, width) column. For example "---- --" gives (0, 4) and
  // (5, 2). Runs may be separated by any number of blanks.
  for (int i = 0; i < dashes.size();) {
    if (dashes.at(i) != QLatin1Char('-')) {
      ++i;
      continue;
    }
    int end = i;
    while (end < dashes.size() && dashes.at(end) == QLatin1Char('-'))
      ++end;
    columns.append({i, end - i});
    i = end;
  }
  for (int l = 2; l < lines.size(); ++l) {
    const QString& line = lines.at(l);
    // Blank lines are skipped. If fewer than seven dash runs were found, every row is skipped,
    // because columns 0 to 5 are read below and a short header means the layout is not the
    // expected one.
    if (line.trimmed().isEmpty() || columns.size() < 7)
      continue;
    // The column width comes from its dash run, so text wider than its run is cut at the run's end
    // before trimming.
    const auto column = [&](int c) { return line.mid(columns[c].first, columns[c].second).trimmed(); };
    rows.append(PdfFontRow{column(0), column(1), column(2), column(3) == QLatin1String("yes"),
                           column(4) == QLatin1String("yes"), column(5) == QLatin1String("yes")});
  }
  return rows;
}

// qpdf's JSON view of every object ("obj:N 0 R" → {"value": …} or {"stream": {"dict": …}}), decrypted with
// the password when one is given.
class QpdfObjects {
public:
  // qpdf prints JSON version 2 limited to the "qpdf" key. If qpdf fails or the password is wrong,
  // the output does not parse, m_objects stays empty and isValid() returns false.
  explicit QpdfObjects(const QString& pdf, const QString& password = {})
  {
    QStringList args{QStringLiteral("--json=2"), QStringLiteral("--json-key=qpdf")};
    if (!password.isEmpty())
      args.append(QStringLiteral("--password=") + password);
    args.append(pdf);
    const QJsonDocument doc = QJsonDocument::fromJson(runProgram(QStringLiteral("qpdf"), args).out.toUtf8());
    const QJsonArray qpdf = doc.object().value(QStringLiteral("qpdf")).toArray();
    // The object map is the second element of the "qpdf" array. It is keyed "obj:N G R" plus
    // "trailer".
    m_objects = qpdf.at(1).toObject();
  }
  bool isValid() const { return !m_objects.isEmpty(); }

  // A dictionary, whether the object is a plain value or a stream.
  QJsonObject dictionary(const QString& reference) const
  {
    // An unknown reference, or an object whose value is not a dictionary, gives an empty object.
    // It does not fail.
    const QJsonObject o = m_objects.value(QStringLiteral("obj:") + reference).toObject();
    if (o.contains(QStringLiteral("stream")))
      return o.value(QStringLiteral("stream")).toObject().value(QStringLiteral("dict")).toObject();
    return o.value(QStringLiteral("value")).toObject();
  }
  // Follows a reference ("12 0 R") or returns the direct dictionary.
  QJsonObject resolve(const QJsonValue& v) const { return v.isString() ? dictionary(v.toString()) : v.toObject(); }
  // The trailer is stored under "trailer" with the same "value" wrapper as plain objects.
  QJsonObject trailer() const
  {
    return m_objects.value(QStringLiteral("trailer")).toObject().value(QStringLiteral("value")).toObject();
  }
  // The catalog comes from /Root and info() from /Info. Each is empty when the key is absent.
  QJsonObject catalog() const { return resolve(trailer().value(QStringLiteral("/Root"))); }
  QJsonObject info() const { return resolve(trailer().value(QStringLiteral("/Info"))); }
  // Walks the page tree depth first in /Kids order, so index 0 is the first page of the document.
  QList<QJsonObject> pages() const
  {
    QList<QJsonObject> found;
    collectPages(resolve(catalog().value(QStringLiteral("/Pages"))), found);
    return found;
  }
  // This is the same walk as pages(), but it keeps reference strings. /Pages and each kid are read
  // as strings, so a direct dictionary there gives an empty reference and its subtree yields
  // nothing.
  QStringList pageReferences() const
  {
    QStringList refs;
    collectPageRefs(catalog().value(QStringLiteral("/Pages")).toString(), refs);
    return refs;
  }
  // An out-of-range pageIndex gives a default empty page through QList::value, and so no
  // annotations.
  QList<QJsonObject> annotations(int pageIndex) const
  {
    QList<QJsonObject> found;
    const QJsonValue annots = pages().value(pageIndex).value(QStringLiteral("/Annots"));
    // Only a direct /Annots array is walked. An /Annots held as a reference string yields no
    // entries. Each entry is resolved, so referenced and inline annotations both come back as
    // dictionaries.
    for (const QJsonValue& a : (annots.isString() ? QJsonArray() : annots.toArray()))
      found.append(resolve(a));
    return found;
  }
  const QJsonObject& all() const { return m_objects; }

private:
  // A node typed /Page ends the recursion. Any other node descends through its /Kids. A node with
  // neither adds nothing.
  void collectPages(const QJsonObject& node, QList<QJsonObject>& found) const
  {
    if (node.value(QStringLiteral("/Type")).toString() == QLatin1String("/Page")) {
      found.append(node);
      return;
    }
    for (const QJsonValue& kid : node.value(QStringLiteral("/Kids")).toArray())
      collectPages(resolve(kid), found);
  }
  void collectPageRefs(const QString& ref, QStringList& refs) const
  {
    const QJsonObject node = dictionary(ref);
    if (node.value(QStringLiteral("/Type")).toString() == QLatin1String("/Page")) {
      refs.append(ref);
      return;
    }
    for (const QJsonValue& kid : node.value(QStringLiteral("/Kids")).toArray())
      collectPageRefs(kid.toString(), refs);
  }

  // This field is empty when qpdf produced nothing parseable, and every lookup then returns empty
  // objects.
  QJsonObject m_objects;
};

// "Page    1 size: 595 x 842 pts" for each page, from pdfinfo.
inline QList<QSizeF> pdfPageSizes(const QString& pdf, const QString& password = {})
{
  // The explicit range -f 1 -l 9999 makes pdfinfo print one "size:" line per page instead of only
  // the first page's size.
  QStringList args{QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("9999")};
  if (!password.isEmpty())
    args << QStringLiteral("-upw") << password;
  args.append(pdf);
  QList<QSizeF> sizes;
  for (const QString& line : runProgram(QStringLiteral("pdfinfo"), args).out.split(QLatin1Char('\n'))) {
    if (!line.startsWith(QLatin1String("Page")) || !line.contains(QLatin1String(" size:")))
      continue;
    // The text after "size:" is, for example, "595 x 842 pts". After simplifying and splitting it
    // becomes ["595", "x", "842", "pts"], so width is part 0 and height is part 2.
    const QStringList parts = line.mid(line.indexOf(QLatin1String("size:")) + 5).simplified().split(QLatin1Char(' '));
    if (parts.size() >= 3)
      sizes.append(QSizeF(parts.at(0).toDouble(), parts.at(2).toDouble()));
  }
  return sizes;
}

// Rows of `pdfimages -list`: page, width, height, colour, components, encoding, and whether it is a mask.
struct PdfImageRow {
  int page = 0;
  int width = 0;
  int height = 0;
  // This holds pdfimages' type column, which tells image, mask and similar kinds apart.
  QString type;
  QString color;
  int components = 0;
  QString encoding;
};

inline QList<PdfImageRow> pdfImages(const QString& pdf)
{
  QList<PdfImageRow> rows;
  const QStringList lines = runProgram(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).out.split('\n');
  for (int i = 2; i < lines.size(); ++i) {
    const QStringList c = lines.at(i).simplified().split(QLatin1Char(' '));
    if (c.size() < 10)
      continue;
    rows.append(PdfImageRow{c.at(0).toInt(), c.at(3).toInt(), c.at(4).toInt(), c.at(2), c.at(5), c.at(6).toInt(), c.at(8)});
  }
  return rows;
}

} // namespace qv::test
