// Page settings and their document-properties lines. No widgets.
#include "platform/report/page_settings.h"

#include <optional>

namespace qv {

namespace {

// A decimal whole number with optional leading blanks and sign, nothing after it, within int range.
std::optional<int> parseWholeNumber(const QString& value)
{
  // Only spaces and tabs are skipped, and only before the number.
  qsizetype i = 0;
  while (i < value.size() && (value.at(i) == QLatin1Char(' ') || value.at(i) == QLatin1Char('\t')))
    ++i;
  const QStringView digits = QStringView(value).mid(i);
  if (digits.isEmpty())
    return std::nullopt;
  // Only a sign in the first position and digits are accepted, so "12 ", "1.5" and "+-3" are
  // refused here.
  for (qsizetype k = 0; k < digits.size(); ++k) {
    const QChar c = digits.at(k);
    const bool sign = k == 0 && (c == QLatin1Char('+') || c == QLatin1Char('-'));
    if (!sign && (c < QLatin1Char('0') || c > QLatin1Char('9')))
      return std::nullopt;
  }
  bool ok = false;
  // toInt fails on values beyond int range, such as "99999999999", and on a lone sign. Both give
  // nullopt.
  const int number = digits.toInt(&ok, 10);
  return ok ? std::optional<int>(number) : std::nullopt;
}

int intValue(const QStringList& properties, const QString& name, int fallback)
{
  // A missing line gives an empty value, which fails to parse, so the fallback is used.
  return parseWholeNumber(propertyValue(properties, name)).value_or(fallback);
}

QString line(const char* name, const QString& value)
{
  // No escaping is done. A value holding '=' still reads back whole, because reading splits at the
  // first '='.
  return QLatin1String(name) + QLatin1Char('=') + value;
}

QString line(const char* name, int value)
{
  return line(name, QString::number(value));
}

} // namespace

QFont HeaderFooterSettings::defaultFont()
{
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(8);
  return font;
}

HeaderFooterSettings PageSettings::defaultFooter()
{
  HeaderFooterSettings footer;
  // The footer's default differs from a header's only in being right-aligned.
  footer.alignment = int(BandAlignment::Right);
  return footer;
}

QString propertyValue(const QStringList& properties, const QString& name)
{
  for (const QString& entry : properties) {
    const qsizetype equals = entry.indexOf(QLatin1Char('='));
    // Entries with no '=' are no setting and are passed over.
    if (equals < 0)
      continue;
    // Only the part before the first '=' is the name, so "footertext=a=b" gives "a=b" for
    // FooterText.
    if (QStringView(entry).left(equals).compare(name, Qt::CaseInsensitive) == 0)
      return entry.mid(equals + 1);
  }
  return {};
}

PageSettings ReadPageProperties(const QStringList& properties, const PageSettings& runWide)
{
  // Starting from a copy keeps the run's fonts, colours and first page number. Every other field
  // is set below.
  PageSettings s = runWide;
  s.header.text = propertyValue(properties, QStringLiteral("HeaderText"));
  s.footer.text = propertyValue(properties, QStringLiteral("FooterText"));
  // These fallbacks equal the defaults of HeaderFooterSettings, PageSettings::defaultFooter and
  // PrintMargins.
  s.header.alignment = intValue(properties, QStringLiteral("HeaderAlign"), int(BandAlignment::Left));
  s.footer.alignment = intValue(properties, QStringLiteral("FooterAlign"), int(BandAlignment::Right));
  s.header.printOnFirstPage = intValue(properties, QStringLiteral("HeaderFP"), 1) != 0;
  s.footer.printOnFirstPage = intValue(properties, QStringLiteral("FooterFP"), 1) != 0;
  s.margins.left = intValue(properties, QStringLiteral("LeftMarginMM"), 20);
  s.margins.top = intValue(properties, QStringLiteral("TopMarginMM"), 20);
  s.margins.right = intValue(properties, QStringLiteral("RightMarginMM"), 20);
  s.margins.bottom = intValue(properties, QStringLiteral("BottomMarginMM"), 26);
  // The distances are never stored, so they are reset to 20 whatever runWide held.
  s.headerDistanceMM = 20;
  s.footerDistanceMM = 20;
  const int paperWidth = intValue(properties, QStringLiteral("PaperWidthMM"), 0);
  const int paperHeight = intValue(properties, QStringLiteral("PaperHeightMM"), 0);
  // Both sides must be positive. A width alone, or a 0, leaves the paper to the printer.
  s.paperMM = paperWidth > 0 && paperHeight > 0 ? QSizeF(paperWidth, paperHeight) : QSizeF();
  return s;
}

QStringList WritePageProperties(const PageSettings& settings)
{
  // The paper is not written, so a document saved from here takes the printer's paper when read
  // again.
  return {
      line("HeaderText", settings.header.text),
      line("FooterText", settings.footer.text),
      line("HeaderAlign", settings.header.alignment),
      line("FooterAlign", settings.footer.alignment),
      line("HeaderFP", settings.header.printOnFirstPage ? 1 : 0),
      line("FooterFP", settings.footer.printOnFirstPage ? 1 : 0),
      line("LeftMarginMM", settings.margins.left),
      line("TopMarginMM", settings.margins.top),
      line("RightMarginMM", settings.margins.right),
      line("BottomMarginMM", settings.margins.bottom),
  };
}

} // namespace qv
