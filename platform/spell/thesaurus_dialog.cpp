// The thesaurus window over Thesaurus::lookup. Widgets; no look-up logic of its own.
#include "platform/spell/thesaurus_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace qv {

// The widgets exist and the connections are made before lookUp(word) runs last, so the first
// look-up's row changes already reach meaningChanged and synonymChanged.
ThesaurusDialog::ThesaurusDialog(const Thesaurus& thesaurus, const QString& word, QWidget* parent)
    : QDialog(parent), m_thesaurus(thesaurus)
{
  setWindowTitle(QStringLiteral("Thesaurus"));
  auto* grid = new QGridLayout(this);
  m_lookedUp = new QLineEdit(this);
  m_meaningList = new QListWidget(this);
  m_synonymList = new QListWidget(this);
  m_replaceWith = new QLineEdit(this);
  m_status = new QLabel(this);
  auto* lookUpButton = new QPushButton(QStringLiteral("&Look Up"), this);
  grid->addWidget(new QLabel(QStringLiteral("Looked Up:"), this), 0, 0);
  grid->addWidget(m_lookedUp, 1, 0);
  grid->addWidget(lookUpButton, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Meanings:"), this), 2, 0);
  grid->addWidget(new QLabel(QStringLiteral("Replace with Synonym:"), this), 2, 1);
  // Meanings span rows 3 and 4 on the left, beside the replace field and the synonym list stacked
  // on the right.
  grid->addWidget(m_meaningList, 3, 0, 2, 1);
  grid->addWidget(m_replaceWith, 3, 1);
  grid->addWidget(m_synonymList, 4, 1);
  grid->addWidget(m_status, 5, 0, 1, 2);
  auto* box = new QDialogButtonBox(this);
  box->addButton(QStringLiteral("&Replace"), QDialogButtonBox::AcceptRole);
  box->addButton(QDialogButtonBox::Cancel);
  grid->addWidget(box, 6, 0, 1, 2);
  connect(lookUpButton, &QPushButton::clicked, this, &ThesaurusDialog::lookUpClick);
  connect(m_meaningList, &QListWidget::currentRowChanged, this, &ThesaurusDialog::meaningChanged);
  connect(m_synonymList, &QListWidget::currentRowChanged, this, &ThesaurusDialog::synonymChanged);
  connect(m_synonymList, &QListWidget::itemDoubleClicked, this, &ThesaurusDialog::synonymDoubleClick);
  // Replace is routed through replaceClick instead of accept, so an empty replacement keeps the
  // dialog open.
  connect(box, &QDialogButtonBox::accepted, this, &ThesaurusDialog::replaceClick);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  lookUp(word);
}

void ThesaurusDialog::lookUp(const QString& word)
{
  // The word is kept as passed; Thesaurus::lookup does its own stripping and lower-casing.
  m_word = word;
  m_lookedUp->setText(word);
  m_meanings = m_thesaurus.lookup(word);
  m_meaningList->clear();
  m_synonymList->clear();
  // Reset to the looked-up word, so pressing Replace with no synonym chosen puts that word back.
  m_replaceWith->setText(word);
  for (const ThesaurusMeaning& meaning : m_meanings)
    m_meaningList->addItem(meaning.description);
  m_status->setText(m_meanings.isEmpty() ? QStringLiteral("No meanings found for \"%1\".").arg(word) : QString());
  // Selecting row 0 fires currentRowChanged: meaningChanged fills the synonyms and selects the
  // first, and synonymChanged then copies it into the replace field.
  if (!m_meanings.isEmpty())
    m_meaningList->setCurrentRow(0);
}

void ThesaurusDialog::lookUpClick()
{
  lookUp(m_lookedUp->text().trimmed());
}

void ThesaurusDialog::meaningChanged(int row)
{
  m_synonymList->clear();
  // Clearing the meaning list reports row -1, which lands here and only empties the synonym list.
  if (row < 0 || row >= m_meanings.size())
    return;
  m_synonymList->addItems(m_meanings.at(row).synonyms);
  if (m_synonymList->count() > 0)
    m_synonymList->setCurrentRow(0);
}

void ThesaurusDialog::synonymChanged(int row)
{
  // item() returns null for row -1, so clearing the synonym list leaves the replace field as it
  // was.
  if (QListWidgetItem* item = m_synonymList->item(row))
    m_replaceWith->setText(item->text());
}

void ThesaurusDialog::synonymDoubleClick()
{
  // A double-clicked synonym becomes the new looked-up word, replacing both lists and the Looked
  // Up field.
  if (QListWidgetItem* item = m_synonymList->currentItem())
    lookUp(item->text());
}

void ThesaurusDialog::replaceClick()
{
  // replacement() trims, so a field holding only spaces also keeps the dialog open.
  if (!replacement().isEmpty())
    accept();
}

QString ThesaurusDialog::replacement() const
{
  return m_replaceWith->text().trimmed();
}

QStringList ThesaurusDialog::meaningTexts() const
{
  QStringList texts;
  for (const ThesaurusMeaning& meaning : m_meanings)
    texts << meaning.description;
  return texts;
}

QStringList ThesaurusDialog::synonymTexts() const
{
  QStringList texts;
  // Read from the list widget, so this reflects the synonyms of the meaning currently selected.
  for (int i = 0; i < m_synonymList->count(); ++i)
    texts << m_synonymList->item(i)->text();
  return texts;
}

QString ThesaurusDialog::statusText() const
{
  return m_status->text();
}

} // namespace qv
