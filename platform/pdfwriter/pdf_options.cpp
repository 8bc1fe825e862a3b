// Option helpers and the page-size list. QtCore only.
#include "platform/pdfwriter/pdf_options.h"

#include <algorithm>

namespace qv::pdfwriter {

// Gives 40 bits for a version 1.3 file whatever was chosen, otherwise the protection's own key
// length.
KeyLength effectiveKeyLength(const PdfWriterOptions& options)
{
  return options.version == PdfVersion::V1_3 ? KeyLength::Bits40 : options.protection.keyLength;
}

QString notEmbeddedLimitation()
{
  return QStringLiteral("Fonts that are not embedded can show only the characters of the Windows Western "
                        "character set (code page 1252). Other characters, such as Cyrillic, Greek, Chinese or "
                        "Japanese, appear as question marks; choose an embedding mode to keep them.");
}

// Built once on the first call; the returned reference stays valid for the rest of the program.
// Sizes are portrait points, and "Envelope B4" has the same size as "B4".
const QList<PdfPaper>& pdfPapers()
{
  static const QList<PdfPaper> papers = {
      {QStringLiteral("Letter"), {612, 792}},
      {QStringLiteral("A4"), {595, 842}},
      {QStringLiteral("A3"), {842, 1190}},
      {QStringLiteral("Legal"), {612, 1008}},
      {QStringLiteral("B5"), {516, 728}},
      {QStringLiteral("C5"), {459, 649}},
      {QStringLiteral("8x11"), {595, 792}},
      {QStringLiteral("B4"), {728, 1031}},
      {QStringLiteral("A5"), {419, 595}},
      {QStringLiteral("Folio"), {612, 936}},
      {QStringLiteral("Executive"), {522, 756}},
      {QStringLiteral("Envelope B4"), {728, 1031}},
      {QStringLiteral("Envelope B5"), {499, 708}},
      {QStringLiteral("Envelope C6"), {323, 459}},
      {QStringLiteral("Envelope DL"), {312, 623}},
      {QStringLiteral("Envelope Monarch"), {279, 540}},
      {QStringLiteral("Envelope #9"), {279, 639}},
      {QStringLiteral("Envelope #10"), {297, 684}},
      {QStringLiteral("Envelope #11"), {324, 747}},
  };
  return papers;
}

// Ignores which side of `points` comes first: A4 (595, 842) in landscape gives (842, 595), and
// (842, 595) in portrait gives (595, 842).
QSizeF orientedPaper(const QSizeF& points, bool landscape)
{
  const qreal shortSide = std::min(points.width(), points.height());
  const qreal longSide = std::max(points.width(), points.height());
  return landscape ? QSizeF(longSide, shortSide) : QSizeF(shortSide, longSide);
}

} // namespace qv::pdfwriter
