// The "Choose Language" dialog. Widgets only here; switching and storing live in language_choice.
#include "settings/choose_language_dialog.h"

#include "settings/language_choice.h"
#include "settings/language_entries.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

// The dialog keeps a reference to the table, so the table must outlive it. All captions are read
// from the table's current language once, here, and are not refreshed later.
ChooseLanguageDialog::ChooseLanguageDialog(LanguageTable& table, QWidget* parent)
    : QDialog(parent),
      m_table(table),
      m_label(new QLabel(this)),
      m_list(new QListWidget(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
  setWindowTitle(table.text(lang::ChooseLanguageCaption));
  m_label->setText(table.text(lang::ChooseLanguageLabel));
  m_label->setBuddy(m_list);
  m_buttons->button(QDialogButtonBox::Ok)->setText(table.text(lang::Ok));
  m_buttons->button(QDialogButtonBox::Cancel)->setText(table.text(lang::Cancel));

  // SingleSelection makes setCurrentItem in selectLanguage also select the item, which
  // selectedLanguage then reads.
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  for (const InterfaceLanguage& language : LanguageTable::registeredLanguages())
    m_list->addItem(language.name);
  // If the current language's name is not in the list, nothing is selected, and OK then acts as
  // Cancel unless the user picks a row.
  selectLanguage(table.current());

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_label);
  layout->addWidget(m_list);
  layout->addWidget(m_buttons);
  connect(m_buttons, &QDialogButtonBox::accepted, this, &ChooseLanguageDialog::accept);
  connect(m_buttons, &QDialogButtonBox::rejected, this, &ChooseLanguageDialog::reject);
  // A double-click confirms the clicked language the same way OK does, through the overridden
  // accept.
  connect(m_list, &QListWidget::itemDoubleClicked, this, &ChooseLanguageDialog::accept);
}

QString ChooseLanguageDialog::selectedLanguage() const
{
  const QList<QListWidgetItem*> selected = m_list->selectedItems();
  // This returns the visible name of the single selected row, or an empty string when no row is
  // selected.
  return selected.isEmpty() ? QString() : selected.constFirst()->text();
}

bool ChooseLanguageDialog::selectLanguage(const QString& name)
{
  const QList<QListWidgetItem*> found = m_list->findItems(name, Qt::MatchExactly);
  if (found.isEmpty())
    return false;
  m_list->setCurrentItem(found.constFirst());
  m_list->scrollToItem(found.constFirst());
  return true;
}

void ChooseLanguageDialog::accept()
{
  const QString name = selectedLanguage();
  if (name.isEmpty()) {
    reject(); // nothing chosen: as Cancel, nothing written
    return;
  }
  // The dialog still closes as accepted when the switch fails. The failure is kept in m_lastResult
  // for the caller to read.
  m_lastResult = applyLanguageChoice(m_table, name);
  QDialog::accept();
}

bool chooseInterfaceLanguage(LanguageTable& table, QWidget* parent)
{
  ChooseLanguageDialog dialog(table, parent);
  // This is true only when the dialog was accepted and applyLanguageChoice reported success, so an
  // unknown name gives false.
  return dialog.exec() == QDialog::Accepted && dialog.lastResult().ok;
}

} // namespace qv
