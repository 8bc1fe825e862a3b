// The document model as JSON for scripts and tests (`quorvale-cli dump`). QtCore only.
#pragma once

#include "platform/document/document.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qv::doc {

// Keys: textStyles, paraStyles, listStyles, properties, layout (null when absent), background, items,
// endCheckpoint (only when present).
QJsonObject documentToJson(const Document& doc);
QJsonArray itemsToJson(const ItemList& items);
QJsonObject checkpointToJson(const Checkpoint& cp);
QString itemKindName(ItemKind kind);

} // namespace qv::doc
