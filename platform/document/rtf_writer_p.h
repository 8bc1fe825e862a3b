// Internal state of the RTF writer, shared by its source files. Not a public API. QtCore only.
#pragma once

#include "platform/document/rtf_writer.h"

#include <QHash>
#include <QList>

#include <map>

namespace qv::doc::rtfw {

class Writer {
public:
  Writer(const Document& doc, const RtfWriteOptions& options);
  QByteArray run();
  QStringList warnings() const { return m_warnings; }

private:
  void collectTables();
  int fontIndex(const QString& name, int charset);
  int colorIndex(Color c);
  void writeHeader();
  void writeStyleSheet();
  void writeListTable();
  int listOverrideFor(const Item& marker, int level);
  void writeItems(const ItemList& items, int level);
  void writeParagraph(const ItemList& items, size_t first, size_t end, int level, bool lastInCell);
  void writeParaProps(const TParaInfo& p);
  void writeCharProps(int styleNo);
  void writeText(const QString& text);
  void writeRun(const Item& item);
  void writeListText(const Item& marker);
  void writePicture(const Item& item);
  void writeTable(const Table& table, int level);
  QByteArray rowDefinition(const Table& table, int row, const std::vector<int>& rights, int level);
  void warn(const QString& w);

  const Document& m_doc;
  RtfWriteOptions m_options;
  QByteArray m_out;
  QStringList m_warnings;
  QList<QPair<QString, int>> m_fonts;
  QList<Color> m_colors;
  std::map<std::pair<int, int>, int> m_counters; // (list, level) → last number written
  // A list that starts again (a marker that resets its numbering) is a list override of its own, so readers
  // number it afresh: its list, the level restarted and the number it starts from.
  struct Restart {
    int listNo = 0;
    int level = 0;
    int startFrom = 1;
  };
  QList<Restart> m_restarts;
  QHash<int, int> m_currentLs; // list → the \ls its markers refer to now
  QHash<int, bool> m_listUsed;
};

// Text of a list marker for the given counters, as a reader without list support would show it.
QString markerText(const TRVListLevel& level, const QList<int>& numbers);

} // namespace qv::doc::rtfw
