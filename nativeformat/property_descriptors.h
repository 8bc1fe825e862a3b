// Declared properties of a streamed class as a table: name (with sub-object path), type, default, accessors.
// One table drives both writing (the default rule) and reading (lookup by name). Internal to nativeformat.
#pragma once

#include "nativeformat/property_stream.h"

#include <span>

namespace qv::rvf {

enum class PropType { Int, Color, Charset, Cursor, Bool, Enum, Set, String };

template <class T>
struct PropDesc {
  const char* name;
  PropType type;
  const NameList* names = nullptr; // Enum, Set
  qint64 def = 0;                  // ordinal default
  bool always = false;             // no declared default: always written
  qint64 (*get)(const T&) = nullptr;
  void (*set)(T&, qint64) = nullptr;
  QString (*getText)(const T&) = nullptr;
  void (*setText)(T&, const QString&) = nullptr;
  const char* textDefault = ""; // strings are written when they differ from it
};

#define QV_ORD(T, NAME, TYPE, NAMES, FIELD, DEF)                                                              \
  qv::rvf::PropDesc<T>                                                                                        \
  {                                                                                                           \
    NAME, TYPE, NAMES, qint64(DEF), false, [](const T& o) { return qint64(o.FIELD); },                        \
        [](T& o, qint64 v) { o.FIELD = static_cast<std::remove_reference_t<decltype(o.FIELD)>>(v); }          \
  }
#define QV_STR(T, NAME, FIELD, DEF)                                                                           \
  qv::rvf::PropDesc<T>                                                                                        \
  {                                                                                                           \
    NAME, qv::rvf::PropType::String, nullptr, 0, false, nullptr, nullptr,                                     \
        [](const T& o) { return QString(o.FIELD); }, [](T& o, const QString& v) { o.FIELD = v; }, DEF         \
  }

inline NameTable nameTableOf(PropType t)
{
  switch (t) {
  case PropType::Color: return NameTable::Color;
  case PropType::Charset: return NameTable::Charset;
  case PropType::Cursor: return NameTable::Cursor;
  default: return NameTable::None;
  }
}

// Writes every declared property that differs from its default, names prefixed with `prefix`.
template <class T>
void writeDeclared(PropertyWriter& w, const T& obj, std::span<const PropDesc<T>> props, QByteArrayView prefix)
{
  for (const PropDesc<T>& p : props) {
    if (p.type == PropType::String) {
      const QString v = p.getText(obj);
      if (v == QLatin1String(p.textDefault))
        continue;
      w.propertyName(prefix.toByteArray() + p.name);
      w.string(v);
      continue;
    }
    const qint64 v = p.get(obj);
    if (!p.always && v == p.def)
      continue;
    w.propertyName(prefix.toByteArray() + p.name);
    switch (p.type) {
    case PropType::Int:
    case PropType::Color:
    case PropType::Charset:
    case PropType::Cursor: w.integerWithNames(v, nameTableOf(p.type)); break;
    case PropType::Bool: w.boolean(v != 0); break;
    case PropType::Enum: w.enumeration(int(v), *p.names); break;
    case PropType::Set: w.set(quint32(v), *p.names); break;
    case PropType::String: break;
    }
  }
}

// Reads the value of a declared property named `name`; returns false with *known = false when none is.
template <class T>
bool readDeclared(PropertyReader& r, T& obj, std::span<const PropDesc<T>> props, QByteArrayView name, bool* known)
{
  for (const PropDesc<T>& p : props) {
    if (name != QByteArrayView(p.name))
      continue;
    *known = true;
    if (p.type == PropType::String) {
      QString v;
      if (!r.readString(&v))
        return false;
      p.setText(obj, v);
      return true;
    }
    qint64 v = 0;
    bool b = false;
    int e = 0;
    quint32 bits = 0;
    switch (p.type) {
    case PropType::Int:
    case PropType::Color:
    case PropType::Charset:
    case PropType::Cursor:
      if (!r.readIntegerWithNames(&v, nameTableOf(p.type)))
        return false;
      break;
    case PropType::Bool:
      if (!r.readBoolean(&b))
        return false;
      v = b;
      break;
    case PropType::Enum:
      if (!r.readEnumeration(&e, *p.names))
        return false;
      v = e;
      break;
    case PropType::Set:
      if (!r.readSet(&bits, *p.names))
        return false;
      v = bits;
      break;
    case PropType::String: break;
    }
    p.set(obj, v);
    return true;
  }
  *known = false;
  return false;
}

} // namespace qv::rvf
