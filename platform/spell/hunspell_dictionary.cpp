// Hunspell behind QString: converts words to the dictionary's SET encoding (UTF-8 directly, others through
// iconv) and suggestions back. No widgets.
#include "platform/spell/hunspell_dictionary.h"

#include <hunspell.hxx>

#include <QFileInfo>
#include <iconv.h>

namespace qv {
namespace {

bool isUtf8(const QString& encoding)
{
  // Both spellings a .aff SET line may use are accepted, in any case.
  return encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0
         || encoding.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0;
}

// Converts with iconv; false when a character has no counterpart in the target encoding.
bool convert(const char* to, const char* from, const QByteArray& in, std::string& out)
{
  iconv_t cd = iconv_open(to, from);
  // An encoding iconv does not know fails here, before anything is converted.
  if (cd == iconv_t(-1))
    return false;
  // Room for four output bytes per input byte plus slack.
  std::string buffer(in.size() * 4 + 16, '\0');
  char* src = const_cast<char*>(in.constData());
  size_t srcLeft = size_t(in.size());
  char* dst = buffer.data();
  size_t dstLeft = buffer.size();
  const size_t done = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  // A -1 result covers a character missing from the target encoding or invalid input; leftover
  // input means the conversion stopped short.
  if (done == size_t(-1) || srcLeft != 0)
    return false;
  // Trims the buffer to the bytes actually written.
  buffer.resize(buffer.size() - dstLeft);
  out = std::move(buffer);
  return true;
}

} // namespace

HunspellDictionary::HunspellDictionary() = default;
HunspellDictionary::~HunspellDictionary() = default;

QString HunspellDictionary::defaultAffixPath()
{
  // Fixed system paths; load() reports when they are absent.
  return QStringLiteral("/usr/share/hunspell/en_US.aff");
}

QString HunspellDictionary::defaultDictionaryPath()
{
  return QStringLiteral("/usr/share/hunspell/en_US.dic");
}

bool HunspellDictionary::load(const QString& affixPath, const QString& dictionaryPath)
{
  // The old dictionary goes first, so a failed load leaves none loaded.
  m_hunspell.reset();
  m_error.clear();
  // Both files are checked before Hunspell is built, so a missing file yields a readable reason in
  // error().
  for (const QString& path : {affixPath, dictionaryPath}) {
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
      m_error = QStringLiteral("Cannot read the dictionary file %1").arg(path);
      return false;
    }
  }
  m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(affixPath).constData(),
                                          QFile::encodeName(dictionaryPath).constData());
  // The dictionary's own encoding decides how every word is converted from now on.
  m_encoding = QString::fromStdString(m_hunspell->get_dict_encoding());
  return true;
}

bool HunspellDictionary::encode(const QString& word, std::string& out) const
{
  if (isUtf8(m_encoding)) {
    out = word.toStdString();
    return true;
  }
  // Non-UTF-8 dictionaries get the word converted from UTF-8; a word with a character the set
  // lacks fails here.
  return convert(m_encoding.toLatin1().constData(), "UTF-8", word.toUtf8(), out);
}

QString HunspellDictionary::decode(const std::string& bytes) const
{
  if (isUtf8(m_encoding))
    return QString::fromStdString(bytes);
  std::string utf8;
  if (!convert("UTF-8", m_encoding.toLatin1().constData(), QByteArray::fromStdString(bytes), utf8))
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
  return QString::fromStdString(utf8);
}

bool HunspellDictionary::spell(const QString& word) const
{
  std::string bytes;
  // Without a dictionary, for an empty word, or when encoding fails, the word counts as
  // misspelled.
  if (!m_hunspell || word.isEmpty() || !encode(word, bytes))
    return false;
  return m_hunspell->spell(bytes);
}

QStringList HunspellDictionary::suggest(const QString& word) const
{
  std::string bytes;
  if (!m_hunspell || word.isEmpty() || !encode(word, bytes))
    return {};
  QStringList result;
  for (const std::string& suggestion : m_hunspell->suggest(bytes))
    result << decode(suggestion);
  return result;
}

void HunspellDictionary::add(const QString& word)
{
  std::string bytes;
  // Words the dictionary's set cannot hold are silently skipped.
  if (m_hunspell && !word.isEmpty() && encode(word, bytes))
    m_hunspell->add(bytes);
}

void HunspellDictionary::remove(const QString& word)
{
  std::string bytes;
  if (m_hunspell && !word.isEmpty() && encode(word, bytes))
    m_hunspell->remove(bytes);
}

} // namespace qv
