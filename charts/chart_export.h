// Chart pictures: BMP, JPEG and PNG through QImage (24-bit on white), WMF and EMF as vector records of our own
// (emf_paint_engine.h; WMF through the document library's EMF → WMF player). Every file is written beside its
// target and renamed over it. Needs a QApplication (Qt Charts).
#pragma once

#include "charts/chart_model.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

QT_BEGIN_NAMESPACE
class QChart;
QT_END_NAMESPACE

namespace qv::charts {

enum class PictureKind { Bmp, Wmf, Emf, Jpeg, Png };

// By the name's extension, case-insensitively: .bmp, .wmf, .emf, .jpg/.jpeg, .png.
std::optional<PictureKind> pictureKindForPath(const QString& path);

// What `chart` shows, drawn at `size` pixels (24-bit, white behind the chart).
QImage chartImage(QChart* chart, QSize size);
QByteArray chartEmf(QChart* chart, QSize size);
// A placeable WMF; empty with *error set when the EMF could not be played into one.
QByteArray chartWmf(QChart* chart, QSize size, QString* error);

// Writes the picture atomically; false with *error ("cannot write …") on failure, the old file kept.
bool exportChartPicture(QChart* chart, QSize size, const QString& path, PictureKind kind, QString* error);

} // namespace qv::charts
