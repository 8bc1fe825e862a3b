// Word and character count of a document file of any format the program reads, counted on the same
// QTextDocument the editor would show, so the figures equal Tools › Word Count's. No widgets.
#pragma once

#include "platform/document/document_formats.h"
#include "platform/text/word_count.h"

#include <QString>

namespace qv::formats {

struct FileWordCount {
  bool ok = false;
  QString error; // why the file could not be read, naming it
  QStringList warnings; // what the reader dropped or repaired
  WordCountResult count;
};

FileWordCount countWordsInFile(const doc::DocumentFormats& formats, const QString& path);

} // namespace qv::formats
