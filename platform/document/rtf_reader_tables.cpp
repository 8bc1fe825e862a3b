// RTF reader: table rows, cells, merges and nesting turned into model tables. QtCore only.
#include "platform/document/rtf_reader_p.h"

#include <algorithm>

namespace qv::doc::rtf {

namespace {

// Where a placed cell starts in the column grid and how far it reaches.
struct Placed {
  // A cell's place in the grid. content is null when the row had fewer content cells than
  // definitions.
  int row = 0, col = 0, colSpan = 1;
  const CellDef* def = nullptr;
  CellContent* content = nullptr;
};

} // namespace

// Row and cell words inside \nesttableprops go to that nested table's definition, provided it is
// open. Everything else goes to the outermost table's shared definition.
RowDef& Reader::rowDefForWord()
{
  if (m_nestPropsLevel >= 2 && m_nestPropsLevel <= int(m_tables.size()))
    return m_tables[size_t(m_nestPropsLevel - 1)].def;
  return m_row1Def;
}

bool Reader::cellEnd(int outermost, bool, int)
{
  // \cell marks the paragraph as in a table. \nestcell uses the paragraph's \itap, clamped to
  // 2..16.
  if (outermost)
    m_state.para.inTable = true;
  endCell(outermost ? 1 : qBound(2, m_state.para.itap, kMaxTableLevel));
  return true;
}

bool Reader::rowEnd(int outermost, bool, int)
{
  // \nestrow prefers the level of the \nesttableprops being read, then \itap, and is never below
  // 2.
  endRow(outermost ? 1 : qMax(2, m_nestPropsLevel > 0 ? m_nestPropsLevel : m_state.para.itap));
  return true;
}

bool Reader::rowDefaults(int, bool, int)
{
  rowDefForWord() = RowDef();
  m_borderKind = 0;
  return true;
}

bool Reader::cellRightEdge(int, bool, int p)
{
  RowDef& def = rowDefForWord();
  // Cells beyond kMaxCells are ignored with one warning.
  if (def.cells.size() < kMaxCells) {
    def.pending.rightTwips = qBound(-31680, p, 31680 * 4);
    def.cells.append(def.pending);
  } else {
    warn(QStringLiteral("rows with more than %1 cells were cut").arg(kMaxCells));
  }
  // The pending cell is reset after each \cellx, so merge, shading and alignment words apply only
  // to the next cell. Border words stop targeting it too.
  def.pending = CellDef();
  m_borderKind = 0;
  return true;
}

bool Reader::rowLeftEdge(int, bool, int p)
{
  rowDefForWord().leftTwips = qBound(-31680, p, 31680);
  return true;
}

bool Reader::rowPadding(int, bool, int p)
{
  rowDefForWord().paddingTwips = qBound(0, p, 31680);
  return true;
}

// kind: 0 first of a horizontal merge, 1 merged into the cell before, 2 first of a vertical merge, 3 merged into
// the cell above.
bool Reader::cellMerge(int kind, bool, int)
{
  CellDef& cell = rowDefForWord().pending;
  bool CellDef::*const flags[] = {&CellDef::hMergeFirst, &CellDef::hMerged, &CellDef::vMergeFirst,
                                  &CellDef::vMerged};
  cell.*flags[qBound(0, kind, 3)] = true;
  return true;
}

bool Reader::cellShading(int, bool, int p)
{
  rowDefForWord().pending.color = p;
  return true;
}

bool Reader::cellVerticalAlign(int align, bool, int)
{
  rowDefForWord().pending.vAlign = align;
  return true;
}

void Reader::ensureTableLevel(int level)
{
  // Only grows the stack of open tables; closeTablesAbove is what shrinks it.
  level = qBound(0, level, kMaxTableLevel);
  while (int(m_tables.size()) < level)
    m_tables.emplace_back();
}

void Reader::closeTablesAbove(int level)
{
  // Closes tables deeper than level, innermost first. Each finished table is added to the
  // enclosing table's current cell, or to the document when none is open.
  while (int(m_tables.size()) > level) {
    TableBuild build = std::move(m_tables.back());
    m_tables.pop_back();
    // Cells after the last row mark become one more row, so their content is not lost.
    if (!build.cells.empty() || !build.current.empty()) {
      // Cells after the last row mark: a row whose end never came.
      if (!build.current.empty())
        build.cells.push_back({std::move(build.current)});
      PendingRow row;
      row.def = int(m_tables.size()) == 0 ? m_row1Def : build.def;
      row.cells = std::move(build.cells);
      build.rows.push_back(std::move(row));
    }
    if (build.rows.empty())
      continue;
    Item table = buildTable(build);
    ItemList& parent = m_tables.empty() ? m_doc.items : m_tables.back().current;
    table.setStartsParagraph();
    parent.push_back(std::move(table));
  }
}

void Reader::endCell(int level)
{
  // The paragraph is ended at the cell's nesting level, and the group's own \itap is restored
  // afterwards.
  const int savedItap = m_state.para.itap;
  m_state.para.inTable = true;
  m_state.para.itap = level;
  endParagraph();
  m_state.para.itap = savedItap;
  ensureTableLevel(level);
  TableBuild& t = m_tables[size_t(level - 1)];
  t.cells.push_back({std::move(t.current)});
  t.current.clear();
}

void Reader::endRow(int level)
{
  level = qBound(1, level, kMaxTableLevel);
  // Pending text is flushed first, so text after the last cell mark counts as content and ends a
  // cell of its own.
  flushBytes();
  flushRun();
  if (m_paraHasContent)
    endCell(level);
  if (int(m_tables.size()) > level)
    closeTablesAbove(level);
  ensureTableLevel(level);
  TableBuild& t = m_tables[size_t(level - 1)];
  // A row mark with no cells since the last row adds nothing.
  if (t.cells.empty())
    return;
  PendingRow row;
  row.def = level == 1 ? m_row1Def : t.def;
  row.cells = std::move(t.cells);
  t.cells.clear();
  t.rows.push_back(std::move(row));
}

Item Reader::buildTable(TableBuild& build)
{
  // The column grid: every right edge of every row, plus the left edge.
  std::vector<int> edges;
  for (PendingRow& row : build.rows) {
    // A row with more content cells than definitions gets equal-width extra cells.
    int right = row.def.cells.isEmpty() ? row.def.leftTwips : row.def.cells.back().rightTwips;
    while (row.def.cells.size() < qsizetype(row.cells.size())) {
      right += 1440;
      CellDef extra;
      extra.rightTwips = right;
      row.def.cells.append(extra);
    }
    int prev = row.def.leftTwips;
    edges.push_back(prev);
    for (CellDef& c : row.def.cells) {
      // Right edges are forced strictly increasing, so every cell covers at least one grid column.
      c.rightTwips = qMax(c.rightTwips, prev + 1);
      prev = c.rightTwips;
      edges.push_back(prev);
    }
  }
  // Example: one row with edges 0, 2000, 4000 and another with 0, 3000, 4000 give the edges 0,
  // 2000, 3000, 4000. That makes 3 columns, and the second row's first cell spans columns 0 and 1.
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  const int cols = qMax(1, int(edges.size()) - 1);
  const int rows = int(build.rows.size());
  // Every edge is in the list, so lower_bound finds the exact index of an edge.
  auto column = [&](int twips) {
    return int(std::lower_bound(edges.begin(), edges.end(), twips) - edges.begin());
  };

  Item item;
  item.kind = ItemKind::Table;
  Table table(rows, cols);
  table.cellHSpacing = table.cellVSpacing = 0;
  table.borderHSpacing = table.borderVSpacing = 0;
  std::vector<Placed> placed;
  for (int r = 0; r < rows; ++r) {
    PendingRow& row = build.rows[size_t(r)];
    int left = row.def.leftTwips;
    for (qsizetype i = 0; i < row.def.cells.size(); ++i) {
      const CellDef& def = row.def.cells[i];
      // Clamped so each cell starts inside the grid and spans at least one column.
      const int c0 = qMin(column(left), cols - 1);
      const int c1 = qMax(c0 + 1, qMin(column(def.rightTwips), cols));
      left = def.rightTwips;
      // A horizontally merged cell widens the previous cell in the same row, and its own content
      // is dropped.
      if (def.hMerged && !placed.empty() && placed.back().row == r) {
        placed.back().colSpan = c1 - placed.back().col;
        continue;
      }
      Placed p{r, c0, c1 - c0, &def, i < qsizetype(row.cells.size()) ? &row.cells[size_t(i)] : nullptr};
      placed.push_back(p);
    }
    if (row.def.paddingTwips >= 0)
      table.cellPadding = twipsToPixels(row.def.paddingTwips);
  }
  bool anyBorder = false;
  for (const Placed& p : placed) {
    if (p.def->vMerged)
      continue;
    int rowSpan = 1;
    // The span counts the following rows that have a vertically merged cell at the same starting
    // column, and stops at the first row without one.
    if (p.def->vMergeFirst) {
      for (int r = p.row + 1; r < rows; ++r) {
        const auto below = std::find_if(placed.begin(), placed.end(), [&](const Placed& q) {
          return q.row == r && q.col == p.col && q.def->vMerged;
        });
        if (below == placed.end())
          break;
        ++rowSpan;
      }
    }
    if (!table.cell(p.row, p.col).exists)
      continue;
    // If the row span overlaps another span, only the column span is tried.
    if (!table.setSpan(p.row, p.col, p.colSpan, rowSpan) && !table.setSpan(p.row, p.col, p.colSpan, 1))
      warn(QStringLiteral("overlapping merged table cells were split"));
    TableCell& cell = table.cell(p.row, p.col);
    if (p.content)
      cell.items = std::move(p.content->items);
    cell.color = colorAt(p.def->color, clNone);
    cell.vAlign = p.def->vAlign;
    const int left = p.col < int(edges.size()) ? edges[size_t(p.col)] : 0;
    // The width runs from the grid column's left edge to the cell's own right edge, at least one
    // pixel.
    cell.bestWidth = qMax(1, twipsToPixels(p.def->rightTwips - left));
    for (int s = 0; s < 4; ++s) {
      const BorderDef& b = p.def->borders[s];
      if (b.present) {
        anyBorder = true;
        // The table gets the widest border of any cell and the colour of the last bordered cell.
        table.cellBorderWidth = qMax(table.cellBorderWidth, qMax(1, twipsToPixels(b.widthTwips)));
        table.cellBorderColor = colorAt(b.color, clWindowText);
      }
    }
    cell.visibleBorders = {p.def->borders[0].present, p.def->borders[1].present, p.def->borders[2].present,
                           p.def->borders[3].present};
  }
  if (anyBorder) {
    table.cellBorderStyle = 2; // rvtbColor: the flat lines RTF describes
  } else {
    // With no borders anywhere, every cell's sides are hidden.
    for (TableCell& cell : table.cells)
      cell.visibleBorders = Sides();
  }
  item.table = Boxed<Table>(std::move(table));
  return item;
}

} // namespace qv::doc::rtf
