// Field placeholders ("{Name}") in a document filled in from one record of the record grid.
// Works on the document model only; no widgets, no printing.
#pragma once

#include "platform/document/document.h"

#include <QString>
#include <QStringList>

namespace qv {

// The value of field `name` in `record`: the last heading equal to the name regardless of letter case picks
// the column; no match, or a record shorter than that column, gives the empty string.
QString FieldValue(const QString& name, const QStringList& headings, const QStringList& record);

// Replaces every placeholder that lies inside one text item, scanning each text from its end so that in
// "{a{b}}" only "{b}" counts. Table cells are filled in too (covered cells hold nothing). Returns the number
// of placeholders replaced.
int ReplaceFields(doc::ItemList& items, const QStringList& headings, const QStringList& record);
inline int ReplaceFields(doc::Document& doc, const QStringList& headings, const QStringList& record)
{
  return ReplaceFields(doc.items, headings, record);
}

// One text with its placeholders replaced; `replaced` counts them.
QString replaceFieldsInText(const QString& text, const QStringList& headings, const QStringList& record,
                            int* replaced = nullptr);

} // namespace qv
