// The character map: a grid of the characters of a Unicode range that the chosen font can draw.
#include "platform/editor/dialogs/symbol_dialog.h"

#include "platform/editor/dialogs/dialog_kit.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv::editor {

namespace {
// A named block of code points, inclusive at both ends; each code point in it is shown when the
// font has it.
struct Range {
  const char* name;
  char32_t from, to;
};
// The order here is the order of the Subset combo, so a combo index is an index into this array.
const Range kRanges[] = {
    {"Basic Latin", 0x20, 0x7E},        {"Latin-1 Supplement", 0xA0, 0xFF}, {"Latin Extended-A", 0x100, 0x17F},
    {"Greek", 0x370, 0x3FF},            {"Cyrillic", 0x400, 0x4FF},         {"General Punctuation", 0x2000, 0x206F},
    {"Currency Symbols", 0x20A0, 0x20CF}, {"Letterlike Symbols", 0x2100, 0x214F}, {"Arrows", 0x2190, 0x21FF},
    {"Mathematical Operators", 0x2200, 0x22FF}, {"Box Drawing", 0x2500, 0x257F},
    {"Geometric Shapes", 0x25A0, 0x25FF}, {"Miscellaneous Symbols", 0x2600, 0x26FF}};
// Characters per grid row: the character at position i of the shown list sits at row i / 16,
// column i % 16.
constexpr int kColumns = 16;

// Gives the first range that holds `c`, and Basic Latin (index 0) for a code point outside every
// range, e.g. 0x3041 gives 0.
int rangeOf(char32_t c)
{
  for (int i = 0; i < int(std::size(kRanges)); ++i)
    if (c >= kRanges[i].from && c <= kRanges[i].to)
      return i;
  return 0;
}
} // namespace

SymbolDialog::SymbolDialog(QWidget* parent) : QDialog(parent)
{
  setWindowTitle(tr("Symbol"));
  auto* top = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_font = new QFontComboBox;
  m_range = new QComboBox;
  for (const Range& r : kRanges)
    m_range->addItem(QString::fromLatin1(r.name));
  addRow(form, tr("&Font:"), m_font);
  addRow(form, tr("&Subset:"), m_range);
  top->addLayout(form);
  m_grid = new QTableWidget(0, kColumns);
  m_grid->horizontalHeader()->hide();
  m_grid->verticalHeader()->hide();
  m_grid->horizontalHeader()->setDefaultSectionSize(26);
  m_grid->verticalHeader()->setDefaultSectionSize(26);
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
  // Wide enough for sixteen 26-pixel columns plus 24 pixels of margin, and tall enough for eight
  // rows.
  m_grid->setMinimumSize(26 * kColumns + 24, 26 * 8);
  auto* mapLabel = new QLabel(tr("&Characters:"));
  mapLabel->setBuddy(m_grid);
  top->addWidget(mapLabel);
  top->addWidget(m_grid);
  m_code = new QLabel;
  top->addWidget(m_code);
  addOkCancel(this, top);
  connect(m_font, &QFontComboBox::currentFontChanged, this, &SymbolDialog::fill);
  connect(m_range, &QComboBox::currentIndexChanged, this, &SymbolDialog::fill);
  // Maps the current cell back to a character: row 2, column 3 is position 2 * 16 + 3 = 35 of
  // m_shown. Row -1 (no current cell) and the empty trailing cells of the last row are ignored, so
  // m_current keeps its previous value.
  connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
    const int i = row * kColumns + col;
    if (row < 0 || i >= m_shown.size())
      return;
    m_current = m_shown[i];
    // Pads to at least four hex digits and upper-cases them, e.g. 0xA9 gives "U+00A9".
    m_code->setText(QStringLiteral("U+%1").arg(uint(m_current), 4, 16, QLatin1Char('0')).toUpper());
  });
  connect(m_grid, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
  fill();
}

void SymbolDialog::fill()
{
  // qMax keeps the index at 0 when the combo has no current item and reports -1.
  const Range& r = kRanges[qMax(0, m_range->currentIndex())];
  QFont font = m_font->currentFont();
  // One fixed 12-point font serves both the coverage test and the drawing of the cells.
  font.setPointSize(12);
  const QFontMetrics fm(font);
  m_shown.clear();
  // Only code points the font reports as present are kept, so m_shown can be shorter than the
  // range, or empty.
  for (char32_t c = r.from; c <= r.to; ++c)
    if (fm.inFontUcs4(uint(c)))
      m_shown.append(c);
  m_grid->clear();
  // Rounds the row count up: 95 characters need (95 + 15) / 16 = 6 rows, the last holding 15
  // filled cells.
  m_grid->setRowCount((int(m_shown.size()) + kColumns - 1) / kColumns);
  for (int i = 0; i < m_shown.size(); ++i) {
    auto* item = new QTableWidgetItem(QString::fromUcs4(&m_shown[i], 1));
    item->setFont(font);
    item->setTextAlignment(Qt::AlignCenter);
    m_grid->setItem(i / kColumns, i % kColumns, item);
  }
  // Keeps the previous character selected when the new font and range still have it; otherwise the
  // first cell becomes current, which through currentCellChanged replaces m_current. When nothing
  // is shown, m_current stays as it was.
  const int at = int(m_shown.indexOf(m_current));
  if (at >= 0)
    m_grid->setCurrentCell(at / kColumns, at % kColumns);
  else if (!m_shown.isEmpty())
    m_grid->setCurrentCell(0, 0);
}

void SymbolDialog::setValues(const SymbolValues& v)
{
  m_current = v.character;
  {
    // The blocker keeps the range change from running fill() before the font is set; the explicit
    // fill() below also covers a font that is already current and so emits no change.
    const QSignalBlocker block(m_range);
    m_range->setCurrentIndex(rangeOf(v.character));
  }
  m_font->setCurrentFont(QFont(v.family));
  fill();
}

SymbolValues SymbolDialog::values() const
{
  // The character can be one missing from the grid, when setValues gave it and the font draws
  // nothing in its range.
  return {m_font->currentFont().family(), m_current};
}

} // namespace qv::editor
