// Word and character count of a document file of any format the program reads, counted on the same
// QTextDocument the editor would show, so the figures equal Tools › Word Count's. No widgets.
#pragma once

#include "platform/text/word_count.h"

#include <QString>

namespace qv::editor {

struct FileWordCount {
  bool ok = false;
  QString error; // why the file could not be read
  WordCountResult count;
};

FileWordCount countWordsInFile(const QString& path);

} // namespace qv::editor
