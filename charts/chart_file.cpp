// ".tee" chart files: JSON writing, and checked reading of files that may be damaged, foreign or hostile.
#include "charts/chart_file.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>

namespace qv::charts {

namespace {

// The value chartToJson writes under "format" and chartFromJson demands there; any other text, or
// a missing key, rejects the whole file before any field is read.
const QString kFormat = QStringLiteral("quorvale-chart");

// An invalid colour becomes an empty string, which Reader::color reads back as "no colour", so on
// loading the chart keeps its template colour there.
QString colorName(const QColor& c)
{
  return c.isValid() ? c.name(QColor::HexRgb) : QString();
}

// The "color" key is left out when the point has no colour of its own, so the point reads back
// with an invalid colour and takes the series or palette colour.
QJsonObject pointToJson(const ChartPoint& p)
{
  QJsonObject o;
  o.insert(QStringLiteral("label"), p.label);
  o.insert(QStringLiteral("x"), p.x);
  o.insert(QStringLiteral("y"), p.y);
  if (p.color.isValid())
    o.insert(QStringLiteral("color"), colorName(p.color));
  return o;
}

// The type is written by its table name from seriesTypeName, the same text seriesTypeFromName must
// find on reading; the series colour is left out the same way a point's is.
QJsonObject seriesToJson(const ChartSeries& s)
{
  QJsonObject o;
  o.insert(QStringLiteral("type"), seriesTypeName(s.type));
  o.insert(QStringLiteral("name"), s.name);
  if (s.color.isValid())
    o.insert(QStringLiteral("color"), colorName(s.color));
  o.insert(QStringLiteral("colorEachPoint"), s.colorEachPoint);
  o.insert(QStringLiteral("marksVisible"), s.marksVisible);
  QJsonArray points;
  for (const ChartPoint& p : s.points)
    points.append(pointToJson(p));
  o.insert(QStringLiteral("points"), points);
  return o;
}

// Reading: each helper sets *error on the first fault and returns a neutral value.
struct Reader {
  // Holds the first fault only; later faults are ignored, so the message names where reading first
  // went wrong. Empty means no fault so far.
  QString error;
  // Points counted over all series read so far, so the total cap holds across the whole file, not
  // just within one series.
  qsizetype totalPoints = 0;

  bool failed() const { return !error.isEmpty(); }
  void fail(const QString& what)
  {
    if (error.isEmpty())
      error = what;
  }

  // A missing key gives an empty string unless `required`; a required missing key, or any
  // non-string, fails as "must be a text". An over-long text is still returned, but it marks the
  // read as failed, so it never reaches a chart.
  QString text(const QJsonObject& o, const QString& key, const QString& where, bool required = false)
  {
    const QJsonValue v = o.value(key);
    if (v.isUndefined() && !required)
      return {};
    if (!v.isString()) {
      fail(QStringLiteral("%1: \"%2\" must be a text").arg(where, key));
      return {};
    }
    const QString s = v.toString();
    if (s.size() > kMaxTextLength)
      fail(QStringLiteral("%1: \"%2\" is longer than %3 characters").arg(where, key).arg(kMaxTextLength));
    return s;
  }

  // A missing key gives `fallback`; a non-boolean records a fault and also yields `fallback`
  // through toBool.
  bool flag(const QJsonObject& o, const QString& key, bool fallback, const QString& where)
  {
    const QJsonValue v = o.value(key);
    if (v.isUndefined())
      return fallback;
    if (!v.isBool())
      fail(QStringLiteral("%1: \"%2\" must be true or false").arg(where, key));
    return v.toBool(fallback);
  }

  // A missing key reads as 0. NaN, infinities, non-numbers and magnitudes above 1e15 fail and give
  // 0; for example, 2e15 fails and -1e15 passes.
  double number(const QJsonObject& o, const QString& key, const QString& where)
  {
    const QJsonValue v = o.value(key);
    if (v.isUndefined())
      return 0;
    if (!v.isDouble() || !std::isfinite(v.toDouble()) || std::fabs(v.toDouble()) > 1e15) {
      fail(QStringLiteral("%1: \"%2\" must be a number between -1e15 and 1e15").arg(where, key));
      return 0;
    }
    return v.toDouble();
  }

  QColor color(const QJsonObject& o, const QString& key, const QString& where)
  {
    // Goes through text(), so a non-string or over-long value fails there first; an empty or
    // missing name means no colour.
    const QString name = text(o, key, where);
    if (name.isEmpty())
      return {};
    // Only #rrggbb: QColor would also accept named colours and other spellings we never write.
    static const QRegularExpression hex(QStringLiteral("^#[0-9a-fA-F]{6}$"));
    // Exactly six hex digits after '#': "#1a2b3c" passes, while "red", "#abc" and "#1a2b3c4d"
    // fail.
    if (!hex.match(name).hasMatch()) {
      fail(QStringLiteral("%1: \"%2\" is not a colour of the form #rrggbb").arg(where, key));
      return {};
    }
    return QColor(name);
  }

  // Missing fields fall back to an empty label, 0 and no colour; `where` names the point in any
  // message, for example "series 2, point 5".
  ChartPoint point(const QJsonValue& v, const QString& where)
  {
    if (!v.isObject()) {
      fail(QStringLiteral("%1 is not an object").arg(where));
      return {};
    }
    const QJsonObject o = v.toObject();
    ChartPoint p;
    p.label = text(o, QStringLiteral("label"), where);
    p.x = number(o, QStringLiteral("x"), where);
    p.y = number(o, QStringLiteral("y"), where);
    p.color = color(o, QStringLiteral("color"), where);
    return p;
  }

  // The type is required and is checked first: without a known type, nothing else of the series is
  // read. Missing flags take the model's defaults (colorEachPoint false, marksVisible true).
  ChartSeries series(const QJsonValue& v, const QString& where)
  {
    ChartSeries s;
    if (!v.isObject()) {
      fail(QStringLiteral("%1 is not an object").arg(where));
      return s;
    }
    const QJsonObject o = v.toObject();
    const std::optional<SeriesType> type = seriesTypeFromName(text(o, QStringLiteral("type"), where, true));
    if (!type) {
      fail(QStringLiteral("%1: unknown series type").arg(where));
      return s;
    }
    s.type = *type;
    s.name = text(o, QStringLiteral("name"), where);
    s.color = color(o, QStringLiteral("color"), where);
    s.colorEachPoint = flag(o, QStringLiteral("colorEachPoint"), false, where);
    s.marksVisible = flag(o, QStringLiteral("marksVisible"), true, where);
    const QJsonValue points = o.value(QStringLiteral("points"));
    if (points.isUndefined())
      return s;
    if (!points.isArray()) {
      fail(QStringLiteral("%1: \"points\" must be a list").arg(where));
      return s;
    }
    const QJsonArray list = points.toArray();
    // Added before the cap check so the total includes this series: two series of 100000 points
    // pass, and a third series of even one point fails.
    totalPoints += list.size();
    if (list.size() > kMaxPointsPerSeries || totalPoints > kMaxPointsTotal) {
      fail(QStringLiteral("%1: too many points (at most %2 a series, %3 in all)")
               .arg(where)
               .arg(kMaxPointsPerSeries)
               .arg(kMaxPointsTotal));
      return s;
    }
    s.points.reserve(list.size());
    // Stops at the first bad point; the points before it are kept here, but the read fails as a
    // whole anyway.
    for (qsizetype i = 0; i < list.size() && !failed(); ++i)
      s.points.append(point(list.at(i), QStringLiteral("%1, point %2").arg(where).arg(i + 1)));
    return s;
  }
};

} // namespace

// Both colours are always written, as empty strings when invalid; the output is indented JSON.
QByteArray chartToJson(const Chart& chart)
{
  QJsonObject root;
  root.insert(QStringLiteral("format"), kFormat);
  root.insert(QStringLiteral("version"), kChartFileVersion);
  root.insert(QStringLiteral("title"), chart.title);
  root.insert(QStringLiteral("titleColor"), colorName(chart.titleColor));
  root.insert(QStringLiteral("background"), colorName(chart.background));
  QJsonObject legend;
  legend.insert(QStringLiteral("visible"), chart.legend.visible);
  legend.insert(QStringLiteral("title"), chart.legend.title);
  root.insert(QStringLiteral("legend"), legend);
  QJsonArray series;
  for (const ChartSeries& s : chart.series)
    series.append(seriesToJson(s));
  root.insert(QStringLiteral("series"), series);
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

ChartReadResult chartFromJson(QByteArrayView data)
{
  ChartReadResult result;
  // Checked before parsing, so an oversize buffer is never parsed.
  if (data.size() > kMaxChartFileBytes) {
    result.error = QStringLiteral("the chart file is larger than %1 bytes").arg(kMaxChartFileBytes);
    return result;
  }
  QJsonParseError parseError;
  const QJsonDocument doc = QJsonDocument::fromJson(data.toByteArray(), &parseError);
  // Valid JSON whose top level is an array or a scalar also lands here with NoError, hence the
  // plain message.
  if (doc.isNull() || !doc.isObject()) {
    result.error = parseError.error != QJsonParseError::NoError
                       ? QStringLiteral("not a chart file (damaged at byte %1: %2)")
                             .arg(parseError.offset)
                             .arg(parseError.errorString())
                       : QStringLiteral("not a chart file");
    return result;
  }
  const QJsonObject root = doc.object();
  // toString() of a missing or non-string value is empty, so such files also fail here.
  if (root.value(QStringLiteral("format")).toString() != kFormat) {
    result.error = QStringLiteral("not a chart file of this program (no \"format\": \"quorvale-chart\")");
    return result;
  }
  const QJsonValue version = root.value(QStringLiteral("version"));
  // The version must be a whole number of at least 1: 1.5, 0, "1" and a missing key all fail here;
  // 2 passes here and then fails below as newer than kChartFileVersion.
  if (!version.isDouble() || version.toDouble() != std::floor(version.toDouble()) || version.toDouble() < 1) {
    result.error = QStringLiteral("the chart file has no valid version");
    return result;
  }
  if (version.toDouble() > kChartFileVersion) {
    result.error = QStringLiteral("the chart file is of version %1, newer than this program reads (%2)")
                       .arg(version.toDouble())
                       .arg(kChartFileVersion);
    return result;
  }
  Reader r;
  // Reading starts from the template, so a key that is left out keeps its designed value (no
  // "background" gives white). The title is the exception: when missing, it is read as empty.
  Chart chart = templateChart();
  const QString top = QStringLiteral("chart");
  chart.title = r.text(root, QStringLiteral("title"), top);
  if (const QColor c = r.color(root, QStringLiteral("titleColor"), top); c.isValid())
    chart.titleColor = c;
  if (const QColor c = r.color(root, QStringLiteral("background"), top); c.isValid())
    chart.background = c;
  const QJsonValue legend = root.value(QStringLiteral("legend"));
  // A missing legend keeps the template's; in a present legend, a missing "visible" defaults to
  // true and a missing "title" becomes empty.
  if (legend.isObject()) {
    chart.legend.visible = r.flag(legend.toObject(), QStringLiteral("visible"), true, QStringLiteral("legend"));
    chart.legend.title = r.text(legend.toObject(), QStringLiteral("title"), QStringLiteral("legend"));
  } else if (!legend.isUndefined()) {
    r.fail(QStringLiteral("\"legend\" must be an object"));
  }
  const QJsonValue series = root.value(QStringLiteral("series"));
  if (series.isArray()) {
    const QJsonArray list = series.toArray();
    // Too many series records the fault before any is read, so the loop below does not run at all.
    if (list.size() > kMaxSeries)
      r.fail(QStringLiteral("too many series (at most %1)").arg(kMaxSeries));
    for (qsizetype i = 0; i < list.size() && !r.failed(); ++i)
      chart.series.append(r.series(list.at(i), QStringLiteral("series %1").arg(i + 1)));
  } else if (!series.isUndefined()) {
    r.fail(QStringLiteral("\"series\" must be a list"));
  }
  // Any fault throws away the chart being built; the caller gets only the message, with a prefix
  // added here.
  if (r.failed()) {
    result.error = QStringLiteral("damaged chart file: ") + r.error;
    return result;
  }
  result.ok = true;
  result.chart = std::move(chart);
  return result;
}

ChartReadResult loadChartFile(const QString& path)
{
  ChartReadResult result;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    result.error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
    return result;
  }
  // size() is checked first, so an oversize regular file is refused without being read.
  if (file.size() > kMaxChartFileBytes) {
    result.error = QStringLiteral("%1: the chart file is larger than %2 bytes").arg(path).arg(kMaxChartFileBytes);
    return result;
  }
  // read() caps what a growing or special file can give us.
  const QByteArray data = file.read(kMaxChartFileBytes + 1);
  result = chartFromJson(data);
  // Messages from chartFromJson get the path in front, matching the open and size errors above.
  if (!result.ok)
    result.error = QStringLiteral("%1: %2").arg(path, result.error);
  return result;
}

bool saveChartFile(const Chart& chart, const QString& path, QString* error)
{
  // QSaveFile writes to a temporary file and renames it only in commit(), so a failed open, a
  // short write or a failed commit leaves the old file as it was.
  QSaveFile file(path);
  const QByteArray data = chartToJson(chart);
  // The three steps short-circuit: a failed open skips writing, and a short write skips the
  // commit.
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
    if (error)
      *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    // Drops the temporary file; the message was built from errorString() just before, so it
    // reports the failure itself.
    file.cancelWriting();
    return false;
  }
  return true;
}

// For example, "/data/sales.dat" gives "/data/sales.tee" and "a.b.c" gives "a.b.tee"; ".profile"
// has its dot at 0, so it gives ".profile.tee"; a name with no dot just gains ".tee".
QString teeFileName(const QString& path)
{
  const QFileInfo info(path);
  const QString name = info.fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  const QString base = dot > 0 ? name.left(dot) : name;
  // The folder is cut from the given text, not rebuilt, so its separators and relative form stay
  // as the caller wrote them.
  const QString folder = path.left(path.size() - name.size());
  return folder + base + QStringLiteral(".tee");
}

} // namespace qv::charts
