// The image manager's conversions without its window: the output type list, the aspect-ratio rule of the size
// edits, a batch converted file by file, and the selected pictures gathered into one multi-page PDF. Used by the
// window and by quorvale-cli; no widgets. Everything is written through a temporary file and renamed.
//
// Failure: a batch stops at the first file that cannot be read or written; the outputs written before it stay
// and are listed. A cancel stops between files the same way, with the message "Cancelled". Batches decode and
// encode several pictures at once (one per core, at most four) but write them in list order, so the result is
// that of converting them one after the other.
#pragma once

#include "platform/imaging/imaging.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

namespace qv::imagetools {

// The output type list's entries, in order ("Bitmap files (.bmp)" … "PDF Files (.pdf)").
const QStringList& outputTypeNames();
// Extension without the dot by the output type list's index: 0…7 → bmp jpg png tif gif pcx tga pdf; any other
// index (the list is editable: typed text has none) → bmp.
QString outputExtension(int index);
// The same by the list's text: one of the eight captions gives its extension; any other text gives "bmp".
QString outputExtensionForText(const QString& text);
// `fileName` (with or without a folder) with its last extension replaced by `extension` (no dot); a name
// without an extension gets it appended.
QString replaceExtension(const QString& fileName, const QString& extension);

// The size edits' rule: the other side := edited × source other side / source same side, rounded to the
// nearest integer, halves to even. A zero source width is taken as 640, a zero source height as 480.
int aspectHeightForWidth(int width, QSize source);
int aspectWidthForHeight(int height, QSize source);
// "Convert Selected" with "Aspect ratio": the longer side of `source` becomes `longerSide` (a picture as wide
// as high counts as high), the other is recomputed by the rule above.
QSize aspectSize(QSize source, int longerSide);

// Called with the ordinal (1, 2, …) of the file just written; returning false cancels before the next one.
using BatchProgress = std::function<bool(int ordinal, int count)>;

struct BatchRequest {
  QStringList files;          // full paths, in list order
  QString extension;          // of the outputs, without the dot ("jpg"); "pdf" writes one-page PDFs
  QString outputFolder;       // empty: each output beside its source
  imaging::OutputOptions options;
  bool keepAspect = false;    // "Aspect ratio": the longer side := max(options.width, options.height)
};

struct BatchResult {
  bool ok = false;
  bool cancelled = false;
  QString error;        // the reason the batch stopped, naming the file
  QStringList written;  // outputs written, in order
  QSize lastSize;       // the size edits after the batch (with keepAspect: the last file's computed size)
};

// Each file: load (by content), aspect rule when asked, prepareOutput for its output name, write replacing any
// file of that name (the source itself when the extension is unchanged).
BatchResult convertFiles(const BatchRequest& request, const BatchProgress& progress = {});

// One picture (the shown one, edits included) prepared for and written to `outputPath`.
bool writeConverted(const imaging::Picture& picture, const QString& outputPath,
                    const imaging::OutputOptions& options, QString* error);

struct PdfRequest {
  QStringList files;    // full paths, in list order; the first names the output
  QString outputPath;   // empty: the first file's folder and name with the extension ".pdf"
  imaging::OutputOptions options; // colour mode and JPEG quality apply; never resized
  int paperIndex = 8;   // into imaging::pdfPapers(); Letter by default
  imaging::PdfCompression compression = imaging::PdfCompression::Jpeg;
};

// The multi-page PDF's name for the first selected file: same folder and name, extension ".pdf".
QString multiPagePdfName(const QString& firstFile);
// One page per file, each prepared as a ".jpg" output of the multi-page path (no resize, no grey JPEG).
// Nothing is written unless every page could be added.
BatchResult writeMultiPagePdf(const PdfRequest& request, const BatchProgress& progress = {});

} // namespace qv::imagetools
