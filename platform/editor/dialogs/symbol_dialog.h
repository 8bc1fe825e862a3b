// Insert Symbol: a character map of one font, page by page of Unicode; gives back the font and the character.
// Widgets only.
#pragma once

#include <QDialog>

class QComboBox;
class QFontComboBox;
class QLabel;
class QTableWidget;

namespace qv::editor {

struct SymbolValues {
  QString family = QStringLiteral("Arial");
  char32_t character = 0x00A9;
  bool operator==(const SymbolValues&) const = default;
};

class SymbolDialog : public QDialog {
  Q_OBJECT
public:
  explicit SymbolDialog(QWidget* parent = nullptr);
  void setValues(const SymbolValues& v);
  SymbolValues values() const;
  // The characters the map shows for the current font and range (those the font has).
  QList<char32_t> shownCharacters() const { return m_shown; }

private:
  void fill();
  QFontComboBox* m_font;
  QComboBox* m_range;
  QTableWidget* m_grid;
  QLabel* m_code;
  QList<char32_t> m_shown;
  char32_t m_current = 0x00A9;
};

} // namespace qv::editor
