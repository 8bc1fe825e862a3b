// What a written PDF file says about itself: version, font embedding, protection, viewer preferences, page
// mode and layout, document information, and the paper sizes offered for it. Value types only; QtCore.
#pragma once

#include <QList>
#include <QSizeF>
#include <QString>

namespace qv::pdfwriter {

enum class PdfVersion { V1_3, V1_4 };

// How the TrueType fonts of the text are put into the file.
enum class FontEmbedding {
  WholeFont,    // every glyph of each font
  WholeCharset, // every glyph of the character sets (code pages, or Unicode blocks beyond them) the text uses
  UsedGlyphs,   // only the glyphs the text shows
  NotEmbedded,  // named only, Windows Western (WinAnsi) encoding: see notEmbeddedLimitation()
};

enum class PageMode { Normal, Thumbnails, FullScreen };
enum class PageLayout { SinglePage, Continuous, TwoColumn };
enum class KeyLength { Bits40, Bits128 };

struct ViewerPreferences {
  bool hideToolbar = false;
  bool hideMenubar = false;
  bool fitWindow = false;
  bool centerWindow = false;
  bool operator==(const ViewerPreferences&) const = default;
};

// Empty entries are written empty; the producer names this writer unless set.
struct DocumentInfo {
  QString title;
  QString author;
  QString subject;
  QString keywords;
  QString creator;
  QString producer;
  bool operator==(const DocumentInfo&) const = default;
};

// What a reader may do without the owner password. With 128-bit keys each also grants its revision-3 pair
// (high-quality print, document assembly, extraction for accessibility, form filling).
struct Permissions {
  bool print = true;
  bool modify = true;
  bool copy = true;
  bool annotations = true;
  bool operator==(const Permissions&) const = default;
};

// RC4 encryption of the standard security handler.
struct Protection {
  bool enabled = false;
  QString userPassword;
  QString ownerPassword;
  Permissions permissions;
  KeyLength keyLength = KeyLength::Bits128;
  bool operator==(const Protection&) const = default;
};

struct PdfWriterOptions {
  PdfVersion version = PdfVersion::V1_4;
  FontEmbedding embedding = FontEmbedding::UsedGlyphs;
  PageMode pageMode = PageMode::Normal;
  PageLayout pageLayout = PageLayout::Continuous;
  ViewerPreferences viewer;
  DocumentInfo info;
  Protection protection;
  // Drawn words that start with "http://", "https://", "ftp://" or "mailto:" (any letter case), at the start of
  // a text or after a blank or control character, become links to themselves.
  bool autoCreateUrls = false;
  bool operator==(const PdfWriterOptions&) const = default;
};

// Version 1.3 always encrypts with 40-bit keys, whatever was asked for.
KeyLength effectiveKeyLength(const PdfWriterOptions& options);

// What the not-embedded mode cannot show, for the hint beside the embedding choice.
QString notEmbeddedLimitation();

// A paper of the PDF page-size list, portrait, in points.
struct PdfPaper {
  QString name;
  QSizeF points;
};

// The nineteen page sizes, in list order ("Letter", "A4", "A3", … "Envelope #11").
const QList<PdfPaper>& pdfPapers();

// Portrait makes the page at least as tall as wide; landscape at least as wide as tall.
QSizeF orientedPaper(const QSizeF& points, bool landscape);

} // namespace qv::pdfwriter
