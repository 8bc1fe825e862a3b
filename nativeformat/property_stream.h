// The tagged property encoding embedded in the native stream (style tables, table objects): value tags, the
// integer, string and identifier rules, the colour/cursor/character-set name tables, skipping. QtCore only.
// The reader never reads past its buffer: every length is checked first, and a failure sticks.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <initializer_list>

namespace qv::rvf {

enum class ValueTag : quint8 {
  EndMark = 0, ListBegin, Int8, Int16, Int32, Extended, ShortText, Identifier, False, True, Binary, Set,
  LongText, Nil, Collection, Single, Currency, Date, WideText, Int64, Utf8Text
};
inline constexpr int kLastValueTag = 20;

// Member names of an enumeration or set type, in declaration order.
using NameList = QList<QByteArray>;

// Name tables (first table searched first).
bool colorToIdent(qint32 value, QByteArray* name);
bool identToColor(QByteArrayView name, qint32* value);
bool cursorToIdent(int value, QByteArray* name);
bool identToCursor(QByteArrayView name, int* value);
bool charsetToIdent(int value, QByteArray* name);
bool identToCharset(QByteArrayView name, int* value);

enum class NameTable { None, Color, Cursor, Charset };

class PropertyWriter {
public:
  explicit PropertyWriter(QByteArray& out) : m_out(out) {}
  void tag(ValueTag t) { m_out.append(char(t)); }
  void shortString(QByteArrayView s);
  void propertyName(QByteArrayView name) { shortString(name); }
  void integer(qint64 v);
  void integerWithNames(qint64 v, NameTable table);
  void boolean(bool v) { tag(v ? ValueTag::True : ValueTag::False); }
  void identifier(QByteArrayView name);
  void enumeration(int v, const NameList& names);
  void set(quint32 bits, const NameList& names);
  void string(const QString& s);
  void binary(QByteArrayView bytes);
  void rawInt32(qint32 v);
  void raw(QByteArrayView bytes) { m_out.append(bytes.data(), bytes.size()); }
  QByteArray& buffer() { return m_out; }

private:
  QByteArray& m_out;
};

class PropertyReader {
public:
  explicit PropertyReader(QByteArrayView data) : m_data(data) {}
  bool ok() const { return !m_failed; }
  bool fail(const QString& why);
  QString error() const { return m_error; }
  qsizetype position() const { return m_pos; }
  qsizetype remaining() const { return m_data.size() - m_pos; }
  bool atEnd() const { return m_pos >= m_data.size(); }

  bool expectBytes(QByteArrayView bytes); // e.g. "TPF0"
  bool peekTag(ValueTag* t);
  bool readTag(ValueTag* t);
  bool readByte(quint8* b);
  bool readShortString(QByteArray* s);
  bool readRawInt32(qint32* v);
  bool readRaw(qsizetype n, QByteArrayView* out);

  // Typed values: the tag must fit the type, else the read fails.
  bool readInteger(qint64* v);
  bool readIntegerWithNames(qint64* v, NameTable table);
  bool readBoolean(bool* v);
  bool readEnumeration(int* v, const NameList& names);
  bool readSet(quint32* bits, const NameList& names);
  bool readString(QString* s);
  bool readBinary(QByteArrayView* bytes);
  bool skipValue() { return skipValue(0); }

private:
  bool skipValue(int depth);
  bool need(qsizetype n);
  QByteArrayView m_data;
  qsizetype m_pos = 0;
  bool m_failed = false;
  QString m_error;
};

} // namespace qv::rvf
