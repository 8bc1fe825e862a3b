// The table item's object stream ("TPF0", class TRVTableSW): table properties, the cell list with spans and
// per-cell objects (class TD), row alignments and page breaks. Cell content is handed to the caller as nested
// stream bytes. QtCore only.
#pragma once

#include "platform/document/document.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

namespace qv::rvf {

// cellData returns the cell's nested stream, or empty bytes when the cell keeps its initial content.
QByteArray writeTableObject(const doc::Table& table,
                            const std::function<QByteArray(const doc::TableCell&)>& cellData);

// readCellData fills a cell from its nested stream (empty bytes: the cell's initial content); false fails the
// table. Any unknown property, wrong tag,
// missing or extra cell entry fails too. *error says where.
bool readTableObject(QByteArrayView data, doc::Table* table,
                     const std::function<bool(QByteArrayView, doc::TableCell&)>& readCellData, QString* error);

} // namespace qv::rvf
