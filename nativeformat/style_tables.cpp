// Property tables of the style classes and the collection framing around them.
#include "nativeformat/style_tables.h"

#include "nativeformat/property_descriptors.h"

#include <QRandomGenerator>
#include <QtEndian>

namespace qv::rvf {

using namespace qv::doc;

namespace {

// Name lists for the set- and enum-valued properties; each is passed to the descriptor rows that
// use it below.
const NameList kFontStyle{"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
const NameList kStyleEx{"rvfsOverline", "rvfsAllCaps"};
const NameList kBiDi{"rvbdUnspecified", "rvbdLeftToRight", "rvbdRightToLeft"};
const NameList kProtection{"rvprStyleProtect", "rvprModifyProtect", "rvprDeleteProtect", "rvprConcateProtect",
                           "rvprRVFInsertProtect", "rvprDoNotAutoSwitch", "rvprParaStartProtect",
                           "rvprSticking", "rvprStickToTop", "rvprStickToBottom"};
const NameList kTextOptions{"rvteoHTMLCode", "rvteoRTFCode"};
const NameList kFontModified{
  "rvfiFontName", "rvfiSize", "rvfiCharset", "rvfiUnicode", "rvfiBold", "rvfiItalic", "rvfiUnderline",
  "rvfiStrikeout", "rvfiOverline", "rvfiAllCaps", "rvfiVShift", "rvfiColor", "rvfiBackColor", "rvfiJump",
  "rvfiHoverBackColor", "rvfiHoverColor", "rvfiJumpCursor", "rvfiNextStyleNo", "rvfiProtection",
  "rvfiCharScale", "rvfiBaseStyleNo", "rvfiBiDiMode", "rvfiCharSpacing", "rvfiHTMLCode", "rvfiRTFCode",
  "rvfiCustom"};
const NameList kAlignment{"rvaLeft", "rvaRight", "rvaCenter", "rvaJustify"};
const NameList kBorderStyle{"rvbNone", "rvbSingle", "rvbDouble", "rvbTriple", "rvbThickInside",
                            "rvbThickOutside"};
const NameList kLineSpacingType{"rvlsPercent", "rvlsSpaceBetween"};
const NameList kParaOptions{"rvpaoNoWrap", "rvpaoReadOnly", "rvpaoStyleProtect", "rvpaoDoNotWantReturns",
                            "rvpaoKeepLinesTogether", "rvpaoKeepWithNext"};
const NameList kTabAlign{"rvtaLeft", "rvtaRight", "rvtaCenter"};
const NameList kParaModified1{
  "rvpiFirstIndent", "rvpiLeftIndent", "rvpiRightIndent", "rvpiSpaceBefore", "rvpiSpaceAfter",
  "rvpiAlignment", "rvpiNextParaNo", "rvpiDefStyleNo", "rvpiLineSpacing", "rvpiLineSpacingType",
  "rvpiBackground_Color", "rvpiBackground_BO_Left", "rvpiBackground_BO_Top", "rvpiBackground_BO_Right",
  "rvpiBackground_BO_Bottom", "rvpiBorder_Color", "rvpiBorder_Style", "rvpiBorder_Width",
  "rvpiBorder_InternalWidth", "rvpiBorder_BO_Left", "rvpiBorder_BO_Top", "rvpiBorder_BO_Right",
  "rvpiBorder_BO_Bottom", "rvpiBorder_Vis_Left", "rvpiBorder_Vis_Top", "rvpiBorder_Vis_Right",
  "rvpiBorder_Vis_Bottom"};
const NameList kParaModified2{"rvpiNoWrap", "rvpiReadOnly", "rvpiStyleProtect", "rvpiDoNotWantReturns",
                              "rvpiKeepLinesTogether", "rvpiKeepWithNext", "rvpiTabs", "rvpiBiDiMode"};
const NameList kListType{"rvlstBullet", "rvlstPicture", "rvlstImageList", "rvlstDecimal", "rvlstLowerAlpha",
                         "rvlstUpperAlpha", "rvlstLowerRoman", "rvlstUpperRoman", "rvlstImageListCounter",
                         "rvlstUnicodeBullet"};
const NameList kMarkerAlign{"rvmaLeft", "rvmaRight", "rvmaCenter"};
const NameList kPitch{"fpDefault", "fpVariable", "fpFixed"};
const NameList kListOptions{"rvloContinuous", "rvloLevelReset", "rvloLegalStyleNumbering"};

template <class T>
using P = PropDesc<T>;
// Short aliases let each descriptor row below stay on one line.
constexpr PropType I = PropType::Int, C = PropType::Color, B = PropType::Bool, E = PropType::Enum,
                   S = PropType::Set;

// These four properties come first in each table that uses this macro, so they are written first.
#define QV_SHARED(T, NAME_DEFAULT)                                                                            \
  QV_ORD(T, "BaseStyleNo", I, nullptr, baseStyleNo, -1), QV_STR(T, "StyleName", styleName, ""),              \
      QV_ORD(T, "Standard", B, nullptr, standard, 1), QV_ORD(T, "StyleTemplateId", I, nullptr, styleTemplateId, -1)

// Writers emit a table's rows in order, while readStyleProperty hands each incoming name to the
// tables. The order of rows therefore sets the written order but does not constrain what can be
// read.
const P<TFontInfo> kFontProps[] = {
  QV_SHARED(TFontInfo, "Font Style"),
  QV_ORD(TFontInfo, "Charset", PropType::Charset, nullptr, charset, 1),
  QV_STR(TFontInfo, "FontName", fontName, ""),
  QV_ORD(TFontInfo, "Size", I, nullptr, size, 10),
  QV_ORD(TFontInfo, "Style", S, &kFontStyle, style, 0),
  QV_ORD(TFontInfo, "VShift", I, nullptr, vShift, 0),
  QV_ORD(TFontInfo, "Color", C, nullptr, color, clWindowText),
  QV_ORD(TFontInfo, "BackColor", C, nullptr, backColor, clNone),
  QV_ORD(TFontInfo, "HoverBackColor", C, nullptr, hoverBackColor, clNone),
  QV_ORD(TFontInfo, "HoverColor", C, nullptr, hoverColor, clNone),
  QV_ORD(TFontInfo, "StyleEx", S, &kStyleEx, styleEx, 0),
  QV_ORD(TFontInfo, "Jump", B, nullptr, jump, 0),
  QV_ORD(TFontInfo, "JumpCursor", PropType::Cursor, nullptr, jumpCursor, crJump),
  QV_ORD(TFontInfo, "CharScale", I, nullptr, charScale, 100),
  QV_ORD(TFontInfo, "CharSpacing", I, nullptr, charSpacing, 0),
  QV_ORD(TFontInfo, "BiDiMode", E, &kBiDi, biDiMode, 0),
  QV_ORD(TFontInfo, "Protection", S, &kProtection, protection, 0),
  QV_ORD(TFontInfo, "Options", S, &kTextOptions, options, 0),
  QV_ORD(TFontInfo, "NextStyleNo", I, nullptr, nextStyleNo, -1),
  QV_ORD(TFontInfo, "Unicode", B, nullptr, unicode, 0),
  QV_ORD(TFontInfo, "ModifiedProperties", S, &kFontModified, modifiedProperties, 0),
};

// Paragraph properties before and after the Tabs collection, which sits between them in stream order.
const P<TParaInfo> kParaPropsHead[] = {
  QV_SHARED(TParaInfo, "Paragraph Style"),
  QV_ORD(TParaInfo, "FirstIndent", I, nullptr, firstIndent, 0),
  QV_ORD(TParaInfo, "LeftIndent", I, nullptr, leftIndent, 0),
  QV_ORD(TParaInfo, "RightIndent", I, nullptr, rightIndent, 0),
  QV_ORD(TParaInfo, "SpaceBefore", I, nullptr, spaceBefore, 0),
  QV_ORD(TParaInfo, "SpaceAfter", I, nullptr, spaceAfter, 0),
  QV_ORD(TParaInfo, "Alignment", E, &kAlignment, alignment, 0),
  QV_ORD(TParaInfo, "Border.Width", I, nullptr, border.width, 1),
  QV_ORD(TParaInfo, "Border.InternalWidth", I, nullptr, border.internalWidth, 1),
  QV_ORD(TParaInfo, "Border.Color", C, nullptr, border.color, clWindowText),
  QV_ORD(TParaInfo, "Border.Style", E, &kBorderStyle, border.style, 0),
  QV_ORD(TParaInfo, "Border.VisibleBorders.Left", B, nullptr, border.visibleBorders.left, 1),
  QV_ORD(TParaInfo, "Border.VisibleBorders.Right", B, nullptr, border.visibleBorders.right, 1),
  QV_ORD(TParaInfo, "Border.VisibleBorders.Top", B, nullptr, border.visibleBorders.top, 1),
  QV_ORD(TParaInfo, "Border.VisibleBorders.Bottom", B, nullptr, border.visibleBorders.bottom, 1),
  QV_ORD(TParaInfo, "Border.BorderOffsets.Left", I, nullptr, border.borderOffsets.left, 0),
  QV_ORD(TParaInfo, "Border.BorderOffsets.Right", I, nullptr, border.borderOffsets.right, 0),
  QV_ORD(TParaInfo, "Border.BorderOffsets.Top", I, nullptr, border.borderOffsets.top, 0),
  QV_ORD(TParaInfo, "Border.BorderOffsets.Bottom", I, nullptr, border.borderOffsets.bottom, 0),
  QV_ORD(TParaInfo, "Background.Color", C, nullptr, background.color, clNone),
  QV_ORD(TParaInfo, "Background.BorderOffsets.Left", I, nullptr, background.borderOffsets.left, 0),
  QV_ORD(TParaInfo, "Background.BorderOffsets.Right", I, nullptr, background.borderOffsets.right, 0),
  QV_ORD(TParaInfo, "Background.BorderOffsets.Top", I, nullptr, background.borderOffsets.top, 0),
  QV_ORD(TParaInfo, "Background.BorderOffsets.Bottom", I, nullptr, background.borderOffsets.bottom, 0),
  QV_ORD(TParaInfo, "LineSpacing", I, nullptr, lineSpacing, 100),
  QV_ORD(TParaInfo, "LineSpacingType", E, &kLineSpacingType, lineSpacingType, 0),
  QV_ORD(TParaInfo, "Options", S, &kParaOptions, options, 0),
  QV_ORD(TParaInfo, "BiDiMode", E, &kBiDi, biDiMode, 0),
};
// These rows are written after the Tabs collection (see writeParaStyleTable) and are found by the
// same name lookup as the head rows when reading.
const P<TParaInfo> kParaPropsTail[] = {
  QV_ORD(TParaInfo, "NextParaNo", I, nullptr, nextParaNo, -1),
  QV_ORD(TParaInfo, "DefStyleNo", I, nullptr, defStyleNo, -1),
  QV_ORD(TParaInfo, "ModifiedProperties1", S, &kParaModified1, modifiedProperties1, 0),
  QV_ORD(TParaInfo, "ModifiedProperties2", S, &kParaModified2, modifiedProperties2, 0),
};

// Position is spelled out with getter and setter lambdas instead of QV_ORD. It converts through
// qint64 and back to int and is marked always.
const P<TabStop> kTabProps[] = {
  QV_ORD(TabStop, "Align", E, &kTabAlign, align, 0),
  P<TabStop>{"Position", I, nullptr, 0, /*always=*/true, [](const TabStop& t) { return qint64(t.position); },
             [](TabStop& t, qint64 v) { t.position = int(v); }},
  QV_STR(TabStop, "Leader", leader, ""),
};

// List styles are split around the Levels collection the same way; writeListStyleTable writes
// LstID separately after the tail.
const P<TRVListInfo> kListPropsHead[] = {QV_SHARED(TRVListInfo, "List Style")};
const P<TRVListInfo> kListPropsTail[] = {QV_ORD(TRVListInfo, "OneLevelPreview", B, nullptr, oneLevelPreview, 0)};

const P<TRVListLevel> kLevelPropsHead[] = {
  QV_ORD(TRVListLevel, "ListType", E, &kListType, listType, 0),
  QV_ORD(TRVListLevel, "StartFrom", I, nullptr, startFrom, 1),
  QV_ORD(TRVListLevel, "ImageIndex", I, nullptr, imageIndex, 0),
  QV_ORD(TRVListLevel, "LeftIndent", I, nullptr, leftIndent, 0),
  QV_ORD(TRVListLevel, "FirstIndent", I, nullptr, firstIndent, 10),
  QV_ORD(TRVListLevel, "MarkerIndent", I, nullptr, markerIndent, 0),
  QV_ORD(TRVListLevel, "MarkerAlignment", E, &kMarkerAlign, markerAlignment, 0),
};
// Written after Picture.Data; writeLevel then adds ILTag and the format strings.
const P<TRVListLevel> kLevelPropsTail[] = {
  QV_ORD(TRVListLevel, "Font.Charset", PropType::Charset, nullptr, font.charset, 1),
  QV_ORD(TRVListLevel, "Font.Color", C, nullptr, font.color, clWindowText),
  QV_ORD(TRVListLevel, "Font.Height", I, nullptr, font.height, -11),
  QV_STR(TRVListLevel, "Font.Name", font.name, "Arial"),
  QV_ORD(TRVListLevel, "Font.Pitch", E, &kPitch, font.pitch, 0),
  QV_ORD(TRVListLevel, "Font.Style", S, &kFontStyle, font.style, 0),
  QV_ORD(TRVListLevel, "Options", S, &kListOptions, options, ListOption::Continuous | ListOption::LevelReset),
};

// Only these picture classes carry a 4-byte length between the name and the data.
bool pictureClassHasLength(QByteArrayView cls)
{
  return cls == "TBitmap" || cls == "TMetafile" || cls == "TJPEGImage";
}

// The layout is one byte holding the name length, the Latin-1 name cut to 255 bytes, a
// little-endian length for the classes above, then the data. For example, a "TBitmap" with 100
// bytes of data becomes 1 + 7 + 4 + 100 = 112 bytes.
QByteArray encodePictureData(const QString& cls, const QByteArray& data)
{
  QByteArray out;
  const QByteArray name = cls.toLatin1().left(255);
  out.append(char(name.size()));
  out.append(name);
  if (pictureClassHasLength(name)) {
    char len[4];
    qToLittleEndian(qint32(data.size()), len);
    out.append(len, 4);
  }
  out.append(data);
  return out;
}

// Returns false without touching the outputs when the input is empty, the name runs past the end,
// or a declared length is negative or longer than what remains. When a length is present, bytes
// after the declared data are ignored; without one, everything after the name is the data.
bool decodePictureData(QByteArrayView bytes, QString* cls, QByteArray* data)
{
  if (bytes.isEmpty())
    return false;
  const qsizetype n = uchar(bytes[0]);
  if (1 + n > bytes.size())
    return false;
  const QByteArrayView name = bytes.sliced(1, n);
  QByteArrayView rest = bytes.sliced(1 + n);
  if (pictureClassHasLength(name)) {
    if (rest.size() < 4)
      return false;
    const qint32 len = qFromLittleEndian<qint32>(rest.data());
    if (len < 0 || len > rest.size() - 4)
      return false;
    rest = rest.sliced(4, len);
  }
  *cls = QString::fromLatin1(name);
  *data = rest.toByteArray();
  return true;
}

// Each UTF-16 unit becomes four uppercase hex digits, so "Ab" becomes "00410062".
QString hexUnits(const QString& s)
{
  QString out;
  for (QChar c : s)
    out += QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
  return out;
}

// The string is read in four-digit groups. A trailing group shorter than four digits is dropped,
// and a group that does not parse as hex is skipped without ending the string.
QString fromHexUnits(const QString& hex)
{
  QString out;
  for (qsizetype i = 0; i + 4 <= hex.size(); i += 4) {
    bool ok = false;
    const uint u = hex.mid(i, 4).toUInt(&ok, 16);
    if (ok)
      out.append(QChar(char16_t(u)));
  }
  return out;
}

// Reads name/value pairs until the EndMark that closes an item or object.
template <class F>
bool readPropertyRun(PropertyReader& r, F&& onProperty)
{
  for (;;) {
    QByteArray name;
    if (!r.readShortString(&name))
      return false;
    // An empty name ends the run and returns true. A failed read, or a false from the handler,
    // returns false.
    if (name.isEmpty())
      return true;
    if (!onProperty(name))
      return false;
  }
}

// Reads a collection value (tag already expected here): items of properties, each handed to onProperty.
template <class T, class F>
bool readCollection(PropertyReader& r, QList<T>* out, F&& onProperty)
{
  ValueTag t;
  if (!r.readTag(&t))
    return false;
  if (t != ValueTag::Collection)
    return r.fail(QStringLiteral("value tag %1 where a collection belongs").arg(int(t)));
  // Items are gathered in a local list and replace *out only when the whole collection has parsed,
  // so a failure leaves *out as it was.
  QList<T> items;
  for (;;) {
    if (!r.peekTag(&t))
      return false;
    if (t == ValueTag::EndMark) {
      // The end mark was only peeked, so it is consumed here.
      r.readTag(&t);
      break;
    }
    // An integer before an item is read and thrown away; writeCollection never writes one.
    if (t == ValueTag::Int8 || t == ValueTag::Int16 || t == ValueTag::Int32) {
      qint64 ignored = 0;
      if (!r.readInteger(&ignored))
        return false;
    }
    if (!r.readTag(&t))
      return false;
    if (t != ValueTag::ListBegin)
      return r.fail(QStringLiteral("collection item without its list start"));
    // Each item starts default-constructed, so properties absent from the stream keep their member
    // initializers.
    T item;
    if (!readPropertyRun(r, [&](const QByteArray& name) { return onProperty(item, name); }))
      return false;
    items.append(std::move(item));
  }
  *out = std::move(items);
  return true;
}

// Mirror of readCollection: the collection tag, then each item between ListBegin and EndMark, then
// a closing EndMark.
template <class T, class F>
void writeCollection(PropertyWriter& w, const QList<T>& items, F&& writeItem)
{
  w.tag(ValueTag::Collection);
  for (const T& item : items) {
    w.tag(ValueTag::ListBegin);
    writeItem(item);
    w.tag(ValueTag::EndMark);
  }
  w.tag(ValueTag::EndMark);
}

// Declared property, else the caller's extras, else skipped with a note.
template <class T, class X>
bool readStyleProperty(PropertyReader& r, T& obj, std::initializer_list<std::span<const PropDesc<T>>> tables,
                       const QByteArray& name, bool* unknown, X&& extras)
{
  // The first table that knows the name decides, and its result is returned even on failure. Only
  // names that no table knows reach the extras.
  for (auto table : tables) {
    bool known = false;
    const bool ok = readDeclared(r, obj, table, name, &known);
    if (known)
      return ok;
  }
  bool handled = false;
  if (!extras(name, &handled))
    return false;
  if (handled)
    return true;
  *unknown = true;
  return r.skipValue();
}

void writeLevel(PropertyWriter& w, const TRVListLevel& l)
{
  // The write order is head properties, the picture, tail properties, ILTag, then the two format
  // strings; readLevelExtra accepts these names in any order.
  writeDeclared<TRVListLevel>(w, l, kLevelPropsHead, "");
  // Picture.Data is written only when a picture class is set, and it uses the framing of
  // encodePictureData.
  if (!l.pictureClass.isEmpty()) {
    w.propertyName("Picture.Data");
    w.binary(encodePictureData(l.pictureClass, l.pictureData));
  }
  writeDeclared<TRVListLevel>(w, l, kLevelPropsTail, "");
  if (l.hasImageList) {
    w.propertyName("ILTag");
    w.integer(l.imageListTag);
  }
  // The wide format string is carried as hexUnits text and is decoded by fromHexUnits.
  if (!l.formatStringW.isEmpty()) {
    w.propertyName("FormatStringWCode");
    w.string(hexUnits(l.formatStringW));
  }
  // The byte format string is written as uppercase hex, and only when it differs from the one-byte
  // value compared here.
  if (l.formatString != QByteArray(1, '\xB7')) {
    w.propertyName("FormatStringCode");
    w.string(QString::fromLatin1(l.formatString.toHex().toUpper()));
  }
}

bool readLevelExtra(PropertyReader& r, TRVListLevel& l, const QByteArray& name, bool* handled)
{
  *handled = true;
  if (name == "Picture.Data") {
    QByteArrayView bytes;
    if (!r.readBinary(&bytes))
      return false;
    if (!decodePictureData(bytes, &l.pictureClass, &l.pictureData))
      return r.fail(QStringLiteral("malformed list picture"));
    return true;
  }
  if (name == "ILTag") {
    qint64 v = 0;
    if (!r.readInteger(&v))
      return false;
    // hasImageList records that ILTag was present; writeLevel writes ILTag again only when this is
    // set.
    l.hasImageList = true;
    l.imageListTag = int(v);
    return true;
  }
  if (name == "FormatStringWCode" || name == "FormatStringCode") {
    QString v;
    if (!r.readString(&v))
      return false;
    if (name == "FormatStringWCode")
      l.formatStringW = fromHexUnits(v);
    else
      l.formatString = QByteArray::fromHex(v.toLatin1());
    return true;
  }
  *handled = false;
  return true;
}

StyleTableResult finish(PropertyReader& r, bool ok, bool unknown)
{
  StyleTableResult result;
  // ok requires both the caller's result and the reader's own state. The error text is copied
  // either way, and an unknown property is reported separately rather than as a failure.
  result.ok = ok && r.ok();
  result.unknownProperty = unknown;
  result.error = r.error();
  return result;
}

} // namespace

QByteArray writeTextStyleTable(const QList<TFontInfo>& styles)
{
  QByteArray out;
  PropertyWriter w(out);
  writeCollection(w, styles, [&](const TFontInfo& s) { writeDeclared<TFontInfo>(w, s, kFontProps, ""); });
  return out;
}

QByteArray writeParaStyleTable(const QList<TParaInfo>& styles)
{
  QByteArray out;
  PropertyWriter w(out);
  writeCollection(w, styles, [&](const TParaInfo& s) {
    writeDeclared<TParaInfo>(w, s, kParaPropsHead, "");
    w.propertyName("Tabs");
    writeCollection(w, s.tabs, [&](const TabStop& t) { writeDeclared<TabStop>(w, t, kTabProps, ""); });
    writeDeclared<TParaInfo>(w, s, kParaPropsTail, "");
  });
  return out;
}

QByteArray writeListStyleTable(const QList<TRVListInfo>& styles)
{
  QByteArray out;
  PropertyWriter w(out);
  writeCollection(w, styles, [&](const TRVListInfo& s) {
    writeDeclared<TRVListInfo>(w, s, kListPropsHead, "");
    w.propertyName("Levels");
    writeCollection(w, s.levels, [&](const TRVListLevel& l) { writeLevel(w, l); });
    writeDeclared<TRVListInfo>(w, s, kListPropsTail, "");
    w.propertyName("LstID");
    // A zero list id is replaced on every write by a random value from 1 to 2147483646, since
    // bounded excludes its upper limit. The style passed in is not changed, so two writes of the
    // same style give different ids.
    w.integer(s.lstId != 0 ? s.lstId : int(QRandomGenerator::global()->bounded(1, 2147483647)));
  });
  return out;
}

StyleTableResult readTextStyleTable(QByteArrayView data, QList<TFontInfo>* styles)
{
  PropertyReader r(data);
  bool unknown = false;
  const bool ok = readCollection(r, styles, [&](TFontInfo& s, const QByteArray& name) {
    return readStyleProperty<TFontInfo>(r, s, {kFontProps}, name, &unknown, [&](const QByteArray& n, bool* handled) {
      *handled = n == "SingleSymbols";
      bool v = false;
      // Any other name returns true with handled false, so readStyleProperty skips it. A failed
      // boolean read returns false.
      if (!*handled || !r.readBoolean(&v))
        return !*handled;
      if (v)
        s.protection |= TextProtection::StyleProtect | TextProtection::DoNotAutoSwitch;
      return true;
    });
  });
  return finish(r, ok, unknown);
}

StyleTableResult readParaStyleTable(QByteArrayView data, QList<TParaInfo>* styles)
{
  PropertyReader r(data);
  bool unknown = false;
  const bool ok = readCollection(r, styles, [&](TParaInfo& s, const QByteArray& name) {
    return readStyleProperty<TParaInfo>(r, s, {kParaPropsHead, kParaPropsTail}, name, &unknown,
                                        [&](const QByteArray& n, bool* handled) {
      *handled = n == "Tabs";
      if (!*handled)
        return true;
      return readCollection(r, &s.tabs, [&](TabStop& t, const QByteArray& tn) {
        return readStyleProperty<TabStop>(r, t, {kTabProps}, tn, &unknown, [](const QByteArray&, bool* h) {
          *h = false;
          return true;
        });
      });
    });
  });
  return finish(r, ok, unknown);
}

StyleTableResult readListStyleTable(QByteArrayView data, QList<TRVListInfo>* styles)
{
  PropertyReader r(data);
  bool unknown = false;
  const bool ok = readCollection(r, styles, [&](TRVListInfo& s, const QByteArray& name) {
    return readStyleProperty<TRVListInfo>(r, s, {kListPropsHead, kListPropsTail}, name, &unknown,
                                          [&](const QByteArray& n, bool* handled) {
      *handled = n == "Levels" || n == "LstID";
      if (n == "LstID") {
        qint64 v = 0;
        if (!r.readInteger(&v))
          return false;
        s.lstId = int(v);
        return true;
      }
      if (!*handled)
        return true;
      return readCollection(r, &s.levels, [&](TRVListLevel& l, const QByteArray& ln) {
        return readStyleProperty<TRVListLevel>(r, l, {kLevelPropsHead, kLevelPropsTail}, ln, &unknown,
                                               [&](const QByteArray& x, bool* h) {
                                                 return readLevelExtra(r, l, x, h);
                                               });
      });
    });
  });
  return finish(r, ok, unknown);
}

} // namespace qv::rvf
