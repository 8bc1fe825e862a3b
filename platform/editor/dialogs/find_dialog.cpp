// The Find and Replace dialogs (one layout; Replace adds its line and buttons).
#include "platform/editor/dialogs/find_dialog.h"

#include "platform/editor/dialogs/dialog_kit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv::editor {

// m_with is created here in both modes, so in Find mode it still exists, only hidden. That lets
// setValues and values() use it without checks and carry replaceWith through unchanged.
FindDialog::FindDialog(bool replace, QWidget* parent) : QDialog(parent), m_with(new QLineEdit)
{
  setWindowTitle(replace ? tr("Replace") : tr("Find"));
  auto* row = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* form = new QFormLayout;
  m_text = new QLineEdit;
  m_text->setMinimumWidth(240);
  addRow(form, tr("Fi&nd what:"), m_text);
  // Only Replace mode gets the second row. In Find mode the hidden edit keeps whatever setValues
  // put there, and values() hands that text back.
  if (replace)
    addRow(form, tr("Re&place with:"), m_with);
  else
    m_with->hide();
  left->addLayout(form);
  auto* options = new QHBoxLayout;
  auto* checks = new QVBoxLayout;
  m_words = new QCheckBox(tr("Match &whole word only"));
  m_case = new QCheckBox(tr("Match &case"));
  checks->addWidget(m_words);
  checks->addWidget(m_case);
  options->addLayout(checks);
  auto* direction = new QGroupBox(tr("Direction"));
  auto* dirLayout = new QHBoxLayout(direction);
  m_up = new QRadioButton(tr("&Up"));
  m_down = new QRadioButton(tr("&Down"));
  dirLayout->addWidget(m_up);
  dirLayout->addWidget(m_down);
  options->addWidget(direction);
  left->addLayout(options);
  row->addLayout(left);
  auto* buttons = new QVBoxLayout;
  auto* next = new QPushButton(tr("&Find Next"));
  // Being the default button, Find Next is pressed when Enter is typed in the dialog.
  next->setDefault(true);
  buttons->addWidget(next);
  // Each button is wired straight to a signal of the dialog. The dialog only emits; whoever
  // listens reads values() and does the searching or replacing.
  connect(next, &QPushButton::clicked, this, &FindDialog::findNext);
  if (replace) {
    auto* one = new QPushButton(tr("&Replace"));
    auto* all = new QPushButton(tr("Replace &All"));
    buttons->addWidget(one);
    buttons->addWidget(all);
    connect(one, &QPushButton::clicked, this, &FindDialog::replaceOne);
    connect(all, &QPushButton::clicked, this, &FindDialog::replaceAll);
  }
  auto* cancel = new QPushButton(tr("Cancel"));
  buttons->addWidget(cancel);
  buttons->addStretch();
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  row->addLayout(buttons);
  // The defaults have down true, so Down starts checked. The two radio buttons share one group box
  // and so exclude each other.
  setValues(FindValues());
}

void FindDialog::setValues(const FindValues& v)
{
  m_text->setText(v.text);
  // The whole text is selected so that typing at once replaces the previous search.
  m_text->selectAll();
  m_with->setText(v.replaceWith);
  m_case->setChecked(v.matchCase);
  m_words->setChecked(v.wholeWords);
  (v.down ? m_down : m_up)->setChecked(true);
}

FindValues FindDialog::values() const
{
  // The braced list follows FindValues' field order: text, replaceWith, matchCase, wholeWords,
  // down. Checking Up leaves m_down unchecked, which yields down false.
  return {m_text->text(), m_with->text(), m_case->isChecked(), m_words->isChecked(), m_down->isChecked()};
}

} // namespace qv::editor
