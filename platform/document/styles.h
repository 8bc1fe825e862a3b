// The style sheet of a document: text, paragraph and list styles with every property the native format stores,
// each created with its class defaults. Value types over QtCore only.
#pragma once

#include "platform/document/colors.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace qv::doc {

enum class BiDiMode { Unspecified, LeftToRight, RightToLeft };

// Set members are bit positions in declaration order (bit 0 = first member).
namespace FontStyle {
enum : quint32 { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };
}
namespace FontStyleEx {
enum : quint32 { Overline = 1, AllCaps = 2 };
}
namespace TextProtection {
enum : quint32 {
  StyleProtect = 1 << 0, ModifyProtect = 1 << 1, DeleteProtect = 1 << 2, ConcateProtect = 1 << 3,
  RVFInsertProtect = 1 << 4, DoNotAutoSwitch = 1 << 5, ParaStartProtect = 1 << 6, Sticking = 1 << 7,
  StickToTop = 1 << 8, StickToBottom = 1 << 9
};
}

inline constexpr int crDefault = 0;
inline constexpr int crJump = 101; // the editing pack's own hand cursor

// Fields shared by the three style kinds.
struct StyleBase {
  int baseStyleNo = -1;
  QString styleName;
  bool standard = true;
  int styleTemplateId = -1;
  bool operator==(const StyleBase&) const = default;
};

struct TFontInfo : StyleBase {
  TFontInfo() { styleName = QStringLiteral("Font Style"); }
  int charset = 1; // DEFAULT_CHARSET
  QString fontName = QStringLiteral("Arial");
  int size = 10;
  quint32 style = 0; // FontStyle bits
  int vShift = 0;
  Color color = clWindowText;
  Color backColor = clNone;
  Color hoverBackColor = clNone;
  Color hoverColor = clNone;
  quint32 styleEx = 0; // FontStyleEx bits
  bool jump = false;
  int jumpCursor = crJump;
  int charScale = 100;
  int charSpacing = 0;
  BiDiMode biDiMode = BiDiMode::Unspecified;
  quint32 protection = 0; // TextProtection bits
  quint32 options = 0;    // rvteoHTMLCode, rvteoRTFCode
  int nextStyleNo = -1;
  bool unicode = false;
  quint32 modifiedProperties = 0;
  bool operator==(const TFontInfo&) const = default;
  // Equal as far as the text looks and behaves; names and bookkeeping aside.
  bool hasSameFormatting(const TFontInfo& o) const;
};

enum class Alignment { Left, Right, Center, Justify };
enum class BorderStyle { None, Single, Double, Triple, ThickInside, ThickOutside };
enum class LineSpacingType { Percent, SpaceBetween };
enum class TabAlign { Left, Right, Center };

struct Sides {
  bool left = true, right = true, top = true, bottom = true;
  bool operator==(const Sides&) const = default;
};
struct Offsets {
  int left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const Offsets&) const = default;
};

struct ParaBorder {
  int width = 1;
  int internalWidth = 1;
  Color color = clWindowText;
  BorderStyle style = BorderStyle::None;
  Sides visibleBorders;
  Offsets borderOffsets;
  bool operator==(const ParaBorder&) const = default;
};

struct ParaBackground {
  Color color = clNone;
  Offsets borderOffsets;
  bool operator==(const ParaBackground&) const = default;
};

struct TabStop {
  TabAlign align = TabAlign::Left;
  int position = 0;
  QString leader;
  bool operator==(const TabStop&) const = default;
};

namespace ParaOption {
enum : quint32 { NoWrap = 1, ReadOnly = 2, StyleProtect = 4, DoNotWantReturns = 8, KeepLinesTogether = 16,
                 KeepWithNext = 32 };
}

struct TParaInfo : StyleBase {
  TParaInfo() { styleName = QStringLiteral("Paragraph Style"); }
  int firstIndent = 0, leftIndent = 0, rightIndent = 0, spaceBefore = 0, spaceAfter = 0;
  Alignment alignment = Alignment::Left;
  ParaBorder border;
  ParaBackground background;
  int lineSpacing = 100;
  LineSpacingType lineSpacingType = LineSpacingType::Percent;
  quint32 options = 0; // ParaOption bits
  BiDiMode biDiMode = BiDiMode::Unspecified;
  QList<TabStop> tabs;
  int nextParaNo = -1;
  int defStyleNo = -1;
  quint32 modifiedProperties1 = 0;
  quint32 modifiedProperties2 = 0;
  bool operator==(const TParaInfo&) const = default;
  bool hasSameFormatting(const TParaInfo& o) const;
};

enum class ListType { Bullet, Picture, ImageList, Decimal, LowerAlpha, UpperAlpha, LowerRoman, UpperRoman,
                      ImageListCounter, UnicodeBullet };
enum class MarkerAlignment { Left, Right, Center };
enum class FontPitch { Default, Variable, Fixed };

namespace ListOption {
enum : quint32 { Continuous = 1, LevelReset = 2, LegalStyleNumbering = 4 };
}

struct MarkerFont {
  int charset = 1;
  Color color = clWindowText;
  int height = -11; // 8 points at 96 pixels per inch, as the font stores it
  QString name = QStringLiteral("Arial");
  FontPitch pitch = FontPitch::Default;
  quint32 style = 0;
  bool operator==(const MarkerFont&) const = default;
};

struct TRVListLevel {
  ListType listType = ListType::Bullet;
  int startFrom = 1;
  int imageIndex = 0;
  int leftIndent = 0;
  int firstIndent = 10;
  int markerIndent = 0;
  MarkerAlignment markerAlignment = MarkerAlignment::Left;
  // A picture bullet: class name and the picture's file bytes; empty class means no picture.
  QString pictureClass;
  QByteArray pictureData;
  MarkerFont font;
  quint32 options = ListOption::Continuous | ListOption::LevelReset;
  bool hasImageList = false;
  int imageListTag = 0;
  QString formatStringW;                            // Unicode marker format
  QByteArray formatString = QByteArray(1, '\xB7'); // 8-bit marker format
  bool operator==(const TRVListLevel&) const = default;
};

struct TRVListInfo : StyleBase {
  TRVListInfo() { styleName = QStringLiteral("List Style"); }
  QList<TRVListLevel> levels;
  bool oneLevelPreview = false;
  int lstId = 0; // 0: none yet; the writer assigns one
  bool operator==(const TRVListInfo&) const = default;
  bool hasSameFormatting(const TRVListInfo& o) const;
};

struct StyleSheet {
  QList<TFontInfo> textStyles;
  QList<TParaInfo> paraStyles;
  QList<TRVListInfo> listStyles;
  bool operator==(const StyleSheet&) const = default;
};

// The level of a heading paragraph style, named "heading 1" … "heading 9" as word processors name them (in any
// case); 0 for any other style. A heading's name is part of its formatting: it stays a heading through style
// merges and exports as one.
int headingLevel(const TParaInfo& s);
int headingLevelOfName(const QString& styleName);
QString headingStyleName(int level);

// The style sheet an empty editor starts with: one text style and one paragraph style.
StyleSheet defaultStyleSheet();

} // namespace qv::doc
