// Qt's translated texts (tr()) from the interface-language tables, so that dialogs built with English texts
// show them in the current language. QtCore only; no widgets.
#pragma once

#include <QHash>
#include <QString>
#include <QTranslator>

namespace qv {

class LanguageTable;

// A tr() text whose English wording is an entry of the English table comes from the current language's table
// when that table has the entry; otherwise the English text stays. The table must outlive the translator.
class LanguageTranslator : public QTranslator {
  Q_OBJECT
public:
  explicit LanguageTranslator(const LanguageTable& table, QObject* parent = nullptr);

  QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                    int n = -1) const override;
  bool isEmpty() const override { return false; }

private:
  const LanguageTable& m_table;
  mutable QHash<QString, int> m_numbers; // English text → its entry; the lowest number wins
};

// Installs one translator over LanguageTable::shared() into the application (once; later calls do nothing).
void installLanguageTranslator();

} // namespace qv
