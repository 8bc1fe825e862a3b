// Writes records of the native stream into a byte buffer: headers, units, items, document-level records.
// Internal to nativeformat; the public entry points are in native_format.h.
#pragma once

#include "nativeformat/native_format.h"

#include <cstring>

namespace qv::rvf {

class RecordWriter {
public:
  RecordWriter(QByteArray& out, const doc::StyleSheet& styles, quint32 options)
      : m_out(out), m_styles(styles), m_options(options)
  {
  }
  void version();
  void background(const doc::Background& bg);
  void styleTables(const doc::StyleSheet& styles, bool text, bool paraAndList);
  void properties(const QStringList& lines);
  void layout(const doc::TRVLayoutInfo& layout);
  // Items first … last with checkpoints and merged text runs, then the end checkpoint when it is written.
  void items(const doc::ItemList& items, size_t first, size_t last, const std::optional<doc::Checkpoint>& end);

private:
  bool binary() const;
  char* grow(qsizetype n)
  {
    const qsizetype at = m_out.size();
    m_out.resize(at + n);
    return m_out.data() + at;
  }
  void put(char c) { *grow(1) = c; }
  void number(qint64 v);
  void sp() { put(' '); }
  void crlf() { std::memcpy(grow(2), "\r\n", 2); }
  void line(QByteArrayView text);
  void textLine(const QString& text); // 8-bit in the system code page, line breaks removed
  void hexLine(QByteArrayView bytes);
  void block(QByteArrayView bytes);
  void body(QByteArrayView bytes); // block or hex line by the options
  void quoted(const QString& text);
  void tagField(const QString& tag);
  void head(int styleNo, int dlc, int paraNo, int flags, int dataMode, const QString& tag);
  void styleNoField(int styleNo, bool isText);
  void paraNoField(int paraNo);
  void extras(const doc::Item& item);
  void checkpoint(const doc::Checkpoint& cp);
  size_t textRecord(const doc::ItemList& items, size_t first, size_t last);
  void item(const doc::Item& item);
  void picture(const doc::Item& item);
  void imageListItem(const doc::Item& item);
  void marker(const doc::Item& item);
  void table(const doc::Item& item);
  int extraLineCount(const doc::Item& item) const;
  void extraLines(const doc::Item& item);

  QByteArray& m_out;
  const doc::StyleSheet& m_styles;
  quint32 m_options;
};

QByteArray cellStream(const doc::TableCell& cell, const doc::StyleSheet& styles, quint32 options);

} // namespace qv::rvf
