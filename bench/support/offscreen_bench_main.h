// The body of a benchmark program that needs Qt's GUI classes but no window system: offscreen unless the
// caller chose a platform, then Google Benchmark with the command line.
#pragma once

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace qv::bench {

inline int runOffscreenBenchmarks(int argc, char** argv)
{
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

} // namespace qv::bench
