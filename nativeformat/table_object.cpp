// Table and cell property tables and the custom "C", "RowVAlign", "RowPageBreakBefore" values.
#include "nativeformat/table_object.h"

#include "nativeformat/property_descriptors.h"

namespace qv::rvf {

using namespace qv::doc;

namespace {

const NameList kTableOptions{"rvtoEditing", "rvtoRowSizing", "rvtoColSizing", "rvtoRowSelect", "rvtoColSelect",
                             "rvtoNoCellSelect", "rvtoRTFSaveCellPixelBestWidth", "rvtoRTFAllowAutofit",
                             "rvtoHideGridLines", "rvtoOverlappingCorners", "rvtoCellBelowBorders",
                             "rvtoIgnoreContentWidth", "rvtoIgnoreContentHeight"};
const NameList kPrintOptions{"rvtoHalftoneBorders", "rvtoRowsSplit", "rvtoWhiteBackground"};
const NameList kBackgroundStyle{"rvbsColor", "rvbsStretched", "rvbsTiled", "rvbsCentered"};
const NameList kTableBorderStyle{"rvtbRaised", "rvtbLowered", "rvtbColor", "rvtbRaisedColor",
                                 "rvtbLoweredColor"};
const NameList kCellVAlign{"rvcTop", "rvcMiddle", "rvcBottom", "rvcVDefault"};

constexpr PropType I = PropType::Int, C = PropType::Color, B = PropType::Bool, E = PropType::Enum,
                   S = PropType::Set;

// Each descriptor row pairs a stream property name with a Table member; enum and set rows point at
// a name list, and the others pass nullptr. writeDeclared writes the rows with a "T." prefix, and
// readDeclared looks a name up here after the prefix is stripped.
const PropDesc<Table> kTableProps[] = {
  QV_ORD(Table, "Options", S, &kTableOptions, options, TableOption::Default),
  QV_ORD(Table, "PrintOptions", S, &kPrintOptions, printOptions, TablePrintOption::Default),
  QV_ORD(Table, "BestWidth", I, nullptr, bestWidth, 0),
  QV_ORD(Table, "Color", C, nullptr, color, clWindow),
  QV_ORD(Table, "BackgroundStyle", E, &kBackgroundStyle, backgroundStyle, 0),
  QV_ORD(Table, "HeadingRowCount", I, nullptr, headingRowCount, 0),
  QV_STR(Table, "TextRowSeparator", textRowSeparator, ""),
  QV_STR(Table, "TextColSeparator", textColSeparator, ""),
  QV_ORD(Table, "BorderWidth", I, nullptr, borderWidth, 0),
  QV_ORD(Table, "BorderColor", C, nullptr, borderColor, clWindowText),
  QV_ORD(Table, "BorderLightColor", C, nullptr, borderLightColor, clBtnHighlight),
  QV_ORD(Table, "BorderStyle", E, &kTableBorderStyle, borderStyle, 0),
  QV_ORD(Table, "BorderVSpacing", I, nullptr, borderVSpacing, 2),
  QV_ORD(Table, "BorderHSpacing", I, nullptr, borderHSpacing, 2),
  QV_ORD(Table, "VisibleBorders.Left", B, nullptr, visibleBorders.left, 1),
  QV_ORD(Table, "VisibleBorders.Right", B, nullptr, visibleBorders.right, 1),
  QV_ORD(Table, "VisibleBorders.Top", B, nullptr, visibleBorders.top, 1),
  QV_ORD(Table, "VisibleBorders.Bottom", B, nullptr, visibleBorders.bottom, 1),
  QV_ORD(Table, "CellBorderWidth", I, nullptr, cellBorderWidth, 0),
  QV_ORD(Table, "CellBorderColor", C, nullptr, cellBorderColor, clWindowText),
  QV_ORD(Table, "CellBorderLightColor", C, nullptr, cellBorderLightColor, clBtnHighlight),
  QV_ORD(Table, "CellPadding", I, nullptr, cellPadding, 1),
  QV_ORD(Table, "CellBorderStyle", E, &kTableBorderStyle, cellBorderStyle, 1),
  QV_ORD(Table, "VRuleWidth", I, nullptr, vRuleWidth, 0),
  QV_ORD(Table, "HRuleWidth", I, nullptr, hRuleWidth, 0),
  QV_ORD(Table, "VRuleColor", C, nullptr, vRuleColor, clWindowText),
  QV_ORD(Table, "HRuleColor", C, nullptr, hRuleColor, clWindowText),
  QV_ORD(Table, "CellVSpacing", I, nullptr, cellVSpacing, 2),
  QV_ORD(Table, "CellHSpacing", I, nullptr, cellHSpacing, 2),
  QV_ORD(Table, "VOutermostRule", B, nullptr, vOutermostRule, 0),
  QV_ORD(Table, "HOutermostRule", B, nullptr, hOutermostRule, 0),
};

// Cell descriptors, used in the same way with the "C." prefix. BackgroundImg and Data are not
// listed here; writeCell and readCellObject handle them by hand.
const PropDesc<TableCell> kCellProps[] = {
  QV_ORD(TableCell, "Color", C, nullptr, color, clNone),
  QV_ORD(TableCell, "BorderColor", C, nullptr, borderColor, clNone),
  QV_ORD(TableCell, "BorderLightColor", C, nullptr, borderLightColor, clNone),
  QV_ORD(TableCell, "BestWidth", I, nullptr, bestWidth, 0),
  QV_ORD(TableCell, "BestHeight", I, nullptr, bestHeight, 0),
  QV_ORD(TableCell, "VisibleBorders.Left", B, nullptr, visibleBorders.left, 1),
  QV_ORD(TableCell, "VisibleBorders.Right", B, nullptr, visibleBorders.right, 1),
  QV_ORD(TableCell, "VisibleBorders.Top", B, nullptr, visibleBorders.top, 1),
  QV_ORD(TableCell, "VisibleBorders.Bottom", B, nullptr, visibleBorders.bottom, 1),
  QV_ORD(TableCell, "VAlign", E, &kCellVAlign, vAlign, 3),
  QV_ORD(TableCell, "BackgroundStyle", E, &kBackgroundStyle, backgroundStyle, 0),
  QV_STR(TableCell, "BackgroundImageFileName", backgroundImageFileName, ""),
  QV_STR(TableCell, "Hint", hint, ""),
};

// Cells a hostile stream may ask for are bounded by what its bytes could describe. Cells covered by a merge
// take no bytes at all, so grids up to kCellsAlwaysAllowed (about 4 MB each) need no such evidence.
constexpr qint64 kMaxCells = 1 << 22;
constexpr qint64 kCellsAlwaysAllowed = 1 << 14;

// Layout inside the binary block: an int32 length and the Latin-1 class name, then an int32 length
// and the picture bytes. readBackgroundImage reads back exactly this layout.
QByteArray backgroundImageBytes(const Picture& p)
{
  QByteArray out;
  PropertyWriter w(out);
  const QByteArray cls = p.className.toLatin1();
  w.rawInt32(qint32(cls.size()));
  w.raw(cls);
  w.rawInt32(qint32(p.data.size()));
  w.raw(p.data);
  return out;
}

// Both lengths are read by a reader over the binary block alone. A length larger than what is left
// fails inside that block and is reported as a malformed picture.
bool readBackgroundImage(PropertyReader& r, Picture* p)
{
  QByteArrayView bytes;
  if (!r.readBinary(&bytes))
    return false;
  PropertyReader inner(bytes);
  qint32 n = 0;
  QByteArrayView cls, data;
  if (!inner.readRawInt32(&n) || !inner.readRaw(n, &cls) || !inner.readRawInt32(&n) || !inner.readRaw(n, &data))
    return r.fail(QStringLiteral("malformed background picture"));
  p->className = QString::fromLatin1(cls);
  p->data = data.toByteArray();
  return true;
}

// Each cell is a "TD" object with an empty name. Data and BackgroundImg are written only when
// non-empty. The first end mark closes the property list, which readCellObject's loop sees as an
// empty name. The second closes the child list that its readEnd checks.
void writeCell(PropertyWriter& w, const TableCell& cell,
               const std::function<QByteArray(const TableCell&)>& cellData)
{
  w.shortString("TD");
  w.shortString("");
  writeDeclared<TableCell>(w, cell, kCellProps, "C.");
  const QByteArray data = cellData(cell);
  if (!data.isEmpty()) {
    w.propertyName("C.Data");
    w.binary(data);
  }
  if (!cell.backgroundImage.className.isEmpty()) {
    w.propertyName("C.BackgroundImg");
    w.binary(backgroundImageBytes(cell.backgroundImage));
  }
  w.tag(ValueTag::EndMark);
  w.tag(ValueTag::EndMark);
}

// Writes the row count and, when it is non-zero, the column count and a list of span pairs, each
// followed by a cell object. Cells whose exists flag is false get no entry. readCells walks rows
// then columns and skips the same positions, so t.cells must be stored in that order.
void writeCells(PropertyWriter& w, const Table& t, const std::function<QByteArray(const TableCell&)>& cellData)
{
  w.propertyName("C");
  w.integer(t.rows);
  // With zero rows, no column count or list follows; readCells stops after the row count in the
  // same case.
  if (t.rows == 0)
    return;
  w.integer(t.cols);
  w.tag(ValueTag::ListBegin);
  for (const TableCell& cell : t.cells) {
    if (!cell.exists)
      continue;
    w.integer(cell.colSpan);
    w.integer(cell.rowSpan);
    writeCell(w, cell, cellData);
  }
  w.tag(ValueTag::EndMark);
}

// Each list is written only when some entry is set, and it always has exactly t.rows entries.
// Missing entries become 0 or false: with 3 rows and rowVAlign {0, 2}, the list is 0, 2, 0.
void writeRowLists(PropertyWriter& w, const Table& t)
{
  const bool anyAlign = std::any_of(t.rowVAlign.begin(), t.rowVAlign.end(), [](int v) { return v != 0; });
  if (anyAlign) {
    w.propertyName("RowVAlign");
    w.tag(ValueTag::ListBegin);
    for (int r = 0; r < t.rows; ++r)
      w.integer(size_t(r) < t.rowVAlign.size() ? t.rowVAlign[size_t(r)] : 0);
    w.tag(ValueTag::EndMark);
  }
  const bool anyBreak = std::any_of(t.rowPageBreakBefore.begin(), t.rowPageBreakBefore.end(),
                                    [](bool v) { return v; });
  if (anyBreak) {
    w.propertyName("RowPageBreakBefore");
    w.tag(ValueTag::ListBegin);
    for (int r = 0; r < t.rows; ++r)
      w.boolean(size_t(r) < t.rowPageBreakBefore.size() && t.rowPageBreakBefore[size_t(r)]);
    w.tag(ValueTag::EndMark);
  }
}

// Parses one table object from a byte view into *m_table, using m_readCell to decode each cell's
// content. m_readCell is a reference, so the callback must outlive the reader; readTableObject
// keeps both on its stack.
class TableReader {
public:
  TableReader(QByteArrayView data, Table* table, const std::function<bool(QByteArrayView, TableCell&)>& readCell)
      : m_r(data), m_table(table), m_readCell(readCell)
  {
  }
  bool run();
  QString error() const { return m_r.error(); }

private:
  bool readObjectHead();
  bool readTableProperty(const QByteArray& name);
  bool readCells();
  bool readCellObject(TableCell& cell);
  bool readCellProperty(TableCell& cell, const QByteArray& name);
  bool readRowList(const QByteArray& name);
  bool readEnd(const char* what);
  // Replaces every cell with a default TableCell and sizes both row lists to rows entries.
  // writeTableObject puts "C" before the row lists, so readRowList finds them already sized.
  void resetCells(int rows, int cols)
  {
    m_table->rows = rows;
    m_table->cols = cols;
    m_table->cells.assign(size_t(rows) * size_t(cols), TableCell());
    m_table->rowVAlign.assign(size_t(rows), 0);
    m_table->rowPageBreakBefore.assign(size_t(rows), false);
  }

  PropertyReader m_r;
  Table* m_table;
  const std::function<bool(QByteArrayView, TableCell&)>& m_readCell;
};

// Reads an object head, keeping neither the class nor the object name. A first byte whose high
// nibble is 0xF is a flags byte followed by the class name. Any other first byte is already the
// class name's length, so those raw bytes are skipped before the name is read.
bool TableReader::readObjectHead()
{
  quint8 first = 0;
  QByteArray cls, name;
  if (!m_r.readByte(&first))
    return false;
  if ((first & 0xF0) != 0xF0) {
    // No flags byte: the byte read was the class name's length.
    QByteArrayView bytes;
    if (!m_r.readRaw(first, &bytes))
      return false;
    return m_r.readShortString(&name);
  }
  return m_r.readShortString(&cls) && m_r.readShortString(&name);
}

bool TableReader::readEnd(const char* what)
{
  ValueTag t;
  if (!m_r.readTag(&t))
    return false;
  if (t != ValueTag::EndMark)
    return m_r.fail(QStringLiteral("%1 where the end mark belongs").arg(QLatin1String(what)));
  return true;
}

// The data must start with "TPF0" and one object head. Properties follow until an empty name, and
// then the end mark of the table's child list.
bool TableReader::run()
{
  if (!m_r.expectBytes("TPF0") || !readObjectHead())
    return false;
  for (;;) {
    QByteArray name;
    if (!m_r.readShortString(&name))
      return false;
    if (name.isEmpty())
      break;
    if (!readTableProperty(name))
      return false;
  }
  return readEnd("child object of the table");
}

// "C", the row lists and the background image are matched by full name. Other names need the "T."
// prefix and a descriptor entry. Any unmatched name fails the whole read instead of being skipped.
bool TableReader::readTableProperty(const QByteArray& name)
{
  if (name == "C")
    return readCells();
  if (name == "RowVAlign" || name == "RowPageBreakBefore")
    return readRowList(name);
  if (name == "T.BackgroundImg")
    return readBackgroundImage(m_r, &m_table->backgroundImage);
  bool known = false;
  if (name.startsWith("T.")) {
    const bool ok = readDeclared<Table>(m_r, *m_table, kTableProps, QByteArrayView(name).sliced(2), &known);
    if (known)
      return ok;
  }
  return m_r.fail(QStringLiteral("unknown table property \"%1\"").arg(QString::fromLatin1(name)));
}

// Reads the grid size, rebuilds the cells, then reads one span pair and one cell object for each
// position still marked as existing. The list's end mark must come exactly after the last such
// position.
bool TableReader::readCells()
{
  qint64 rows = 0, cols = 0;
  if (!m_r.readInteger(&rows))
    return false;
  if (rows == 0) {
    resetCells(0, 0);
    return true;
  }
  if (!m_r.readInteger(&cols))
    return false;
  const qint64 cells = rows * cols; // both are 32-bit values
  // Rejects sizes no stream could justify. Above 16384 cells, each 64 cells need at least one
  // remaining byte. For example, 100000 cells pass only with at least 1562 bytes left. Anything
  // above 4194304 cells always fails, whatever the length.
  if (rows < 0 || cols <= 0 || cells > kMaxCells
      || (cells > kCellsAlwaysAllowed && cells > 64 * (m_r.remaining() + 1)))
    return m_r.fail(QStringLiteral("impossible table size %1 × %2").arg(rows).arg(cols));
  resetCells(int(rows), int(cols));
  ValueTag t;
  if (!m_r.readTag(&t))
    return false;
  if (t != ValueTag::ListBegin)
    return m_r.fail(QStringLiteral("cell list without its list start"));
  // Positions that an earlier setSpan marked as not existing are skipped without reading an entry.
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      if (!m_table->cell(r, c).exists)
        continue;
      // Peeking first turns an early end of the list into an error that names the missing row and
      // column.
      if (!m_r.peekTag(&t))
        return false;
      if (t == ValueTag::EndMark)
        return m_r.fail(QStringLiteral("missing cell entry for row %1, column %2").arg(r).arg(c));
      qint64 colSpan = 0, rowSpan = 0;
      if (!m_r.readInteger(&colSpan) || !m_r.readInteger(&rowSpan))
        return false;
      // The spans are compared with the grid size while still 64-bit, before they are narrowed to
      // int for setSpan.
      if (colSpan > cols || rowSpan > rows || !m_table->setSpan(r, c, int(colSpan), int(rowSpan)))
        return m_r.fail(QStringLiteral("cell span %1 × %2 does not fit").arg(colSpan).arg(rowSpan));
      if (!readCellObject(m_table->cell(r, c)))
        return false;
    }
  }
  if (!m_r.peekTag(&t))
    return false;
  if (t != ValueTag::EndMark)
    return m_r.fail(QStringLiteral("Wrong end of cells list"));
  return m_r.readTag(&t);
}

// Properties are read until an empty name. When no C.Data appeared, the callback still runs once
// with an empty view, so every existing cell passes through m_readCell.
bool TableReader::readCellObject(TableCell& cell)
{
  if (!readObjectHead())
    return false;
  bool hasData = false;
  for (;;) {
    QByteArray name;
    if (!m_r.readShortString(&name))
      return false;
    if (name.isEmpty())
      break;
    if (name == "C.Data") {
      QByteArrayView data;
      if (!m_r.readBinary(&data))
        return false;
      if (!m_readCell(data, cell))
        return m_r.fail(QStringLiteral("cell content does not read"));
      hasData = true;
      continue;
    }
    if (!readCellProperty(cell, name))
      return false;
  }
  if (!hasData && !m_readCell(QByteArrayView(), cell))
    return m_r.fail(QStringLiteral("cell content does not read"));
  return readEnd("child object of a cell");
}

bool TableReader::readCellProperty(TableCell& cell, const QByteArray& name)
{
  if (name == "C.BackgroundImg")
    return readBackgroundImage(m_r, &cell.backgroundImage);
  bool known = false;
  if (name.startsWith("C.")) {
    const bool ok = readDeclared<TableCell>(m_r, cell, kCellProps, QByteArrayView(name).sliced(2), &known);
    if (known)
      return ok;
  }
  return m_r.fail(QStringLiteral("unknown cell property \"%1\"").arg(QString::fromLatin1(name)));
}

// Reads entries until the end mark. Entries beyond the sizes set by resetCells are read and
// dropped, so a list longer than the row count still parses.
bool TableReader::readRowList(const QByteArray& name)
{
  ValueTag t;
  if (!m_r.readTag(&t))
    return false;
  if (t != ValueTag::ListBegin)
    return m_r.fail(QStringLiteral("%1 without its list start").arg(QString::fromLatin1(name)));
  const bool isAlign = name == "RowVAlign";
  for (size_t row = 0;; ++row) {
    if (!m_r.peekTag(&t))
      return false;
    if (t == ValueTag::EndMark)
      return m_r.readTag(&t);
    qint64 v = 0;
    bool b = false;
    if (isAlign ? !m_r.readInteger(&v) : !m_r.readBoolean(&b))
      return false;
    // Alignment values are narrowed to int as stored, with no range check here.
    if (isAlign && row < m_table->rowVAlign.size())
      m_table->rowVAlign[row] = int(v);
    if (!isAlign && row < m_table->rowPageBreakBefore.size())
      m_table->rowPageBreakBefore[row] = b;
  }
}

} // namespace

// Writes the signature, a "TRVTableSW" object with an empty name, the "T." properties, then the
// optional background image. The cell grid comes before the row lists, because readRowList relies
// on resetCells having sized the lists first. The two end marks close the property list and the
// child list.
QByteArray writeTableObject(const Table& table, const std::function<QByteArray(const TableCell&)>& cellData)
{
  QByteArray out;
  out.reserve(256);
  PropertyWriter w(out);
  w.raw("TPF0");
  w.shortString("TRVTableSW");
  w.shortString("");
  writeDeclared<Table>(w, table, kTableProps, "T.");
  if (!table.backgroundImage.className.isEmpty()) {
    w.propertyName("T.BackgroundImg");
    w.binary(backgroundImageBytes(table.backgroundImage));
  }
  writeCells(w, table, cellData);
  writeRowLists(w, table);
  w.tag(ValueTag::EndMark);
  w.tag(ValueTag::EndMark);
  return out;
}

// The table is filled in place while reading, so after a false return it may hold a partly read
// table. *error is set only on failure and only when error is non-null.
bool readTableObject(QByteArrayView data, Table* table,
                     const std::function<bool(QByteArrayView, TableCell&)>& readCellData, QString* error)
{
  TableReader reader(data, table, readCellData);
  const bool ok = reader.run();
  if (!ok && error)
    *error = reader.error();
  return ok;
}

} // namespace qv::rvf
