// quorvale-cli chart: a ".tee" chart drawn into a picture (JPEG, PNG, BMP, WMF or EMF), and a new chart file
// of the designed look. Qt Charts draws through Qt Widgets, so main() makes a QApplication for this command.
#include "charts/chart_export.h"
#include "charts/chart_file.h"
#include "charts/chart_render.h"
#include "cli/cli_command.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// The largest side --size accepts, in pixels.
constexpr int kMaxSide = 8192;

QString kindName(qv::charts::PictureKind kind)
{
  switch (kind) {
  case qv::charts::PictureKind::Bmp: return QStringLiteral("bmp");
  case qv::charts::PictureKind::Wmf: return QStringLiteral("wmf");
  case qv::charts::PictureKind::Emf: return QStringLiteral("emf");
  case qv::charts::PictureKind::Jpeg: return QStringLiteral("jpeg");
  case qv::charts::PictureKind::Png: return QStringLiteral("png");
  }
  // Reached only by a value outside the enum's listed kinds.
  return {};
}

int render(const QStringList& args, const qv::cli::Context&)
{
  QStringList files;
  // The default matches the 448x268 named in the registered summary.
  QSize size(448, 268);
  for (qsizetype i = 0; i < args.size(); ++i) {
    // "--size" given as the last argument has no value, so it falls through to the next branch and
    // is reported as an unknown option.
    if (args[i] == QLatin1String("--size") && i + 1 < args.size()) {
      // At most five digits per side keeps toInt from overflowing; the checks then refuse 0 and
      // anything above kMaxSide, so "0x100" and "9000x100" both exit with ExitUsage.
      static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
      const QRegularExpressionMatch m = pattern.match(args[++i]);
      if (!m.hasMatch() || m.captured(1).toInt() < 1 || m.captured(2).toInt() < 1
          || m.captured(1).toInt() > kMaxSide || m.captured(2).toInt() > kMaxSide)
        return qv::cli::fail(QStringLiteral("--size wants WxH, each side 1 to %1 pixels").arg(kMaxSide),
                             qv::cli::ExitUsage);
      size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
    } else if (args[i].startsWith(QLatin1String("--"))) {
      return qv::cli::fail(QStringLiteral("unknown option %1").arg(args[i]), qv::cli::ExitUsage);
    } else {
      // Plain arguments are collected in order: the chart file, then the picture.
      files << args[i];
    }
  }
  if (files.size() != 2)
    return qv::cli::fail(QStringLiteral("usage: chart render CHART.tee OUT.{jpg,png,bmp,wmf,emf} [--size WxH]"),
                         qv::cli::ExitUsage);
  // The picture's kind comes from its extension before the chart is read, so a wrong extension is
  // a usage error without touching the input.
  const std::optional<qv::charts::PictureKind> kind = qv::charts::pictureKindForPath(files[1]);
  if (!kind)
    return qv::cli::fail(QStringLiteral("%1: the picture's extension must be .jpg, .png, .bmp, .wmf or .emf")
                             .arg(files[1]),
                         qv::cli::ExitUsage);
  // Refuses to write the picture over the chart file itself, with ExitFailure.
  if (const QString clash = qv::cli::outputOverwritesInput(files[1], {files[0]}); !clash.isEmpty())
    return qv::cli::fail(clash);
  const qv::charts::ChartReadResult read = qv::charts::loadChartFile(files[0]);
  if (!read.ok)
    return qv::cli::fail(read.error);
  // The same size is given to the offscreen chart and to the export.
  const qv::charts::OffscreenChart chart(read.chart, size);
  QString error;
  if (!qv::charts::exportChartPicture(chart.qchart(), size, files[1], *kind, &error))
    return qv::cli::fail(error);
  QJsonObject out;
  out.insert(QStringLiteral("output"), QFileInfo(files[1]).absoluteFilePath());
  out.insert(QStringLiteral("format"), kindName(*kind));
  out.insert(QStringLiteral("width"), size.width());
  out.insert(QStringLiteral("height"), size.height());
  // The series count is taken from the chart data read from the file.
  out.insert(QStringLiteral("series"), int(read.chart.series.size()));
  qv::cli::printJson(out);
  return qv::cli::ExitOk;
}

int makeNew(const QStringList& args, const qv::cli::Context&)
{
  // Exactly one argument is accepted, and it cannot be an option.
  if (args.size() != 1 || args.first().startsWith(QLatin1String("--")))
    return qv::cli::fail(QStringLiteral("usage: chart new OUT.tee"), qv::cli::ExitUsage);
  const QString path = qv::charts::teeFileName(args.first());
  QString error;
  if (!qv::charts::saveChartFile(qv::charts::sampleChart(), path, &error))
    return qv::cli::fail(error);
  QJsonObject out;
  out.insert(QStringLiteral("output"), QFileInfo(path).absoluteFilePath());
  out.insert(QStringLiteral("title"), qv::charts::sampleChart().title);
  qv::cli::printJson(out);
  return qv::cli::ExitOk;
}

const qv::cli::CommandRegistration renderRegistration({
    QStringLiteral("chart render"),
    QStringLiteral("chart render CHART.tee OUT.{jpg,png,bmp,wmf,emf} [--size WxH]"),
    QStringLiteral("draws a chart file into a picture, 448x268 pixels unless --size says otherwise (JSON)"),
    render,
});

// The registry sorts by name, so "chart new" is listed before "chart render".
const qv::cli::CommandRegistration newRegistration({
    QStringLiteral("chart new"),
    QStringLiteral("chart new OUT.tee"),
    QStringLiteral("writes a chart file of the Chart Designer's designed look with its sample bar series (JSON)"),
    makeNew,
});

} // namespace
