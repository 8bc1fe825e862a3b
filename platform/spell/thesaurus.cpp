// MyThes behind QString: lower-cases the word first, converts to the thesaurus's encoding, and cleans the
// synonym texts (relation notes removed, antonyms left out). No widgets.
#include "platform/spell/thesaurus.h"

#include "platform/spell/spell_words.h"

#include <mythes.hxx>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace qv {
namespace {

QByteArray encodeFor(const QString& encoding, const QString& word)
{
  // Only an encoding name beginning with ISO8859-1 is handled as Latin-1; every other name is
  // treated as UTF-8.
  if (encoding.startsWith(QLatin1String("ISO8859-1"), Qt::CaseInsensitive))
    return word.toLatin1();
  return word.toUtf8();
}

QString decodeFrom(const QString& encoding, const char* text)
{
  if (encoding.startsWith(QLatin1String("ISO8859-1"), Qt::CaseInsensitive))
    return QString::fromLatin1(text);
  return QString::fromUtf8(text);
}

bool isAntonym(const QString& synonym)
{
  // Antonyms are recognised solely by a trailing "(antonym)" note, and lookupExact drops them from
  // the synonyms.
  return synonym.endsWith(QLatin1String("(antonym)"));
}

// "blessed (similar term)" → "blessed": the note is the thesaurus's, not part of the word.
QString withoutRelationNote(const QString& synonym)
{
  // The kind before "term" is optional, so a bare "(term)" is removed too; the note must sit at
  // the end of the text.
  static const QRegularExpression kNote(QStringLiteral("\\s*\\((similar|related|generic|opposite)? ?term\\)$"));
  QString clean = synonym;
  clean.remove(kNote);
  return clean.trimmed();
}

} // namespace

Thesaurus::Thesaurus() = default;
Thesaurus::~Thesaurus() = default;

QString Thesaurus::defaultIndexPath()
{
  return QStringLiteral("/usr/share/mythes/th_en_US_v2.idx");
}

QString Thesaurus::defaultDataPath()
{
  return QStringLiteral("/usr/share/mythes/th_en_US_v2.dat");
}

bool Thesaurus::load(const QString& indexPath, const QString& dataPath)
{
  // Cleared first so that a failed load leaves isLoaded() false instead of keeping the earlier
  // thesaurus.
  m_thes.reset();
  m_error.clear();
  // Both files are checked before MyThes is constructed, so MyThes is only built when both paths
  // name readable files.
  for (const QString& path : {indexPath, dataPath}) {
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
      m_error = QStringLiteral("Cannot read the thesaurus file %1").arg(path);
      return false;
    }
  }
  m_thes = std::make_unique<MyThes>(QFile::encodeName(indexPath).constData(),
                                    QFile::encodeName(dataPath).constData());
  const char* encoding = m_thes->get_th_encoding();
  // A null encoding from MyThes falls back to UTF-8, so encodeFor and decodeFrom always get a
  // name.
  m_encoding = encoding ? QString::fromLatin1(encoding) : QStringLiteral("UTF-8");
  return true;
}

QList<ThesaurusMeaning> Thesaurus::lookup(const QString& word) const
{
  const QString stripped = stripWordPunctuation(word);
  if (!m_thes || stripped.isEmpty())
    return {};
  QList<ThesaurusMeaning> meanings = lookupExact(stripped.toLower());
  // The word as given is tried only when it differs from its lower-case form: "Paris" is tried as
  // "paris" then "Paris", "dog" just once.
  if (meanings.isEmpty() && stripped != stripped.toLower())
    meanings = lookupExact(stripped);
  return meanings;
}

QList<ThesaurusMeaning> Thesaurus::lookupExact(const QString& word) const
{
  const QByteArray bytes = encodeFor(m_encoding, word);
  // Empty byte strings and words at or beyond MyThes's MAX_WD_LEN are not passed to Lookup.
  if (bytes.isEmpty() || bytes.size() >= MAX_WD_LEN)
    return {};
  mentry* entries = nullptr;
  const int count = m_thes->Lookup(bytes.constData(), int(bytes.size()), &entries);
  QList<ThesaurusMeaning> meanings;
  for (int i = 0; i < count; ++i) {
    ThesaurusMeaning meaning;
    meaning.description = entries[i].defn ? decodeFrom(m_encoding, entries[i].defn) : QString();
    for (int s = 0; s < entries[i].count; ++s) {
      const QString synonym = decodeFrom(m_encoding, entries[i].psyns[s]);
      // Entries beginning with "(" are left out along with antonyms; the rest lose their relation
      // note.
      if (!isAntonym(synonym) && !synonym.startsWith(QLatin1Char('(')))
        meaning.synonyms << withoutRelationNote(synonym);
    }
    meanings << meaning;
  }
  // The entries are released with MyThes's own clean-up, after every string has been copied into a
  // QString.
  if (entries)
    m_thes->CleanUpAfterLookup(&entries, count);
  return meanings;
}

} // namespace qv
