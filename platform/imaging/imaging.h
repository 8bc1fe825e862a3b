// Pictures for the image tools: loading by content (GraphicsMagick++, LibRaw for camera raw, libopenjp2 for
// JPEG 2000), the edits, the output preparation and writing by extension (libtiff for the CCITT modes), and the
// multi-page picture PDF written with PoDoFo. No widgets; every function is safe to call from a worker thread.
// Failures come back as a message for the user; nothing here throws across the interface.
#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qv::imaging {

// What a file is, read from its content (never from its extension).
struct PictureInfo {
  QString format;      // short name: "JPEG", "PNG", "TIFF", "BMP", "GIF", "PCX", "TGA", "ICO", "PNM", "JP2", …
  QString description; // the type's description shown after "FileType: ", e.g. "JPEG Bitmap"
  int width = 0;
  int height = 0;
  double dpiX = 0; // 0 = the file records no resolution
  double dpiY = 0;
};

struct Picture {
  QImage image;     // what is shown and edited; Format_RGB32 / ARGB32 while editing
  PictureInfo info; // of the file as loaded (edits keep the resolution)
};

// Percent done 0…100; returning false cancels (the call then fails with the message "Cancelled").
using Progress = std::function<bool(int percent)>;

std::optional<PictureInfo> readInfo(const QString& path, QString* error);
std::optional<Picture> load(const QString& path, QString* error, const Progress& progress = {});
// For a picture about to be shrunk: a JPEG is decoded at the smallest of its reduced scales (1/2, 1/4, 1/8)
// that is still at least `atLeast`; info keeps the file's own size. Other formats load fully.
std::optional<Picture> loadForSize(const QString& path, QSize atLeast, QString* error,
                                   const Progress& progress = {});
// Same, from bytes in memory (the fuzz target's entry).
std::optional<Picture> loadFromData(const QByteArray& data, QString* error);

// --- edits of the shown picture
QImage flipVertical(const QImage& image);
QImage flipHorizontal(const QImage& image);
QImage rotateCounterClockwise(const QImage& image); // a quarter turn, anti-aliased, corners white
QImage negative(const QImage& image);
QImage crop(const QImage& image, const QRect& rect); // rect clipped to the picture; empty → unchanged

// The colour and effect dialogs are built from these lists: each operation with its parameters.
struct Parameter {
  QString name; // caption shown beside the slider
  double minimum = 0;
  double maximum = 100;
  double defaultValue = 0;
  double step = 1;
};
struct Operation {
  QString id;      // stable key, e.g. "contrast", "wave"
  QString caption; // page caption in the dialog, e.g. "Contrast", "HSL", "Wave"
  QList<Parameter> parameters;
};
QList<Operation> colorOperations();  // what the library has of: contrast, HSL, RGB, equalisation, gamma, sharpen
QList<Operation> effectOperations(); // what it has of: user filter, bump map, lens, wave, morph filters, rotate
std::optional<QImage> applyOperation(const QImage& image, const QString& id, const QList<double>& values,
                                     QString* error);

// --- output preparation and writing
enum class ColorMode { Gray16, Gray256, Colors16, Colors256, TrueColor, Bit32 }; // list order of "Colors:"
enum class TiffCompression { None, CcittModifiedHuffman, G3Fax1d, G3Fax2d, G4Fax, Lzw, PackBits, Zip, Jpeg };
enum class ResampleFilter { None, Triangle, Hermite, Bell, Spline, Lanczos3, Mitchell, Nearest, Linear, FastLinear,
                            Bilinear, Bicubic }; // list order of the filter drop-down

struct OutputOptions {
  ColorMode colorMode = ColorMode::TrueColor;
  int pngLevel = 5;
  TiffCompression tiff = TiffCompression::Lzw;
  int jpegQuality = 90;
  bool resize = true;
  int width = 320; // both > 0 for a resample to take place
  int height = 240;
  ResampleFilter filter = ResampleFilter::None;
  bool multiPagePdf = false; // the PDF path: no resize, no grey JPEG colour space
  bool os2Bitmap = false;    // ".bmp" written in the OS/2 layout (the save dialog's "OS/2 Bitmap (BMP)")
};

// A picture made ready for one output name: pixels after colour mode and resize, plus how the encoder is set.
struct PreparedPicture {
  Picture picture;
  QString extension; // lower case without the dot, from the output name ("" when it has none)
  OutputOptions options;
  int bitsPerSample = 8;
  int samplesPerPixel = 3;
};

PreparedPicture prepareOutput(const Picture& picture, const QString& outputName, const OutputOptions& options);
// Writes by the extension of `path` (through a temporary file and a rename; the old file stays on failure).
// ".pdf" writes a one-page picture PDF.
bool writePicture(const PreparedPicture& prepared, const QString& path, QString* error);
// writePicture in two steps, so that pictures can be encoded side by side and written in order: the file's
// bytes by the extension of `path` (any but ".pdf"), then those bytes saved the same safe way.
std::optional<QByteArray> encodePicture(const PreparedPicture& prepared, const QString& path, QString* error);
bool saveEncoded(const QString& path, const QByteArray& bytes, QString* error);

// --- multi-page picture PDF
enum class PdfCompression { RunLength, G3Fax, G4Fax, Jpeg }; // list order of "Compression:"
struct PdfPaper {
  QString name; // as the "Page Size:" list shows it
  QSizeF points;
};
const QList<PdfPaper>& pdfPapers(); // the list's twelve entries in order, Letter at index 8

class PicturePdfWriter {
public:
  PicturePdfWriter();
  ~PicturePdfWriter();
  bool open(const QString& path, QSizeF paperPoints, QString* error);
  bool addPage(const PreparedPicture& page, PdfCompression compression, QString* error);
  bool close(QString* error); // writes Creator "Brightfold Quorvale Editor", Producer "Brightfold Software"

private:
  struct State;
  std::unique_ptr<State> m_state;
};

} // namespace qv::imaging
