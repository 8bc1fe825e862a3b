// The words of a PDF file page by page, with their boxes, font names and sizes, read with poppler-cpp.
// Knows nothing about documents or windows; callbacks may run on whichever thread calls in.
#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace qv::pdfread {

struct PdfWord {
  QString text;
  QRectF box;       // points, origin at the page's top-left corner
  QString fontName; // as the file names it, subset prefix included
  double fontSize = 0;
  bool spaceAfter = false;
};

struct PdfPageWords {
  QSizeF size; // points
  std::vector<PdfWord> words;
};

struct PdfReadHooks {
  // Before page `page` (1-based) of `count` is read.
  std::function<void(int page, int count)> progress;
  // The file is locked: fill in a password and return true to try it, false to stop loading.
  std::function<bool(QString& password)> password;
  // Damage poppler reported while reading; each distinct message once.
  std::function<void(const QString& message)> warning;
  // Called with every page's words as soon as the page has been read.
  std::function<void(int page, PdfPageWords words)> page;
};

enum class PdfReadStatus { Ok, Unreadable, PasswordCancelled };

struct PdfReadResult {
  PdfReadStatus status = PdfReadStatus::Unreadable;
  int pageCount = 0;
  QString error; // empty when Ok
};

// Loads the file (asking for a password while it stays locked), then reads every page in order.
PdfReadResult readPdfWords(const QString& path, const PdfReadHooks& hooks);

} // namespace qv::pdfread
