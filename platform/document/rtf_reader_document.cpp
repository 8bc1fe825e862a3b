// RTF reader: the style sheet (paragraph style names, so headings stay headings), sections and the page size
// and margins the file states. QtCore only.
#include "platform/document/rtf_reader_p.h"

#include "platform/document/code_page.h"

namespace qv::doc::rtf {

namespace {

int twipsToMillimetres(int twips)
{
  return int((qint64(twips) * 254 + (twips >= 0 ? 7200 : -7200)) / 14400);
}

bool hasPageLines(const QStringList& properties)
{
  static const char* const names[] = {"LeftMarginMM=", "TopMarginMM=", "RightMarginMM=", "BottomMarginMM=",
                                      "PaperWidthMM=", "PaperHeightMM="};
  for (const QString& line : properties) {
    for (const char* name : names) {
      if (line.startsWith(QLatin1String(name), Qt::CaseInsensitive))
        return true;
    }
  }
  return false;
}

} // namespace

bool PageDef::stated() const
{
  return width > 0 || height > 0 || margins[0] >= 0 || margins[1] >= 0 || margins[2] >= 0 || margins[3] >= 0;
}

// kind: 0 a paragraph style (\s); 1 a character, section or table style, which the reader does not keep.
bool Reader::styleNumber(int kind, bool, int p)
{
  m_styleNo = kind == 0 ? p : -1;
  return true;
}

bool Reader::styleOutline(int, bool, int p)
{
  m_styleBuild.outline = qBound(0, p, 8) + 1;
  return true;
}

void Reader::styleEntryEnd()
{
  m_styleBuild.name = decodeAnsi(m_styleNameBytes, m_ansiCodePage).trimmed();
  if (m_styleNo >= 0 && m_styles.size() < 4096)
    m_styles.insert(m_styleNo, m_styleBuild);
  m_styleNo = 0; // an entry without \s is style 0, the normal style
  m_styleBuild = StyleDef();
  m_styleNameBytes.clear();
}

bool Reader::paraStyleRef(int, bool, int p)
{
  m_state.para.style = p;
  return true;
}

bool Reader::paraOutline(int, bool, int p)
{
  m_state.para.outline = qBound(0, p, 8) + 1;
  return true;
}

// A heading by the name of its style ("heading 1", as word processors name them), else by its outline level.
int Reader::headingLevelOf(const ParaProps& p) const
{
  const auto style = m_styles.constFind(p.style);
  if (style != m_styles.constEnd()) {
    if (const int level = headingLevelOfName(style->name))
      return level;
  }
  if (p.outline > 0)
    return p.outline;
  return style != m_styles.constEnd() ? style->outline : 0;
}

bool Reader::sectionDefaults(int, bool, int)
{
  m_sectionNewPage = true;
  return true;
}

bool Reader::sectionBreak(int newPage, bool, int)
{
  m_sectionNewPage = newPage != 0;
  return true;
}

bool Reader::sectionStartsPage()
{
  const bool starts = m_sectionPending && m_sectionNewPage;
  m_sectionPending = false;
  return starts;
}

// which: 0 width, 1 height, 2…5 left, right, top, bottom margin; +6 for the section's own values.
bool Reader::pageMeasure(int which, bool, int p)
{
  const bool section = which >= 6;
  if (section && !m_inFirstSection)
    return true;
  PageDef& page = section ? m_sectionPage : m_page;
  const int value = qBound(0, p, 31680 * 2);
  switch (which % 6) {
  case 0: page.width = value; break;
  case 1: page.height = value; break;
  default: page.margins[which % 6 - 2] = value; break;
  }
  return true;
}

// What the file states about its page becomes the document's page settings, in the property lines the page
// settings are kept in; a file that states nothing leaves them to the defaults. A document that has page lines
// already (the file is inserted into one) keeps its own.
void Reader::applyPageSettings()
{
  PageDef page = m_page;
  if (page.width <= 0)
    page.width = m_sectionPage.width;
  if (page.height <= 0)
    page.height = m_sectionPage.height;
  for (int i = 0; i < 4; ++i) {
    if (page.margins[i] < 0)
      page.margins[i] = m_sectionPage.margins[i];
  }
  if (!page.stated() || hasPageLines(m_doc.properties))
    return;
  static const char* const marginNames[] = {"LeftMarginMM", "RightMarginMM", "TopMarginMM", "BottomMarginMM"};
  for (int i : {0, 2, 1, 3}) {
    if (page.margins[i] >= 0)
      m_doc.properties.append(QStringLiteral("%1=%2").arg(QLatin1String(marginNames[i])).arg(
          twipsToMillimetres(page.margins[i])));
  }
  // The size as given: a landscape page has its width larger (\landscape alone turns nothing here, as in
  // LibreOffice).
  if (page.width > 0 && page.height > 0) {
    m_doc.properties.append(QStringLiteral("PaperWidthMM=%1").arg(twipsToMillimetres(page.width)));
    m_doc.properties.append(QStringLiteral("PaperHeightMM=%1").arg(twipsToMillimetres(page.height)));
  }
}

} // namespace qv::doc::rtf
