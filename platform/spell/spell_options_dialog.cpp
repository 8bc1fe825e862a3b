// The spell checker's options window. Widgets; the rules and the storing are the SpellChecker's.
#include "platform/spell/spell_options_dialog.h"

#include "platform/spell/spell_checker.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

SpellOptionsDialog::SpellOptionsDialog(SpellChecker& checker, QWidget* parent) : QDialog(parent), m_checker(checker)
{
  setWindowTitle(QStringLiteral("Spelling Options"));
  auto* layout = new QVBoxLayout(this);
  auto* tabs = new QTabWidget(this);
  tabs->addTab(buildOptionsPage(), QStringLiteral("Options"));
  tabs->addTab(buildUserDictionaryPage(), QStringLiteral("User Dictionary"));
  tabs->addTab(buildAutoCorrectPage(), QStringLiteral("Auto-Correct"));
  layout->addWidget(tabs);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(box);
  connect(box, &QDialogButtonBox::accepted, this, &SpellOptionsDialog::okClick);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Save failures in okClick are reported through m_showMessage, which is a warning box here.
  m_showMessage = [this](const QString& text) {
    QMessageBox::warning(this, QStringLiteral("Spelling Options"), text);
  };
  // Runs last because it fills the widgets that the three page builders create.
  loadFromChecker();
}

QWidget* SpellOptionsDialog::buildOptionsPage()
{
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  m_live = new QCheckBox(QStringLiteral("&Live spelling (check spelling as you type)"), page);
  m_internet = new QCheckBox(QStringLiteral("Ignore &Internet and e-mail addresses"), page);
  m_quoted = new QCheckBox(QStringLiteral("Ignore &quoted lines (starting with \">\")"), page);
  m_abbreviations = new QCheckBox(QStringLiteral("Ignore &abbreviations (words in capitals)"), page);
  m_repeated = new QCheckBox(QStringLiteral("Flag &repeated words"), page);
  m_mixed = new QCheckBox(QStringLiteral("Ignore &mixed capitals; flag TWo INitial capitals"), page);
  for (QCheckBox* box : {m_live, m_internet, m_quoted, m_abbreviations, m_repeated, m_mixed})
    layout->addWidget(box);
  layout->addStretch();
  return page;
}

QWidget* SpellOptionsDialog::buildUserDictionaryPage()
{
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  m_words = new QListWidget(page);
  m_newWord = new QLineEdit(page);
  // The row layout has no parent; addLayout below takes it into the page layout.
  auto* row = new QHBoxLayout;
  auto* add = new QPushButton(QStringLiteral("&Add"), page);
  auto* remove = new QPushButton(QStringLiteral("&Remove"), page);
  row->addWidget(m_newWord);
  row->addWidget(add);
  row->addWidget(remove);
  layout->addWidget(m_words);
  layout->addLayout(row);
  connect(add, &QPushButton::clicked, this, &SpellOptionsDialog::addWordClick);
  connect(remove, &QPushButton::clicked, this, &SpellOptionsDialog::removeWordClick);
  return page;
}

QWidget* SpellOptionsDialog::buildAutoCorrectPage()
{
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  m_autoCorrect = new QTableWidget(0, 2, page);
  m_autoCorrect->setHorizontalHeaderLabels({QStringLiteral("Replace"), QStringLiteral("With")});
  m_autoCorrect->horizontalHeader()->setStretchLastSection(true);
  m_autoCorrect->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_newTypo = new QLineEdit(page);
  m_newReplacement = new QLineEdit(page);
  auto* row = new QHBoxLayout;
  auto* add = new QPushButton(QStringLiteral("A&dd"), page);
  auto* remove = new QPushButton(QStringLiteral("R&emove"), page);
  row->addWidget(m_newTypo);
  row->addWidget(m_newReplacement);
  row->addWidget(add);
  row->addWidget(remove);
  layout->addWidget(m_autoCorrect);
  layout->addLayout(row);
  connect(add, &QPushButton::clicked, this, &SpellOptionsDialog::addAutoCorrectClick);
  connect(remove, &QPushButton::clicked, this, &SpellOptionsDialog::removeAutoCorrectClick);
  return page;
}

void SpellOptionsDialog::loadFromChecker()
{
  const SpellOptions options = m_checker.options();
  m_live->setChecked(options.liveSpelling);
  m_internet->setChecked(options.internetAddresses);
  m_quoted->setChecked(options.quotedText);
  m_abbreviations->setChecked(options.abbreviations);
  m_repeated->setChecked(options.repeatedWords);
  m_mixed->setChecked(options.mixedCapitals);
  // Adds to whatever the widgets already hold. It runs once, from the constructor, on empty
  // widgets.
  m_words->addItems(m_checker.userWords());
  const auto entries = m_checker.autoCorrectList().entries();
  // The row count is set first so setItem can fill each row by index.
  m_autoCorrect->setRowCount(int(entries.size()));
  for (int i = 0; i < entries.size(); ++i) {
    m_autoCorrect->setItem(i, 0, new QTableWidgetItem(entries.at(i).first));
    m_autoCorrect->setItem(i, 1, new QTableWidgetItem(entries.at(i).second));
  }
}

QStringList SpellOptionsDialog::userWords() const
{
  QStringList words;
  for (int i = 0; i < m_words->count(); ++i)
    words << m_words->item(i)->text();
  return words;
}

int SpellOptionsDialog::autoCorrectRowCount() const
{
  return m_autoCorrect->rowCount();
}

void SpellOptionsDialog::setNewUserWord(const QString& word)
{
  m_newWord->setText(word);
}

void SpellOptionsDialog::setNewAutoCorrect(const QString& typo, const QString& replacement)
{
  m_newTypo->setText(typo);
  m_newReplacement->setText(replacement);
}

void SpellOptionsDialog::addWordClick()
{
  const QString word = m_newWord->text().trimmed();
  // The input is trimmed. An empty word, or one already listed with exactly the same text, is
  // ignored, and the field keeps its text.
  if (word.isEmpty() || !m_words->findItems(word, Qt::MatchExactly).isEmpty())
    return;
  m_words->addItem(word);
  m_newWord->clear();
}

void SpellOptionsDialog::removeWordClick()
{
  // Deleting the item removes it from the list. With nothing selected, currentItem() is null and
  // nothing happens.
  delete m_words->currentItem();
}

void SpellOptionsDialog::addAutoCorrectClick()
{
  const QString typo = m_newTypo->text().trimmed();
  const QString replacement = m_newReplacement->text().trimmed();
  if (typo.isEmpty() || replacement.isEmpty())
    return;
  int row = 0;
  // Looks for a row whose typo has exactly the same text.
  while (row < m_autoCorrect->rowCount() && m_autoCorrect->item(row, 0)->text() != typo)
    ++row;
  // A typo already in the table gets its replacement overwritten in place. With "teh" → "the" at
  // row 0, adding "teh" → "tea" changes row 0 instead of adding a row.
  if (row == m_autoCorrect->rowCount())
    m_autoCorrect->insertRow(row);
  m_autoCorrect->setItem(row, 0, new QTableWidgetItem(typo));
  m_autoCorrect->setItem(row, 1, new QTableWidgetItem(replacement));
  m_newTypo->clear();
  m_newReplacement->clear();
}

void SpellOptionsDialog::removeAutoCorrectClick()
{
  const int row = m_autoCorrect->currentRow();
  // currentRow() is -1 when there is no current row, and then nothing is removed.
  if (row >= 0)
    m_autoCorrect->removeRow(row);
}

void SpellOptionsDialog::okClick()
{
  SpellOptions options;
  options.liveSpelling = m_live->isChecked();
  options.internetAddresses = m_internet->isChecked();
  options.quotedText = m_quoted->isChecked();
  options.abbreviations = m_abbreviations->isChecked();
  options.repeatedWords = m_repeated->isChecked();
  options.mixedCapitals = m_mixed->isChecked();
  // The options are applied in memory before any save, so they stay in effect even when saving
  // fails below.
  m_checker.setOptions(options);
  QList<QPair<QString, QString>> entries;
  for (int row = 0; row < m_autoCorrect->rowCount(); ++row) {
    const QTableWidgetItem* typo = m_autoCorrect->item(row, 0);
    const QTableWidgetItem* replacement = m_autoCorrect->item(row, 1);
    // Rows missing either cell are left out.
    if (typo && replacement)
      entries.append({typo->text(), replacement->text()});
  }
  // Bitwise & rather than &&, so all three saves run even when an earlier one fails.
  const bool saved = m_checker.saveOptions() & m_checker.setUserWords(userWords())
                     & m_checker.setAutoCorrectList(entries);
  // On failure the dialog stays open with the message. The checker already holds the new options,
  // user words and auto-correct entries at that point.
  if (!saved) {
    m_showMessage(QStringLiteral("The spelling options could not be saved."));
    return;
  }
  accept();
}

} // namespace qv
