// Reading order of a page set in columns: gaps that run down the page between stretches of words divide it
// into columns, each read top to bottom before the next; lines that cross the gaps (a title over the columns)
// divide it into bands read in turn. Pure geometry over word boxes; no poppler, no document model.
#pragma once

#include "platform/pdfread/pdf_words.h"

#include <vector>

namespace qv::pdfread {

// Words read in order, with the left and right edges their lines are measured against.
struct PdfTextBlock {
  std::vector<const PdfWord*> words;
  double left = 0;
  double right = 0;
};

// The page's blocks in reading order, pointing into `page`. Empty when the page has no columns: its words are
// then best read in the order the file gives them.
std::vector<PdfTextBlock> columnBlocks(const PdfPageWords& page);

} // namespace qv::pdfread
