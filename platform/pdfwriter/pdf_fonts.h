// The fonts of a PDF being written: one resource per font face, the codes of the glyphs it shows with the
// characters behind them, and at the end its dictionaries and program (whole, character sets, used glyphs,
// or none). QtGui only; the file itself goes through PdfDocumentWriter.
#pragma once

#include "platform/pdfwriter/pdf_document_writer.h"
#include "platform/pdfwriter/pdf_options.h"
#include "platform/pdfwriter/truetype_font.h"

#include <QHash>
#include <QRawFont>
#include <QSet>
#include <QString>

#include <memory>

namespace qv::pdfwriter {

// One font resource. Embedded modes show glyphs by id (Identity-H); the not-embedded mode shows WinAnsi
// character codes, and a character outside code page 1252 becomes '?'.
class PdfFont {
public:
  PdfFont(const QRawFont& font, bool embedded);

  int resource() const { return m_resource; }
  void setResource(int resource) { m_resource = resource; }
  bool isEmbedded() const { return m_embedded; }
  const TrueTypeFont& program() const { return m_program; }

  // The code that shows `glyph` (embedded) or the characters `chars` (not embedded), and its width in
  // thousandths of the em; records what the file's ToUnicode map and subset need.
  QByteArray code(quint32 glyph, const QString& chars);
  qreal width(const QByteArray& code) const;

  PdfFontData data(FontEmbedding embedding) const;

private:
  QSet<quint32> charsetGlyphs() const;

  QRawFont m_font;
  TrueTypeFont m_program;
  int m_resource = -1;
  bool m_embedded;
  QList<qreal> m_winAnsiWidths; // not embedded: by code
  QHash<quint32, QString> m_used; // glyph → characters it stands for (the first seen)
};

class PdfFontSet {
public:
  explicit PdfFontSet(FontEmbedding embedding) : m_embedding(embedding) {}
  ~PdfFontSet();

  // The resource for a face, made on first use; nullptr when the face cannot be written as text in this mode
  // (an embedding mode needs TrueType outlines; Qt's stand-in for text no font covers has no size). The
  // caller draws the glyph outlines instead.
  PdfFont* fontFor(const QRawFont& font, PdfDocumentWriter& writer);
  FontEmbedding embedding() const { return m_embedding; }

  // Gives every font its dictionaries and program, once all pages are drawn.
  void finish(PdfDocumentWriter& writer);

private:
  FontEmbedding m_embedding;
  QHash<QRawFont, PdfFont*> m_byEngine;            // the engine Qt drew with (one per size)
  QHash<QString, std::shared_ptr<PdfFont>> m_byFace; // the face behind it
  QList<std::shared_ptr<PdfFont>> m_fonts;
};

// WinAnsiEncoding: the byte for a character, or 0 when the encoding has none.
uchar winAnsiCode(char32_t c);
// The character of a WinAnsi byte (0 for the few undefined ones).
char32_t winAnsiCharacter(uchar code);

} // namespace qv::pdfwriter
