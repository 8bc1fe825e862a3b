// Address detection for automatic links: the word before the caret, trimmed of one punctuation character on
// each side, tested as a web or e-mail address. QtCore only.
#include "platform/text/address_detection.h"

#include <QRegularExpression>

namespace qv {
namespace {

bool isBlank(QChar c)
{
  return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x00A0);
}

bool hasSchemePrefix(const QString& text)
{
  static const char* const kSchemes[] = {"http://", "https://", "ftp://", "file://", "news:"};
  for (const char* scheme : kSchemes) {
    if (text.startsWith(QLatin1String(scheme), Qt::CaseInsensitive) && text.size() > int(qstrlen(scheme)))
      return true;
  }
  return false;
}

// "www.x.y" or "ftp.x.y" (host labels, optional port and path): a known host prefix and two more labels.
bool isBareHost(const QString& text)
{
  static const QRegularExpression kHost(QStringLiteral("^(www|ftp)(\\.[A-Za-z0-9-]+){2,}(:[0-9]+)?(/\\S*)?$"),
                                        QRegularExpression::CaseInsensitiveOption);
  return kHost.match(text).hasMatch();
}

bool isEmailAddress(const QString& text)
{
  static const QRegularExpression kEmail(
      QStringLiteral("^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*"
                     "@[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)+$"));
  // The domain needs at least two dot-separated labels, so "user@localhost" is not an address.
  return kEmail.match(text).hasMatch();
}

} // namespace

bool isLeadingAddressPunctuation(QChar c)
{
  return QStringLiteral("([{<\"'\u201C\u2018\u00AB").contains(c);
}

bool isTrailingAddressPunctuation(QChar c)
{
  return QStringLiteral(".,;:!?)]}>\"'\u201D\u2019\u00BB").contains(c);
}

DetectedAddress classifyAddress(const QString& candidate)
{
  DetectedAddress result;
  result.text = candidate;
  result.length = candidate.size();
  // "mailto:" is seven characters, so the rest is tested as an e-mail address and the target is
  // kept as written.
  if (candidate.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive) && isEmailAddress(candidate.mid(7))) {
    result.kind = AddressKind::Email;
    result.target = candidate;
    return result;
  }
  if (hasSchemePrefix(candidate)) {
    result.kind = AddressKind::Web;
    result.target = candidate;
    return result;
  }
  if (isBareHost(candidate)) {
    result.kind = AddressKind::Web;
    const bool ftp = candidate.startsWith(QLatin1String("ftp."), Qt::CaseInsensitive);
    result.target = (ftp ? QStringLiteral("ftp://") : QStringLiteral("http://")) + candidate;
    return result;
  }
  if (isEmailAddress(candidate)) {
    result.kind = AddressKind::Email;
    result.target = QStringLiteral("mailto:") + candidate;
    return result;
  }
  return {};
}

DetectedAddress detectAddressBeforeCaret(const QString& textBeforeCaret)
{
  int start = textBeforeCaret.size();
  // Walks back from the caret to the nearest blank; with no blank, the whole text is the word.
  while (start > 0 && !isBlank(textBeforeCaret.at(start - 1)))
    --start;
  int end = textBeforeCaret.size();
  if (start < end && isLeadingAddressPunctuation(textBeforeCaret.at(start)))
    ++start;
  if (start < end && isTrailingAddressPunctuation(textBeforeCaret.at(end - 1)))
    --end;
  if (start >= end)
    return {};
  DetectedAddress result = classifyAddress(textBeforeCaret.mid(start, end - start));
  // start is set only for an address and is an offset into textBeforeCaret.
  if (result.isAddress())
    result.start = start;
  return result;
}

} // namespace qv
