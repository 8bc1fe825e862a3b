// The record of start-up steps in the order they ran, read by tests and the start-up probe. QtCore only.
#pragma once

#include <QStringList>

namespace qv::app {

void logStartup(const QString& step);
QStringList startupLog();
void clearStartupLog();

} // namespace qv::app
