// The multi-page picture PDF with PoDoFo: each page one picture, scaled to fit the paper keeping its proportions
// and centred, stored pre-encoded as RunLength, CCITT (G3 1D or G4 from libtiff) or DCT. Written in one go by
// close() through a temporary file and a rename.
#include "platform/imaging/imaging_p.h"

#include <podofo/podofo.h>

#include <QSaveFile>

using namespace PoDoFo;

namespace qv::imaging {

using namespace detail;

// Paper names with their width and height, width first, so Ledger is the one landscape entry; the
// list is built on the first call and the same list is returned every time.
const QList<PdfPaper>& pdfPapers()
{
  static const QList<PdfPaper> papers = {
      {QStringLiteral("A0"), {2380, 3368}},
      {QStringLiteral("A1"), {1684, 2380}},
      {QStringLiteral("A2"), {1190, 1684}},
      {QStringLiteral("A3"), {842, 1190}},
      {QStringLiteral("A4"), {595, 842}},
      {QStringLiteral("A5"), {421, 595}},
      {QStringLiteral("A6"), {297, 421}},
      {QStringLiteral("B5"), {501, 709}},
      {QStringLiteral("Letter (8.5\"x11\")"), {612, 792}},
      {QStringLiteral("Legal (8.5\"x14\")"), {612, 1008}},
      {QStringLiteral("Ledger (17\"x11\")"), {1224, 792}},
      {QStringLiteral("11\"x17\""), {792, 1224}},
  };
  return papers;
}

// Pictures and content streams go into doc as pages are added, but page dictionaries are made only
// in close(), so pages records the two objects each future page will point at.
struct PicturePdfWriter::State {
  QString path;
  QSizeF paper;
  PdfMemDocument doc;
  struct Page {
    PdfReference image;
    PdfReference content;
  };
  QList<Page> pages;
  // True from a successful open() until close() is called, whether close succeeds or not; addPage
  // and close refuse to work while it is false.
  bool open = false;
};

namespace {

// One picture in the form an image XObject needs; the defaults suit 8-bit RGB, and k matters only
// for the CCITT filters, where it becomes DecodeParms K.
struct EncodedPicture {
  QByteArray data;
  const char* filter = nullptr;
  const char* colorSpace = "DeviceRGB";
  int bitsPerComponent = 8;
  int k = 0; // CCITT only
};

// Fills out with the stream bytes and dictionary values for the chosen compression; returns false
// when encoding fails or the value is not handled. error must not be null: addPage always passes a
// string.
bool encodePage(const PreparedPicture& page, PdfCompression compression, EncodedPicture* out, QString* error)
{
  const QImage& image = page.picture.image;
  switch (compression) {
  case PdfCompression::RunLength: {
    // Both grey modes are stored as 8-bit grey; every other colour mode as 8-bit RGB.
    const bool gray = page.options.colorMode == ColorMode::Gray16 || page.options.colorMode == ColorMode::Gray256;
    const QImage pixels = image.convertToFormat(gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    // QImage pads each scan line to a multiple of 4 bytes, so only the width's worth of bytes per
    // row is copied: a 5-pixel RGB row gives 15 bytes, not 16.
    const int rowBytes = pixels.width() * (gray ? 1 : 3);
    QByteArray raw;
    raw.reserve(qsizetype(rowBytes) * pixels.height());
    for (int y = 0; y < pixels.height(); ++y)
      raw.append(reinterpret_cast<const char*>(pixels.constScanLine(y)), rowBytes);
    out->data = runLengthEncode(raw);
    out->filter = "RunLengthDecode";
    out->colorSpace = gray ? "DeviceGray" : "DeviceRGB";
    return true;
  }
  case PdfCompression::G3Fax:
  case PdfCompression::G4Fax: {
    const bool g4 = compression == PdfCompression::G4Fax;
    out->filter = "CCITTFaxDecode";
    out->colorSpace = "DeviceGray";
    out->bitsPerComponent = 1;
    // For the PDF CCITT decoder K = -1 means pure two-dimensional Group 4 and K = 0
    // one-dimensional Group 3, matching the mode asked of the encoder.
    out->k = g4 ? -1 : 0;
    return encodeCcittTiff(image, g4 ? CcittMode::Group4 : CcittMode::Group3OneD, 0, nullptr, &out->data, error);
  }
  case PdfCompression::Jpeg: {
    Magick::Image m = toMagick(image);
    // JPEG has no alpha, so transparency is dropped and the picture forced to colour before
    // writing.
    m.matte(false);
    m.type(Magick::TrueColorType);
    m.quality(uint(qBound(0, page.options.jpegQuality, 100)));
    m.magick("JPEG");
    Magick::Blob blob;
    // A GraphicsMagick warning is not fatal; whatever the blob holds is used, and an empty blob is
    // reported below. Other exceptions reach addPage's handlers.
    try {
      m.write(&blob);
    } catch (const Magick::Warning&) {
    }
    out->data = QByteArray(static_cast<const char*>(blob.data()), qsizetype(blob.length()));
    out->filter = "DCTDecode";
    if (out->data.isEmpty()) {
      *error = QStringLiteral("The page could not be JPEG coded");
      return false;
    }
    return true;
  }
  }
  // Reached only for a compression value the switch does not handle.
  return false;
}

PdfObject integer(qint64 v)
{
  return PdfObject(static_cast<pdf_int64>(v));
}

} // namespace

PicturePdfWriter::PicturePdfWriter() = default;
PicturePdfWriter::~PicturePdfWriter() = default;

// Only checks the size and sets up fresh state; nothing is written to path until close(). Calling
// it again discards the pages added before.
bool PicturePdfWriter::open(const QString& path, QSizeF paperPoints, QString* error)
{
  // Written as a negated conjunction so that a NaN side also fails, since every comparison with
  // NaN is false.
  if (!(paperPoints.width() >= 3 && paperPoints.height() >= 3 && paperPoints.width() <= 14400 &&
        paperPoints.height() <= 14400)) {
    if (error)
      *error = QStringLiteral("The page size %1 x %2 points is not one a PDF page can have")
                   .arg(paperPoints.width())
                   .arg(paperPoints.height());
    return false;
  }
  m_state = std::make_unique<State>();
  m_state->path = path;
  m_state->paper = paperPoints;
  m_state->open = true;
  return true;
}

bool PicturePdfWriter::addPage(const PreparedPicture& page, PdfCompression compression, QString* error)
{
  QString ignored;
  // message refers to the caller's string or a local one, so the code below can set it without
  // checking.
  QString& message = error ? *error : ignored;
  if (!m_state || !m_state->open) {
    message = QStringLiteral("The PDF file is not open");
    return false;
  }
  const QImage& image = page.picture.image;
  if (image.isNull()) {
    message = QStringLiteral("There is no picture for the page");
    return false;
  }
  EncodedPicture encoded;
  // PoDoFo reports failures by throwing PdfError, GraphicsMagick and allocation by std exceptions;
  // both become the message. A failed page gets no entry in pages, so close() never gives it a
  // page.
  try {
    if (!encodePage(page, compression, &encoded, &message))
      return false;
    PdfVecObjects& objects = m_state->doc.GetObjects();
    PdfObject* xobject = objects.CreateObject("XObject");
    PdfDictionary& dict = xobject->GetDictionary();
    dict.AddKey("Subtype", PdfName("Image"));
    dict.AddKey("Width", integer(image.width()));
    dict.AddKey("Height", integer(image.height()));
    dict.AddKey("BitsPerComponent", integer(encoded.bitsPerComponent));
    dict.AddKey("ColorSpace", PdfName(encoded.colorSpace));
    dict.AddKey("Filter", PdfName(encoded.filter));
    // CCITT data needs its geometry repeated in DecodeParms; BlackIs1 false declares that 0 bits
    // are black.
    if (compression == PdfCompression::G3Fax || compression == PdfCompression::G4Fax) {
      PdfDictionary parms;
      parms.AddKey("K", integer(encoded.k));
      parms.AddKey("Columns", integer(image.width()));
      parms.AddKey("Rows", integer(image.height()));
      parms.AddKey("BlackIs1", PdfVariant(false));
      dict.AddKey("DecodeParms", parms);
    }
    PdfMemoryInputStream stream(encoded.data.constData(), pdf_long(encoded.data.size()));
    // SetRawData stores the bytes as they are, so the Filter named above is the only encoding
    // applied to them.
    xobject->GetStream()->SetRawData(&stream, pdf_long(encoded.data.size()));

    // Fit inside the paper, proportions kept, centred.
    const QSizeF paper = m_state->paper;
    // Example: a 1000 x 500 picture on 600 x 800 points gives scale min(0.6, 1.6) = 0.6, so it is
    // drawn 600 x 300 at offsets 0 and 250.
    const double scale = qMin(paper.width() / image.width(), paper.height() / image.height());
    const double w = image.width() * scale;
    const double h = image.height() * scale;
    // The cm matrix stretches the unit square an image fills to w by h and moves it to the
    // offsets; q and Q confine that transform. Each page has its own resources, so every page can
    // call its image Im0.
    const QByteArray content = QStringLiteral("q %1 0 0 %2 %3 %4 cm /Im0 Do Q\n")
                                   .arg(w, 0, 'f', 4)
                                   .arg(h, 0, 'f', 4)
                                   .arg((paper.width() - w) / 2, 0, 'f', 4)
                                   .arg((paper.height() - h) / 2, 0, 'f', 4)
                                   .toLatin1();
    PdfObject* contents = objects.CreateObject();
    contents->GetStream()->Set(content.constData(), pdf_long(content.size()));
    m_state->pages.append({xobject->Reference(), contents->Reference()});
  } catch (const PdfError& e) {
    message = QStringLiteral("The page could not be added: %1").arg(QString::fromUtf8(e.what()));
    return false;
  } catch (const std::exception& e) {
    message = QStringLiteral("The page could not be added: %1").arg(magickMessage(e));
    return false;
  }
  return true;
}

bool PicturePdfWriter::close(QString* error)
{
  QString ignored;
  QString& message = error ? *error : ignored;
  if (!m_state || !m_state->open) {
    message = QStringLiteral("The PDF file is not open");
    return false;
  }
  // Cleared first, so even a failed close ends the writer: later addPage or close calls report
  // that the file is not open.
  m_state->open = false;
  if (m_state->pages.isEmpty()) {
    message = QStringLiteral("A PDF file needs at least one page");
    return false;
  }
  QByteArray bytes;
  try {
    PdfMemDocument& doc = m_state->doc;
    std::vector<PdfRect> sizes(size_t(m_state->pages.size()),
                               PdfRect(0, 0, m_state->paper.width(), m_state->paper.height()));
    // Made in one go: a page from CreatePage does not survive the next page's creation.
    doc.CreatePages(sizes);
    for (int i = 0; i < m_state->pages.size(); ++i) {
      // Pages come out in the order of sizes, so page i gets the ith recorded picture and content
      // stream.
      PdfPage* page = doc.GetPage(i);
      page->GetObject()->GetDictionary().AddKey("Contents", m_state->pages[i].content);
      PdfDictionary xobjects;
      xobjects.AddKey("Im0", m_state->pages[i].image);
      page->GetResources()->GetDictionary().AddKey("XObject", xobjects);
    }
    PdfInfo* info = doc.GetInfo();
    info->SetCreator(PdfString("Brightfold Quorvale Editor"));
    info->SetProducer(PdfString("Brightfold Software"));
    // The whole document is serialised to memory first; the file is touched only once that has
    // succeeded.
    PdfRefCountedBuffer buffer;
    PdfOutputDevice device(&buffer);
    doc.Write(&device);
    bytes = QByteArray(buffer.GetBuffer(), qsizetype(device.GetLength()));
  } catch (const PdfError& e) {
    message = QStringLiteral("The PDF could not be completed: %1").arg(QString::fromUtf8(e.what()));
    return false;
  }
  // QSaveFile writes to a temporary file and renames it over path on commit(), so a failure at any
  // step leaves an existing file at path as it was.
  QSaveFile file(m_state->path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    message = QStringLiteral("Cannot write %1: %2").arg(m_state->path, file.errorString());
    return false;
  }
  return true;
}

} // namespace qv::imaging
