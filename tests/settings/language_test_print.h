// Lets GoogleTest print QString values readably in failure messages of the language tests.
#pragma once

#include <QString>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
  *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE
