// Header and footer code expansion. QtCore only.
#include "platform/report/page_codes.h"

namespace qv {

namespace {

bool replacementFor(QChar code, const PageCodeContext& c, QString* out)
{
  switch (code.unicode()) {
  case '&':
    *out = QStringLiteral("&");
    return true;
  case 'p':
    *out = QString::number(qint64(c.pageNo) + c.firstPageNumber - 1);
    return true;
  case 'P':
    *out = QString::number(c.pageCount);
    return true;
  case 'd':
    *out = c.locale.toString(c.now.date(), QLocale::ShortFormat);
    return true;
  case 't':
    *out = c.locale.toString(c.now.time(), QLocale::ShortFormat);
    return true;
  // Unknown codes return false, so the caller leaves the "&" and the character as typed.
  default:
    return false;
  }
}

} // namespace

QString ExpandPageCodes(const QString& text, const PageCodeContext& context)
{
  QString result;
  result.reserve(text.size() + 8);
  qsizetype copyFrom = 0;
  bool armed = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (!armed) {
      armed = c == QLatin1Char('&');
      continue;
    }
    // Disarming after any second character makes "&&p" give "&p" rather than "&" and a page
    // number.
    armed = false;
    QString replacement;
    if (!replacementFor(c, context, &replacement))
      continue;
    // Copies the text up to this code's "&"; copyFrom then skips past the code.
    result += QStringView(text).mid(copyFrom, i - 1 - copyFrom);
    result += replacement;
    copyFrom = i + 1;
  }
  result += QStringView(text).mid(copyFrom);
  return result;
}

} // namespace qv
