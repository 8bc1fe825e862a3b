// One pass over the tags with a model of the open elements that is good enough to count depth: void
// elements never open, optional end tags close at the next sibling, raw text (script, style) is skipped.
#include "platform/editor/html_nesting.h"

#include <QHash>
#include <QList>
#include <QSet>

namespace qv::editor {

namespace {

bool isNameChar(QChar c)
{
  return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char(':') || c == QLatin1Char('_');
}

const QSet<QString>& voidElements()
{
  static const QSet<QString> names{
      QStringLiteral("area"),  QStringLiteral("base"),   QStringLiteral("br"),    QStringLiteral("col"),
      QStringLiteral("embed"), QStringLiteral("hr"),     QStringLiteral("img"),   QStringLiteral("input"),
      QStringLiteral("link"),  QStringLiteral("meta"),   QStringLiteral("param"), QStringLiteral("source"),
      QStringLiteral("track"), QStringLiteral("wbr"),    QStringLiteral("basefont"), QStringLiteral("frame"),
      QStringLiteral("isindex"), QStringLiteral("keygen")};
  return names;
}

// Elements a <p> cannot hold: they end an open paragraph.
const QSet<QString>& closesParagraph()
{
  static const QSet<QString> names{
      QStringLiteral("address"), QStringLiteral("blockquote"), QStringLiteral("center"), QStringLiteral("div"),
      QStringLiteral("dl"),      QStringLiteral("h1"),         QStringLiteral("h2"),     QStringLiteral("h3"),
      QStringLiteral("h4"),      QStringLiteral("h5"),         QStringLiteral("h6"),     QStringLiteral("hr"),
      QStringLiteral("ol"),      QStringLiteral("p"),          QStringLiteral("pre"),    QStringLiteral("table"),
      QStringLiteral("ul"),      QStringLiteral("li"),         QStringLiteral("dt"),     QStringLiteral("dd")};
  return names;
}

// The parts of a table; inside a table that is left out they go too.
bool isTablePart(const QString& name)
{
  static const QSet<QString> names{QStringLiteral("tr"),    QStringLiteral("td"),    QStringLiteral("th"),
                                   QStringLiteral("thead"), QStringLiteral("tbody"), QStringLiteral("tfoot"),
                                   QStringLiteral("caption"), QStringLiteral("colgroup")};
  return names.contains(name);
}

bool isList(const QString& name)
{
  return name == QLatin1String("ul") || name == QLatin1String("ol");
}

bool isRawText(const QString& name)
{
  return name == QLatin1String("script") || name == QLatin1String("style") || name == QLatin1String("title")
         || name == QLatin1String("textarea");
}

class OpenElements {
public:
  int depth() const { return int(m_names.size()); }
  int tables() const { return m_tables; }

  void open(const QString& name)
  {
    m_names.append(name);
    if (name == QLatin1String("table"))
      ++m_tables;
  }

  // Closes what opening `name` closes implicitly.
  void closeImpliedBy(const QString& name)
  {
    // An open paragraph ends, with the inline elements left open in it (<p><font>… <p>).
    if (closesParagraph().contains(name))
      closeNearest({QStringLiteral("p")}, {QStringLiteral("td"), QStringLiteral("th"), QStringLiteral("button")});
    if (name == QLatin1String("li"))
      closeNearest({QStringLiteral("li")}, {QStringLiteral("ul"), QStringLiteral("ol")});
    else if (name == QLatin1String("dt") || name == QLatin1String("dd"))
      closeNearest({QStringLiteral("dt"), QStringLiteral("dd")}, {QStringLiteral("dl")});
    else if (name == QLatin1String("td") || name == QLatin1String("th"))
      closeNearest({QStringLiteral("td"), QStringLiteral("th")}, {QStringLiteral("tr"), QStringLiteral("table")});
    else if (name == QLatin1String("tr"))
      closeNearest({QStringLiteral("tr")}, {QStringLiteral("table")});
    else if (name == QLatin1String("option"))
      closeNearest({QStringLiteral("option")}, {QStringLiteral("select")});
  }

  // An end tag closes its element and whatever is still open inside it; one without an open element is
  // ignored, as browsers do.
  void close(const QString& name)
  {
    for (qsizetype i = m_names.size() - 1; i >= 0; --i) {
      if (m_names[i] == name) {
        popTo(i);
        return;
      }
      if (name != QLatin1String("table") && m_names[i] == QLatin1String("table"))
        return; // an end tag does not reach out of a table
    }
  }

private:
  void closeNearest(const QSet<QString>& names, const QSet<QString>& scope)
  {
    for (qsizetype i = m_names.size() - 1; i >= 0; --i) {
      if (names.contains(m_names[i])) {
        popTo(i);
        return;
      }
      if (scope.contains(m_names[i]) || m_names[i] == QLatin1String("table"))
        return;
    }
  }

  void popTo(qsizetype index)
  {
    while (m_names.size() > index) {
      if (m_names.last() == QLatin1String("table"))
        --m_tables;
      m_names.removeLast();
    }
  }

  QList<QString> m_names;
  int m_tables = 0;
};

// Index just past the '>' that ends the tag starting at `from`, quotes respected; the text's end if none.
qsizetype tagEnd(const QString& html, qsizetype from)
{
  QChar quote;
  for (qsizetype i = from; i < html.size(); ++i) {
    const QChar c = html.at(i);
    if (!quote.isNull()) {
      if (c == quote)
        quote = QChar();
    } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      quote = c;
    } else if (c == QLatin1Char('>')) {
      return i + 1;
    }
  }
  return html.size();
}

} // namespace

QString limitHtmlNesting(const QString& html, const HtmlNestingLimits& limits)
{
  QString out;
  qsizetype copiedTo = 0; // html[copiedTo, i) still to copy
  bool changed = false;
  OpenElements open;
  QHash<QString, int> leftOut; // start tags left out, per name, whose end tags are still to come
  int tablesLeftOut = 0;       // open tables left out: their rows and cells go too
  int listsLeftOut = 0;        // open lists left out: their items become lines of the item around them
  const auto leaveOut = [&](qsizetype from, qsizetype to, QLatin1StringView instead = {}) {
    if (!changed) {
      out.reserve(html.size());
      changed = true;
    }
    out += QStringView(html).mid(copiedTo, from - copiedTo);
    out += instead;
    copiedTo = to;
  };
  qsizetype i = 0;
  while (i < html.size()) {
    i = html.indexOf(QLatin1Char('<'), i);
    if (i < 0)
      break;
    if (QStringView(html).mid(i, 4) == QLatin1String("<!--")) {
      const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
      i = end < 0 ? html.size() : end + 3;
      continue;
    }
    const bool isEnd = i + 1 < html.size() && html.at(i + 1) == QLatin1Char('/');
    qsizetype nameStart = i + (isEnd ? 2 : 1);
    if (nameStart >= html.size() || !html.at(nameStart).isLetter()) {
      i = nameStart; // a "<" of the text, "<!DOCTYPE" or "<?…"
      if (i < html.size() && (html.at(i) == QLatin1Char('!') || html.at(i) == QLatin1Char('?')))
        i = tagEnd(html, i);
      continue;
    }
    qsizetype nameEnd = nameStart;
    while (nameEnd < html.size() && isNameChar(html.at(nameEnd)))
      ++nameEnd;
    const QString name = html.mid(nameStart, nameEnd - nameStart).toLower();
    const qsizetype end = tagEnd(html, nameEnd);
    const bool selfClosing = !isEnd && end - 2 > nameEnd && html.at(end - 2) == QLatin1Char('/');
    if (tablesLeftOut > 0 && (name == QLatin1String("table") || isTablePart(name))) {
      // Cells stay apart as words, rows as lines.
      if (name == QLatin1String("table") && !selfClosing)
        tablesLeftOut += isEnd ? -1 : 1;
      const bool opensLine = !isEnd && (name == QLatin1String("tr") || name == QLatin1String("table"));
      const bool opensCell = !isEnd && (name == QLatin1String("td") || name == QLatin1String("th"));
      leaveOut(i, end, opensLine ? QLatin1StringView("<br>") : opensCell ? QLatin1StringView(" ") : QLatin1StringView());
      i = end;
      continue;
    }
    if (listsLeftOut > 0 && (isList(name) || name == QLatin1String("li"))) {
      if (isList(name) && !selfClosing)
        listsLeftOut += isEnd ? -1 : 1;
      leaveOut(i, end, !isEnd && name == QLatin1String("li") ? QLatin1StringView("<br>") : QLatin1StringView());
      i = end;
      continue;
    }
    if (isEnd) {
      if (int& count = leftOut[name]; count > 0) {
        --count;
        leaveOut(i, end);
      } else {
        open.close(name);
      }
      i = end;
      continue;
    }
    if (voidElements().contains(name)) {
      i = end;
      continue;
    }
    open.closeImpliedBy(name);
    const bool tooDeep = open.depth() >= limits.elements
                         || (name == QLatin1String("table") && open.tables() >= limits.tables);
    if (tooDeep) {
      if (name == QLatin1String("table")) {
        leaveOut(i, end, QLatin1StringView("<br>"));
        if (!selfClosing)
          tablesLeftOut = 1;
        i = end;
        continue;
      }
      if (isList(name)) {
        leaveOut(i, end, QLatin1StringView("<br>"));
        if (!selfClosing)
          listsLeftOut = 1;
        i = end;
        continue;
      }
      leaveOut(i, end);
      if (!selfClosing)
        ++leftOut[name];
      i = end;
      continue;
    }
    if (!selfClosing)
      open.open(name);
    i = end;
    if (isRawText(name) && !selfClosing) {
      const qsizetype close = html.indexOf(QStringLiteral("</") + name, i, Qt::CaseInsensitive);
      i = close < 0 ? html.size() : close;
    }
  }
  if (!changed)
    return html;
  out += QStringView(html).mid(copiedTo);
  return out;
}

} // namespace qv::editor
