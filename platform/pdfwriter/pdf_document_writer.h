// The PDF file being written: pages with their content streams and resources, fonts, pictures, transparency
// states, links, document information, catalog entries and RC4 protection. The only place PoDoFo is used;
// callers see Qt types only, so another PDF library could take its place here alone.
#pragma once

#include "platform/pdfwriter/pdf_options.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QRect>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>

#include <memory>

namespace qv::pdfwriter {

// A picture: a JPEG file kept as it is (DCT), or 8-bit samples row by row without padding.
struct PdfImageData {
  int width = 0;
  int height = 0;
  bool isJpeg = false;
  int components = 3;        // 1 grey, 3 RGB, 4 CMYK
  bool invertedCmyk = false; // a CMYK JPEG stored inverted (Adobe)
  QByteArray data;
  QByteArray alpha;          // width × height 8-bit coverage; empty when opaque
};

// A font resource: a CID-keyed TrueType font (Identity-H, two-byte glyph ids as codes) or a simple TrueType
// font in WinAnsi encoding. Widths are in thousandths of the em.
struct PdfFontData {
  enum class Kind { CidTrueType, WinAnsiTrueType, WinAnsiType1 };
  Kind kind = Kind::CidTrueType;
  QByteArray baseFont;  // PostScript name, with the subset tag when the program is a subset
  QByteArray fontFile;  // TrueType program; empty when the font is not embedded
  int flags = 32;
  QRect boundingBox;
  qreal italicAngle = 0;
  int ascent = 0;
  int descent = 0;
  int capHeight = 0;
  int stemV = 80;
  QList<QPair<quint32, int>> glyphWidths; // CID: ascending glyph ids
  QByteArray toUnicode;                   // CID: the ToUnicode CMap
  int firstChar = 32;                     // WinAnsi: widths of firstChar, firstChar + 1, …
  QList<int> charWidths;
};

// Resource ids a page uses (as returned by the add/reserve calls).
struct PdfPageResources {
  QSet<int> fonts;
  QSet<int> images;
  QSet<int> states;
};

// Every call records the first failure (see errorString()) and later calls do nothing; write() then fails.
class PdfDocumentWriter {
public:
  explicit PdfDocumentWriter(const PdfWriterOptions& options);
  ~PdfDocumentWriter();
  PdfDocumentWriter(const PdfDocumentWriter&) = delete;
  PdfDocumentWriter& operator=(const PdfDocumentWriter&) = delete;

  static QByteArray fontName(int font) { return "F" + QByteArray::number(font); }
  static QByteArray imageName(int image) { return "Im" + QByteArray::number(image); }
  static QByteArray stateName(int state) { return "Gs" + QByteArray::number(state); }

  int addImage(const PdfImageData& image);
  // A font's object exists from here on, so pages can use it; its contents come with setFont(), once every
  // glyph it shows is known.
  int reserveFont();
  void setFont(int font, const PdfFontData& data);
  int addTransparency(qreal fillAlpha, qreal strokeAlpha);

  // Appends a page; its content is compressed and kept, so nothing of it needs to stay in memory elsewhere.
  void addPage(const QSizeF& points, const QByteArray& content, const PdfPageResources& resources);
  int pageCount() const;
  // Links are placed when the file is written, so they may point to pages added later. Rectangles are in PDF
  // user space (points, origin at the bottom-left corner). A target page that does not exist is left out.
  void addUriLink(int page, const QRectF& rect, const QString& uri);
  void addPageLink(int page, const QRectF& rect, int targetPage);

  // Writes the whole file to `path` through a temporary file in the same folder that replaces the target only
  // when complete. False with errorString() naming the file and the reason.
  bool write(const QString& path);
  bool writeToBuffer(QByteArray* bytes);
  QString errorString() const { return m_error; }

private:
  struct Private;
  bool fail(const QString& error);
  QByteArray finishedBytes();

  std::unique_ptr<Private> d;
  PdfWriterOptions m_options;
  QString m_error;
};

} // namespace qv::pdfwriter
