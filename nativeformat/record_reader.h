// Reads records of the native stream into an item list: unit framing (text, binary, raw Unicode, hexadecimal),
// header parsing, document-level records, items with the paragraph rules, nested cell streams.
// Internal to nativeformat; the public entry points are in native_format.h.
#pragma once

#include "nativeformat/native_format.h"

#include <vector>

namespace qv::rvf {

// State shared by a top-level read and the cell streams nested in it.
struct SharedReadState {
  SharedReadState(doc::Document& d, const RvfSettings& s) : doc(d), settings(s) {}
  doc::Document& doc;
  RvfSettings settings;
  bool insert = false;
  bool itemsRead = false; // a style table after items merges, so indices already read stay valid
  quint32 warnings = 0;
  QString error;
  // Incoming style index → index in the document (insertion only; empty means identity).
  std::vector<int> textMap, paraMap, listMap;
  std::optional<doc::TRVLayoutInfo> layout;
  std::optional<doc::Color> backgroundColor;
};

// The parsed header line of a record.
struct TRVFHeader {
  int StyleNo = 0;
  int DataLineCount = 0;
  int ParaNo = -1;
  int ItemFlags = 0;
  int DataMode = 0;
  QString Tag;
  bool styleByName = false; // StyleNo / ParaNo came as names, already document indices
  bool paraByName = false;
  QByteArrayView tail; // record-specific fields after Tag
};

class StreamReader {
public:
  StreamReader(SharedReadState& state, doc::ItemList& target, size_t insertAt, int depth, bool inCell);
  bool read(QByteArrayView data);
  std::optional<doc::Checkpoint> pendingCheckpoint;
  size_t insertPosition() const { return m_insertAt; }
  // The document items around an insertion, when reading into a separate list that is spliced in afterwards.
  void setNeighbours(const doc::Item* before, const doc::Item* after)
  {
    m_before = before;
    m_after = after;
  }

private:
  bool fail(const QString& why);
  // Units.
  bool textLine(QByteArrayView* out);
  bool binaryBlock(QByteArrayView* out);
  bool unicodeLine(QByteArrayView* out, bool first);
  bool bodyUnit(int dataMode, QByteArrayView* out, QByteArray* storage, bool* malformedHex);
  bool skipUnits(const TRVFHeader& h, int from);
  // Header and records.
  bool parseHeader(QByteArrayView line, TRVFHeader* h);
  bool record(TRVFHeader& h);
  bool parameterRecord(const TRVFHeader& h);
  bool styleTable(const TRVFHeader& h, int kind);
  bool layoutRecord(const TRVFHeader& h);
  bool propertiesRecord(const TRVFHeader& h);
  bool backgroundRecord(const TRVFHeader& h);
  bool checkpointRecord(const TRVFHeader& h);
  // Items (item_reader.cpp).
  bool itemRecord(const TRVFHeader& h, bool* handled);
  bool textRecord(const TRVFHeader& h);
  bool lineOrTabRecord(const TRVFHeader& h);
  bool pictureRecord(const TRVFHeader& h);
  bool imageListRecord(const TRVFHeader& h);
  bool markerRecord(const TRVFHeader& h);
  bool tableRecord(const TRVFHeader& h);
  bool readCell(QByteArrayView data, doc::TableCell& cell);
  bool extraLines(doc::Item& item, int from, int to);
  QString decodeText(QByteArrayView bytes, bool utf16, int styleNo) const;
  int mapIndex(const std::vector<int>& map, int index) const;
  bool insertItem(doc::Item&& item, const TRVFHeader& h);
  // Creates the next item in place (no temporary to move); placeItem then applies the paragraph rules and
  // removes it again when they fail.
  doc::Item& newItem();
  bool placeItem(const TRVFHeader& h);
  void finishRead();

  SharedReadState& m_state;
  doc::ItemList& m_target;
  size_t m_insertAt;
  int m_depth;
  bool m_inCell;
  QByteArrayView m_data;
  qsizetype m_pos = 0;
  bool m_lineEndedCrLf = false;
  int m_major = 0, m_minor = 0;
  bool m_insertedAny = false;
  size_t m_lastInserted = 0;
  const doc::Item* m_before = nullptr;
  const doc::Item* m_after = nullptr;
};

// Nesting of tables inside cells is bounded so hostile input cannot exhaust the stack.
inline constexpr int kMaxTableDepth = doc::kMaxTableNesting;

bool decodeHex(QByteArrayView hex, QByteArray* out);

} // namespace qv::rvf
