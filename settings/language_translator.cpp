// tr() texts looked up by their English wording in the interface-language tables.
#include "settings/language_translator.h"

#include "settings/language_table.h"

#include <QCoreApplication>

namespace qv {

LanguageTranslator::LanguageTranslator(const LanguageTable& table, QObject* parent)
    : QTranslator(parent), m_table(table)
{
}

QString LanguageTranslator::translate(const char*, const char* sourceText, const char*, int) const
{
  // An empty result makes Qt keep the source text. With English current, no lookup is needed.
  if (!sourceText || m_table.current() == LanguageTable::defaultLanguageName())
    return {};
  // The reverse map is built on first use and kept. While the English table has no entries it
  // stays empty, so it is rebuilt on each call.
  if (m_numbers.isEmpty()) {
    const QList<int> numbers = m_table.numbers(LanguageTable::defaultLanguageName());
    for (int number : numbers) { // ascending: the first entry of a wording keeps it
      const QString english = m_table.englishText(number);
      if (!m_numbers.contains(english))
        m_numbers.insert(english, number);
    }
  }
  const auto it = m_numbers.constFind(QString::fromUtf8(sourceText));
  // Requiring the current table's own entry avoids returning the English fallback, which would
  // just repeat the source text.
  if (it == m_numbers.constEnd() || !m_table.hasOwnText(*it))
    return {};
  return m_table.text(*it);
}

void installLanguageTranslator()
{
  static LanguageTranslator* installed = nullptr;
  if (installed || !QCoreApplication::instance())
    return;
  // Parenting the translator to the application makes the application delete it. Before an
  // application exists, the call does nothing.
  installed = new LanguageTranslator(LanguageTable::shared(), QCoreApplication::instance());
  QCoreApplication::installTranslator(installed);
}

} // namespace qv
