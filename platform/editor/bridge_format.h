// Styles of the document model as QTextDocument formats and back: what a style looks like in the editor, and
// which model properties travel as user format properties. QtGui only; no widgets, no file formats.
#pragma once

#include "platform/document/document.h"
#include "platform/report/text_properties.h"

#include <QColor>
#include <QMetaType>
#include <QTextFormat>

Q_DECLARE_METATYPE(qv::doc::Item)
Q_DECLARE_METATYPE(qv::doc::TFontInfo)
Q_DECLARE_METATYPE(qv::doc::TParaInfo)
Q_DECLARE_METATYPE(qv::doc::TableCell)
Q_DECLARE_METATYPE(qv::doc::Document)

namespace qv::editor {

// User format properties of the bridge.
namespace BridgeProperty {
enum : int {
  StyleNo = QTextFormat::UserProperty + 0x5100, // int: the model's style index when the format was made
  FontIdentity,                                 // TFontInfo: the whole text style
  ParaNo,                                       // int: paragraph style index
  ParaIdentity,                                 // TParaInfo
  ItemShell,                                    // Item without text: every other field of the item
  Parity,                                       // bool: keeps two equal neighbouring items apart
  BlockItem,                                    // Item: the marker or line that a block stands for
  Filler,                                       // bool: a block Qt needs around a table, not a paragraph
  MarkerAlone,                                  // bool: the marker's paragraph has no text item
  CellShell,                                    // TableCell without items
  DocumentShell,                                // Document without items (root frame)
  TextTab,                                      // bool: a tab character that belongs to a text item
  CellEmpty,                                    // bool: the cell held no items (its initial content)
  ListStart = TextProperty::ListStart,          // int: the number a list starts from (the report counts from it)
  BlockSerial,                                  // int: tells a block made by the bridge from Qt's copies of it
};
static_assert(ListStart == StyleNo + 13, "bridge properties keep their numbers");
}

// Object type of an item the editor shows as an inline object (hotspot, bullet, control, inline line, an
// empty text item inside a paragraph).
inline constexpr int OpaqueItemObject = QTextFormat::UserObject + 0x51;

// A Qt length as whole pixels for a picture's size: outside input may give any double, so it is kept to
// 0…32767 (NaN is 0) before it becomes an int.
int boundedPixels(qreal length);
// A length, size or position from a Qt format rounded to an int, clamped to ±1,000,000 (NaN is 0) for the
// same reason.
int roundedLength(qreal value);

// Paragraph alignment and tab stops between the model and Qt.
doc::Alignment modelAlignment(Qt::Alignment a);
QList<QTextOption::Tab> qtTabs(const QList<doc::TabStop>& tabs);
QList<doc::TabStop> modelTabs(const QList<QTextOption::Tab>& tabs);

QColor toQColor(doc::Color c);
doc::Color fromQColor(const QColor& c);

// Visible formatting of a style.
void renderTextStyle(const doc::TFontInfo& s, QTextCharFormat& f);
void renderParaStyle(const doc::TParaInfo& s, QTextBlockFormat& f);
// `base` changed by every visible property that `f` sets to another value than the rendering of `base`.
doc::TFontInfo textStyleFromFormat(const doc::TFontInfo& base, const QTextCharFormat& f);
doc::TParaInfo paraStyleFromFormat(const doc::TParaInfo& base, const QTextBlockFormat& f);

} // namespace qv::editor
