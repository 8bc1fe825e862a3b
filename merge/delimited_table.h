// Insert › Delimited Table: the lines of a delimited file turned into a table of the document model, one
// row per line, cells in the first text and paragraph style. QtCore and the document model only; no widgets.
#pragma once

#include "platform/document/document.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace qv {

// Reads at most lineCount + 1 lines (after dropping the first when skipHeader), stopping at the first empty
// line; each line parsed with the delimiter becomes a row. The table is as wide as the longest line read; cells
// beyond a shorter line stay empty. No table (nullopt) when no row or no cell was read.
std::optional<doc::Table> BuildDelimitedTable(const QStringList& lines, int lineCount, bool skipHeader,
                                              const QString& delimiter);

} // namespace qv
