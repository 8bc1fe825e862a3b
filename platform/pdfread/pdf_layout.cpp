// Layout recovery from word boxes. Measures are PDF points; the document's indents and spacing are pixels at
// 96 per inch, rounded to steps of 4 so that similar paragraphs share one style.
#include "platform/pdfread/pdf_layout.h"

#include "platform/pdfread/pdf_columns.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace qv::pdfread {

using namespace qv::doc;

namespace {

// A stretch of words that buildLines judged to share one line. left, right, top and bottom are the
// union of the word boxes, and size is the largest font size among them. centered is set
// afterwards by addBlock. The words point into the page's word vector, so that vector must outlive
// the line.
struct Line {
  std::vector<const PdfWord*> words;
  double left = 0, right = 0, top = 0, bottom = 0, size = 0;
  bool centered = false;
};

// The lines point into the vector that buildLines returned. gapBefore is the distance from the
// previous line's bottom to this paragraph's first top, 0 for a block's first paragraph, and
// negative when the two lines overlap.
struct Paragraph {
  std::vector<const Line*> lines;
  double gapBefore = 0;
};

// Positive when the boxes share some vertical extent, and minus the distance between them
// otherwise.
double verticalOverlap(const QRectF& a, const QRectF& b)
{
  return std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
}

// Needs a line with at least one word, which buildLines guarantees. The overlap must exceed half
// the shorter height, and the word may start at most half a font size left of the last word's
// right edge. With the last word ending at 100 and size 10, a word at 96 joins, while a word at 94
// starts a new line even on the same baseline.
bool sameLine(const Line& line, const PdfWord& w)
{
  const PdfWord& last = *line.words.back();
  const double minHeight = std::min(last.box.height(), w.box.height());
  return verticalOverlap(last.box, w.box) > 0.5 * minHeight && w.box.left() >= last.box.right() - 0.5 * last.fontSize;
}

void extend(Line& line, const PdfWord& w)
{
  // The first word seeds the bounds, so the min and max below never compare against the zero
  // defaults.
  if (line.words.empty()) {
    line.left = w.box.left();
    line.right = w.box.right();
    line.top = w.box.top();
    line.bottom = w.box.bottom();
  }
  line.words.push_back(&w);
  line.left = std::min(line.left, w.box.left());
  line.right = std::max(line.right, w.box.right());
  line.top = std::min(line.top, w.box.top());
  line.bottom = std::max(line.bottom, w.box.bottom());
  line.size = std::max(line.size, w.fontSize);
}

// Each word is compared only with the last line, so a word that goes back to an earlier line
// starts a new one.
std::vector<Line> buildLines(const std::vector<const PdfWord*>& words)
{
  std::vector<Line> lines;
  for (const PdfWord* w : words) {
    if (lines.empty() || !sameLine(lines.back(), *w))
      lines.emplace_back();
    extend(lines.back(), *w);
  }
  return lines;
}

struct TextArea {
  double left = 0, right = 0;
  double width() const { return right - left; }
};

// The line needs a left gap above 10% of the width, with the left and right gaps within 3% of each
// other. For an area from 0 to 500 and a line from 150 to 345, the gaps are 150 and 155, the
// difference of 5 is below 15, so the line is centered. A full-width line has no left gap, and a
// zero-width area never centers.
bool isCentered(const Line& l, const TextArea& area)
{
  if (area.width() <= 0)
    return false;
  const double leftGap = l.left - area.left, rightGap = area.right - l.right;
  return leftGap > 0.1 * area.width() && std::abs(leftGap - rightGap) < 0.03 * area.width();
}

// A line flows on into the next when the next one's first word would not have fitted at its end.
bool flowsInto(const Paragraph& p, const Line& a, const Line& b, const TextArea& area)
{
  // A centered line or a size change of more than a point always ends the paragraph.
  if (a.centered || b.centered || std::abs(a.size - b.size) > 1.0)
    return false;
  const double gap = b.top - a.bottom;
  // For size 10, the gap must lie between -5 and 6 points.
  if (gap > 0.6 * a.size || gap < -0.5 * a.size)
    return false;
  // An indented block (a quotation) is usually indented on the right by as much: its measure ends earlier.
  const double indent = std::max(0.0, std::min(a.left, b.left) - area.left);
  const double firstWord = b.words.front()->box.width();
  // If the next first word plus a quarter-size space would have fit before the measure's end, less
  // half a size, line a ended short. With right 500, indent 0 and size 10, the limit is 495. A
  // line ending at 400 with a 40-wide first word next reaches 442.5, so the paragraph ends.
  if (a.right + firstWord + 0.25 * a.size < area.right - indent - 0.5 * a.size)
    return false;
  if (p.lines.size() == 1) // the first line may carry a first-line indent either way
    return b.left <= a.left + 0.5 * a.size || std::abs(b.left - a.left) <= 0.5 * a.size;
  return std::abs(b.left - a.left) <= 0.5 * a.size;
}

// Each line either joins the last paragraph or opens a new one. flowsInto compares it with the
// line just before, not with the paragraph's first line. The paragraphs point into `lines`.
std::vector<Paragraph> buildParagraphs(const std::vector<Line>& lines, const TextArea& area)
{
  std::vector<Paragraph> paragraphs;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0 && flowsInto(paragraphs.back(), lines[i - 1], lines[i], area)) {
      paragraphs.back().lines.push_back(&lines[i]);
      continue;
    }
    Paragraph p;
    p.lines.push_back(&lines[i]);
    p.gapBefore = i > 0 ? lines[i].top - lines[i - 1].bottom : 0;
    paragraphs.push_back(std::move(p));
  }
  return paragraphs;
}

// Converts points to 96-dpi pixels and rounds to the nearest multiple of 4, ties going up. For
// example, 10 pt is 13 px, which becomes 12, and 11 pt is 15 px, which becomes 16. Integer
// division truncates toward zero, so -13 px becomes -8.
int pixels(double points)
{
  const int px = int(std::lround(points * 96.0 / 72.0));
  return (px + 2) / 4 * 4;
}

// The body indent comes from the second line, or from the first when there is only one.
// firstIndent is then relative to it and may be negative for a hanging first line, while
// leftIndent stays at least 0. With area.left 72, a first line at 90 and a second at 72, this
// gives leftIndent 0 and firstIndent 24.
TParaInfo paragraphFormat(const Paragraph& p, const TextArea& area)
{
  TParaInfo para;
  para.styleName = QStringLiteral("Normal");
  const Line& first = *p.lines.front();
  if (first.centered) {
    para.alignment = Alignment::Center;
  } else {
    const double body = p.lines.size() > 1 ? p.lines[1]->left : first.left;
    para.leftIndent = std::max(0, pixels(body - area.left));
    para.firstIndent = pixels(first.left - area.left) - para.leftIndent;
  }
  // 0.3 of a size counts as ordinary leading. Only an excess beyond half a size is written, and it
  // is capped at 96 px. With size 10 and a gap of 12, the extra is 9, which exceeds 5, so
  // spaceBefore is 12.
  const double extra = p.gapBefore - 0.3 * first.size;
  if (extra > 0.5 * first.size)
    para.spaceBefore = std::min(96, pixels(extra));
  return para;
}

// Maps a base family, left once the subset prefix and style part are gone, to the name written
// into the text styles. The table is built once on first use.
const QHash<QString, QString>& familyTwins()
{
  static const QHash<QString, QString> twins = {
      {QStringLiteral("ArialMT"), QStringLiteral("Arial")},
      {QStringLiteral("Helvetica"), QStringLiteral("Arial")},
      {QStringLiteral("LiberationSans"), QStringLiteral("Arial")},
      {QStringLiteral("TimesNewRomanPSMT"), QStringLiteral("Times New Roman")},
      {QStringLiteral("TimesNewRoman"), QStringLiteral("Times New Roman")},
      {QStringLiteral("Times"), QStringLiteral("Times New Roman")},
      {QStringLiteral("LiberationSerif"), QStringLiteral("Times New Roman")},
      {QStringLiteral("CourierNewPSMT"), QStringLiteral("Courier New")},
      {QStringLiteral("CourierNew"), QStringLiteral("Courier New")},
      {QStringLiteral("Courier"), QStringLiteral("Courier New")},
      {QStringLiteral("LiberationMono"), QStringLiteral("Courier New")},
      {QStringLiteral("DejaVuSans"), QStringLiteral("DejaVu Sans")},
      {QStringLiteral("DejaVuSerif"), QStringLiteral("DejaVu Serif")},
      {QStringLiteral("DejaVuSansMono"), QStringLiteral("DejaVu Sans Mono")},
  };
  return twins;
}

enum class Gap { None, Space, Tab };

// The paragraph's first word gets no gap. With size 10 on the same line, a gap of 35 gives a tab,
// a gap of 2 gives a space, and a gap of 0.5 with no spaceAfter gives none. Across lines, a word
// of two or more characters ending in '-' joins the next without a space and keeps its hyphen.
Gap gapBefore(const PdfWord* previous, const PdfWord& w, bool sameLine)
{
  if (!previous)
    return Gap::None;
  const double gap = w.box.left() - previous->box.right();
  if (sameLine && gap > 3 * previous->fontSize)
    return Gap::Tab;
  if (!sameLine && previous->text.size() > 1 && previous->text.endsWith(QLatin1Char('-')))
    return Gap::None; // a word broken at the line's end joins up again
  if (previous->spaceAfter || !sameLine || gap > 0.1 * previous->fontSize)
    return Gap::Space;
  return Gap::None;
}

// A paragraph's words as runs: one text item per stretch of one style, a tab item at a wide gap.
struct RunWriter {
  // The document's items are appended to and extended in place, so back() is always this
  // paragraph's latest item once one exists.
  ItemList& items;
  // The paragraph style index from paraStyle.
  int paraNo;
  bool newPage;
  // True until the paragraph's first text item is written.
  bool starts = true;
  // A value of -1 means no open run, so the next word always opens a new item.
  int runStyle = -1;

  void tab()
  {
    Item t;
    t.kind = ItemKind::Tab;
    t.styleNo = runStyle;
    t.paraNo = paraNo;
    t.setContinuesParagraph();
    items.push_back(std::move(t));
    // The item at the back is now the tab, so the next word must not be appended to it.
    runStyle = -1;
  }
  void word(const QString& text, int style, bool spaceBefore)
  {
    // No space precedes a paragraph's first word.
    const QString separator = spaceBefore && !starts ? QStringLiteral(" ") : QString();
    if (style == runStyle) {
      items.back().text += separator + text;
      return;
    }
    // A space before a style change ends the previous run, so it keeps that run's style.
    if (!separator.isEmpty())
      items.back().text += separator;
    Item item = textItem(text, style, paraNo, ItemFlag::UnicodeText);
    // Only the paragraph's first item carries its start and the page-break flag.
    if (starts)
      item.setStartsParagraph(newPage);
    else
      item.setContinuesParagraph();
    items.push_back(std::move(item));
    runStyle = style;
    starts = false;
  }
};

} // namespace

// Bold and italic are found as substrings anywhere in the name. "ABCDEF+Verdana,Bold" is bold with
// family Verdana. For "GillSansMT-Italic", the family loses MT and becomes "Gill Sans". An empty
// family falls back to Times New Roman.
PdfFontFace fontFaceFromName(const QString& pdfFontName)
{
  PdfFontFace face;
  QString name = pdfFontName;
  static const QRegularExpression subset(QStringLiteral("^[A-Z]{6}\\+"));
  name.remove(subset);
  const QString lower = name.toLower();
  face.bold = lower.contains(QLatin1String("bold")) || lower.contains(QLatin1String("black"))
      || lower.contains(QLatin1String("heavy")) || lower.contains(QLatin1String("semibold"))
      || lower.contains(QLatin1String("demi"));
  face.italic = lower.contains(QLatin1String("italic")) || lower.contains(QLatin1String("oblique"));
  // The family is what comes before the style part ("Arial-BoldMT", "Verdana,Bold").
  static const QRegularExpression styleSeparator(QStringLiteral("[-,]"));
  QString family = name.section(styleSeparator, 0, 0);
  if (familyTwins().contains(family))
    return {familyTwins().value(family), face.bold, face.italic};
  static const QRegularExpression psSuffix(QStringLiteral("(PSMT|MT|PS)$"));
  family.remove(psSuffix);
  if (familyTwins().contains(family))
    return {familyTwins().value(family), face.bold, face.italic};
  static const QRegularExpression camel(QStringLiteral("([a-z])([A-Z])"));
  family.replace(camel, QStringLiteral("\\1 \\2"));
  face.family = family.isEmpty() ? QStringLiteral("Times New Roman") : family;
  return face;
}

PdfDocumentBuilder::PdfDocumentBuilder()
{
  // Once the defaults are cleared, text style 0 and paragraph style 0 are the ones added here.
  // ConvertPdfToRtf's empty item relies on both.
  m_doc.styles.textStyles.clear();
  m_doc.styles.paraStyles.clear();
  textStyle({QStringLiteral("Times New Roman"), false, false}, 12);
  TParaInfo normal;
  normal.styleName = QStringLiteral("Normal");
  paraStyle(normal);
}

// A linear search reuses an equal existing style, and otherwise the style is appended. The result
// is its index.
int PdfDocumentBuilder::textStyle(const PdfFontFace& face, int size)
{
  TFontInfo f;
  f.styleName = QStringLiteral("Normal");
  f.fontName = face.family;
  f.size = size;
  f.color = clBlack;
  f.style = (face.bold ? quint32(FontStyle::Bold) : 0u) | (face.italic ? quint32(FontStyle::Italic) : 0u);
  f.jumpCursor = crDefault;
  f.unicode = true;
  for (int i = 0; i < m_doc.styles.textStyles.size(); ++i)
    if (m_doc.styles.textStyles[i].hasSameFormatting(f))
      return i;
  m_doc.styles.textStyles.append(f);
  return int(m_doc.styles.textStyles.size()) - 1;
}

// The key keeps the raw name with its subset prefix, and a size rounded to at least 1. Two subsets
// of one font take two keys, but textStyle's search gives them the same index.
int PdfDocumentBuilder::styleForWord(const PdfWord& w)
{
  const int size = std::max(1, int(std::lround(w.fontSize)));
  const QPair<QString, int> key(w.fontName, size);
  const auto it = m_styleByFont.constFind(key);
  if (it != m_styleByFont.constEnd())
    return *it;
  const int style = textStyle(fontFaceFromName(w.fontName), size);
  m_styleByFont.insert(key, style);
  return style;
}

// Equal formats share one entry. The index returned becomes the items' paraNo.
int PdfDocumentBuilder::paraStyle(const TParaInfo& para)
{
  for (int i = 0; i < m_doc.styles.paraStyles.size(); ++i)
    if (m_doc.styles.paraStyles[i].hasSameFormatting(para))
      return i;
  m_doc.styles.paraStyles.append(para);
  return int(m_doc.styles.paraStyles.size()) - 1;
}

void PdfDocumentBuilder::addPage(const PdfPageWords& page)
{
  // Every page is counted, empty ones too, so a later page is still known not to be the first.
  ++m_pages;
  if (page.words.empty())
    return;
  // A page break is only set when something is already written, so an empty first page never puts
  // a break before the second.
  bool newPage = m_pages > 1 && !m_doc.items.empty();
  std::vector<PdfTextBlock> blocks = columnBlocks(page);
  if (blocks.empty()) {
    // One column: the file's own order, measured against the page's text area.
    PdfTextBlock whole{{}, page.words.front().box.left(), page.words.front().box.right()};
    for (const PdfWord& w : page.words) {
      whole.words.push_back(&w);
      whole.left = std::min(whole.left, w.box.left());
      whole.right = std::max(whole.right, w.box.right());
    }
    blocks.push_back(std::move(whole));
  }
  for (const PdfTextBlock& block : blocks)
    addBlock(block, newPage);
}

void PdfDocumentBuilder::addBlock(const PdfTextBlock& block, bool& newPage)
{
  // The paragraphs below point into `lines`, which lives until the loop ends.
  std::vector<Line> lines = buildLines(block.words);
  const TextArea area{block.left, block.right};
  for (Line& l : lines)
    l.centered = isCentered(l, area);
  for (const Paragraph& p : buildParagraphs(lines, area)) {
    TParaInfo format = paragraphFormat(p, area);
    if (newPage)
      format.spaceBefore = 0;
    RunWriter runs{m_doc.items, paraStyle(format), newPage};
    const PdfWord* previous = nullptr;
    for (const Line* line : p.lines) {
      for (const PdfWord* w : line->words) {
        // sameLine is false only for a line's first word. A line change therefore gives a space or
        // a hyphen join, never a tab.
        const Gap gap = gapBefore(previous, *w, /*sameLine=*/previous && line->words.front() != w);
        if (gap == Gap::Tab)
          runs.tab();
        runs.word(w->text, styleForWord(*w), gap == Gap::Space);
        previous = w;
      }
    }
    newPage = false;
  }
}

} // namespace qv::pdfread
