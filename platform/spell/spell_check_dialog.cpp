// The spell-check window over a SpellCheckSession. Widgets; no spelling rules of its own.
#include "platform/spell/spell_check_dialog.h"

#include "platform/spell/spell_options_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

SpellCheckDialog::SpellCheckDialog(SpellCheckSession& session, SpellChecker& checker, QWidget* parent)
    : QDialog(parent), m_session(session), m_checker(checker)
{
  setWindowTitle(QStringLiteral("Spell Check"));
  auto* grid = new QGridLayout(this);
  m_caption = new QLabel(QStringLiteral("Not in Dictionary:"), this);
  m_notFound = new QLineEdit(this);
  m_notFound->setReadOnly(true);
  m_changeTo = new QLineEdit(this);
  m_suggestions = new QListWidget(this);
  grid->addWidget(m_caption, 0, 0);
  grid->addWidget(m_notFound, 1, 0);
  grid->addWidget(new QLabel(QStringLiteral("Change To:"), this), 2, 0);
  grid->addWidget(m_changeTo, 3, 0);
  grid->addWidget(new QLabel(QStringLiteral("Suggestions:"), this), 4, 0);
  // The suggestion list spans four rows; the button column beside it spans all nine.
  grid->addWidget(m_suggestions, 5, 0, 4, 1);
  auto* buttons = new QVBoxLayout;
  const auto addButton = [&](const QString& text, void (SpellCheckDialog::*slot)()) {
    auto* button = new QPushButton(text, this);
    // Without auto-default, Enter in the Change To field presses no button.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, slot);
    buttons->addWidget(button);
    return button;
  };
  addButton(QStringLiteral("&Ignore"), &SpellCheckDialog::ignoreClick);
  addButton(QStringLiteral("I&gnore All"), &SpellCheckDialog::ignoreAllClick);
  addButton(QStringLiteral("&Add"), &SpellCheckDialog::addClick);
  // Kept so showCurrent() can relabel it Delete for a repeated word.
  m_change = addButton(QStringLiteral("&Change"), &SpellCheckDialog::changeClick);
  addButton(QStringLiteral("Change A&ll"), &SpellCheckDialog::changeAllClick);
  addButton(QStringLiteral("&Options..."), &SpellCheckDialog::optionsClick);
  addButton(QStringLiteral("Cancel"), &SpellCheckDialog::cancelClick);
  buttons->addStretch();
  grid->addLayout(buttons, 0, 1, 9, 1);
  connect(m_suggestions, &QListWidget::currentRowChanged, this, &SpellCheckDialog::suggestionClick);
  connect(m_suggestions, &QListWidget::itemDoubleClicked, this, &SpellCheckDialog::changeClick);
  // All messages and the options window go through these members rather than direct calls.
  m_showMessage = [this](const QString& text) {
    QMessageBox::information(parentWidget(), QStringLiteral("Spell Check"), text);
  };
  m_showOptions = [this] {
    SpellOptionsDialog options(m_checker, this);
    options.exec();
  };
}

bool SpellCheckDialog::start()
{
  // When nothing is found, proceed() shows the completion message and accepts at once; the result
  // tells the caller whether there is anything to show.
  const bool found = m_session.findNext();
  proceed(found);
  return found;
}

QString SpellCheckDialog::notFoundText() const
{
  return m_notFound->text();
}

QString SpellCheckDialog::changeToText() const
{
  return m_changeTo->text();
}

void SpellCheckDialog::setChangeToText(const QString& text)
{
  m_changeTo->setText(text);
}

QStringList SpellCheckDialog::suggestionTexts() const
{
  QStringList texts;
  for (int i = 0; i < m_suggestions->count(); ++i)
    texts << m_suggestions->item(i)->text();
  return texts;
}

void SpellCheckDialog::showCurrent()
{
  // A repeated word turns Change into Delete and leaves Change To empty, so the change replaces
  // the repeat with nothing.
  const bool repeated = m_session.currentIssue() == SpellIssue::RepeatedWord;
  m_caption->setText(repeated ? QStringLiteral("Repeated Word:") : QStringLiteral("Not in Dictionary:"));
  m_change->setText(repeated ? QStringLiteral("&Delete") : QStringLiteral("&Change"));
  m_notFound->setText(m_session.currentWord());
  const QStringList suggestions = m_session.suggestions();
  // Signals are blocked so filling the list does not fire suggestionClick; Change To is set
  // explicitly below.
  m_suggestions->blockSignals(true);
  m_suggestions->clear();
  m_suggestions->addItems(suggestions);
  if (!suggestions.isEmpty())
    m_suggestions->setCurrentRow(0);
  m_suggestions->blockSignals(false);
  // The first suggestion, or the word itself when there are none.
  m_changeTo->setText(repeated ? QString() : suggestions.value(0, m_session.currentWord()));
}

void SpellCheckDialog::proceed(bool found)
{
  // Checked after every step, so a failed save is reported whether or not the check goes on.
  if (m_session.addFailed())
    m_showMessage(QStringLiteral("The user dictionary could not be saved."));
  if (found) {
    showCurrent();
    return;
  }
  finish();
}

void SpellCheckDialog::finish()
{
  // The final count comes from the session, then the dialog closes as accepted.
  m_showMessage(spellCheckCompleteMessage(m_session.wordsChecked()));
  accept();
}

void SpellCheckDialog::ignoreClick()
{
  // Each action returns whether another issue was found, and proceed() shows it or finishes.
  proceed(m_session.ignore());
}

void SpellCheckDialog::ignoreAllClick()
{
  proceed(m_session.ignoreAll());
}

void SpellCheckDialog::addClick()
{
  proceed(m_session.add());
}

void SpellCheckDialog::changeClick()
{
  // The Change To text is used as typed, whether or not it came from the list.
  proceed(m_session.change(m_changeTo->text()));
}

void SpellCheckDialog::changeAllClick()
{
  proceed(m_session.changeAll(m_changeTo->text()));
}

void SpellCheckDialog::optionsClick()
{
  if (m_showOptions)
    m_showOptions();
}

void SpellCheckDialog::cancelClick()
{
  // Marked so the caller can tell a cancel apart from a completed check.
  m_cancelled = true;
  reject();
}

void SpellCheckDialog::suggestionClick()
{
  // currentItem() can be null, as when the list has been emptied.
  if (QListWidgetItem* item = m_suggestions->currentItem())
    m_changeTo->setText(item->text());
}

} // namespace qv
