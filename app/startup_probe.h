// Measures the time from launch to an editable main window and ends the run there (benchmarks only,
// switched on by QV_STARTUP_PROBE). QtWidgets only.
#pragma once

class QWidget;

namespace qv::app {

// Marks the process start; call first thing in main.
void markProcessStart();
// When QV_STARTUP_PROBE is set: after the editor's first paint with focus, prints
// "startup_ms <n>" and quits the application. Does nothing otherwise.
void armStartupProbe(QWidget* editor);

} // namespace qv::app
