// Pictures as PDF images: a JPEG file kept as it is when the drawn image is known to be exactly that file,
// anything else as 8-bit samples with a soft mask for transparency. QtGui only.
#pragma once

#include "platform/pdfwriter/pdf_document_writer.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace qv::pdfwriter {

// The text key of a QImage that names the JPEG file it was decoded from (see PdfPaintDevice::addJpegSource).
inline constexpr char kJpegSourceKey[] = "QvPdfJpegSource";

struct JpegInfo {
  int width = 0;
  int height = 0;
  int components = 0;
  bool adobe = false; // an Adobe APP14 segment: CMYK is stored inverted
};

// The frame header of a baseline or progressive 8-bit JPEG with 1, 3 or 4 components; false for anything
// else (PDF's DCT filter would not show it as Qt does) or damaged data.
bool readJpegInfo(const QByteArray& jpeg, JpegInfo* info);

// The JPEG file as an image resource when `image` shows exactly it: same size, no orientation to apply.
bool jpegImageData(const QByteArray& jpeg, const QImage& image, PdfImageData* out);

// 8-bit grey or RGB samples; transparency as a soft mask when `softMask`, else composed on white.
PdfImageData sampledImageData(const QImage& image, bool softMask);

} // namespace qv::pdfwriter
