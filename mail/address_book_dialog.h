// The address book window: the program's own address book (mail/address_book.h) to browse and edit, and, with
// edit fields, three lists to choose To, CC and BCC recipients from it. Writes the book when closed with OK.
#pragma once

#include "mail/address_book.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QTreeWidget;

namespace qv::mail {

enum class RecipientClass { To = 1, Cc = 2, Bcc = 3 };

class AddressBookDialog : public QDialog {
  Q_OBJECT
public:
  // editFields 0: browse and edit only; 4: with the To, CC and BCC boxes.
  AddressBookDialog(const QString& caption, int editFields, QWidget* parent = nullptr);

  int editFields() const { return m_editFields; }
  QList<AddressBookEntry> entries() const;
  // The recipients chosen for a class, as "Name <address>".
  QStringList chosen(RecipientClass c) const;
  QString problem() const;

  template <class T = QWidget>
  T* control(const char* objectName) const
  {
    T* w = findChild<T*>(QLatin1String(objectName));
    Q_ASSERT_X(w, "AddressBookDialog::control", objectName);
    return w;
  }

public Q_SLOTS:
  // Adds the name and address typed into the two edits, or replaces the entry of that address.
  void addEntry();
  void deleteEntries();
  // Copies the selected entries into the list of that class.
  void choose(qv::mail::RecipientClass c);
  void accept() override;

private:
  void fill(const QList<AddressBookEntry>& entries);
  QListWidget* list(RecipientClass c) const;

  int m_editFields;
  QTreeWidget* m_entries = nullptr;
  QLineEdit* m_name = nullptr;
  QLineEdit* m_address = nullptr;
  QLabel* m_problem = nullptr;
  QListWidget* m_lists[3] = {};
};

} // namespace qv::mail
