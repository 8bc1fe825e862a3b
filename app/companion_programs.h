// Finding the four companion programs beside the program file. QtCore only.
#pragma once

#include <QString>

namespace qv::app {

// The full path of "<folder>/<baseName>" or "<folder>/<baseName>.exe" when such a file exists, else empty.
QString findCompanion(const QString& folder, const QString& baseName);

} // namespace qv::app
