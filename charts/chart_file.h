// ".tee" chart files: a versioned JSON document of ours ({"format":"quorvale-chart","version":1,...}).
// Reading treats the bytes as hostile: every field is checked, sizes are capped, and a failure leaves the
// caller's chart alone (the result carries the reason). Writing is atomic. QtCore/QtGui only.
#pragma once

#include "charts/chart_model.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace qv::charts {

inline constexpr int kChartFileVersion = 1;
inline constexpr qint64 kMaxChartFileBytes = 16 * 1024 * 1024;
inline constexpr qsizetype kMaxSeries = 256;
inline constexpr qsizetype kMaxPointsPerSeries = 100000;
inline constexpr qsizetype kMaxPointsTotal = 200000;
inline constexpr qsizetype kMaxTextLength = 1024;

struct ChartReadResult {
  bool ok = false;
  Chart chart;
  QString error;
};

QByteArray chartToJson(const Chart& chart);
ChartReadResult chartFromJson(QByteArrayView data);

ChartReadResult loadChartFile(const QString& path);
// Writes to a temporary file beside `path` and renames it; on failure the old file stays and *error says why.
bool saveChartFile(const Chart& chart, const QString& path, QString* error);

// The name a chart is saved under: the extension (if any) replaced by ".tee" (sales.dat → sales.tee).
QString teeFileName(const QString& path);

} // namespace qv::charts
