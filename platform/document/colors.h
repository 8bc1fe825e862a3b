// Colour values of the document model: 0x00BBGGRR for RGB, 0x800000nn for system colours, two special values.
// Plain integers; no Qt GUI types so the model can be used anywhere.
#pragma once

#include <QtGlobal>

namespace qv::doc {

using Color = qint32;

inline constexpr Color clNone = 0x1FFFFFFF;
inline constexpr Color clDefault = 0x20000000;
inline constexpr Color clBlack = 0x00000000;
inline constexpr Color clWindowText = qint32(0x80000008);
inline constexpr Color clWindow = qint32(0x80000005);
inline constexpr Color clBtnHighlight = qint32(0x80000014);
inline constexpr Color clBtnFace = qint32(0x8000000F);
inline constexpr Color clBtnShadow = qint32(0x80000010);

inline constexpr Color rgbColor(int r, int g, int b)
{
  return Color((b & 0xFF) << 16 | (g & 0xFF) << 8 | (r & 0xFF));
}

} // namespace qv::doc
