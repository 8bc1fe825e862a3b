// Style defaults and the "same formatting" comparisons used when styles are merged. QtCore only.
#include "platform/document/styles.h"

namespace qv::doc {

namespace {
// Names, the standard flag, template and modification bookkeeping do not change how text looks.
template <class T>
T withoutBookkeeping(T s)
{
  s.styleName.clear();
  s.standard = true;
  s.styleTemplateId = -1;
  s.baseStyleNo = -1;
  return s;
}
} // namespace

bool TFontInfo::hasSameFormatting(const TFontInfo& o) const
{
  TFontInfo a = withoutBookkeeping(*this), b = withoutBookkeeping(o);
  a.modifiedProperties = b.modifiedProperties = 0;
  a.nextStyleNo = b.nextStyleNo = -1;
  return a == b;
}

bool TParaInfo::hasSameFormatting(const TParaInfo& o) const
{
  if (headingLevel(*this) != headingLevel(o))
    return false;
  TParaInfo a = withoutBookkeeping(*this), b = withoutBookkeeping(o);
  a.modifiedProperties1 = b.modifiedProperties1 = 0;
  a.modifiedProperties2 = b.modifiedProperties2 = 0;
  a.nextParaNo = b.nextParaNo = -1;
  a.defStyleNo = b.defStyleNo = -1;
  return a == b;
}

bool TRVListInfo::hasSameFormatting(const TRVListInfo& o) const
{
  return levels == o.levels && oneLevelPreview == o.oneLevelPreview;
}

int headingLevelOfName(const QString& styleName)
{
  static const QLatin1String prefix("heading ");
  if (styleName.size() != prefix.size() + 1 || !styleName.startsWith(prefix, Qt::CaseInsensitive))
    return 0;
  const int level = styleName.back().digitValue();
  return level >= 1 && level <= 9 ? level : 0;
}

int headingLevel(const TParaInfo& s)
{
  return headingLevelOfName(s.styleName);
}

QString headingStyleName(int level)
{
  return QStringLiteral("heading %1").arg(level);
}

StyleSheet defaultStyleSheet()
{
  StyleSheet sheet;
  TFontInfo normal;
  normal.styleName = QStringLiteral("Normal");
  normal.jumpCursor = crDefault;
  normal.unicode = true; // the editor's own styles never lose a typed character
  sheet.textStyles.append(normal);
  TParaInfo para;
  para.styleName = QStringLiteral("Normal");
  sheet.paraStyles.append(para);
  return sheet;
}

} // namespace qv::doc
