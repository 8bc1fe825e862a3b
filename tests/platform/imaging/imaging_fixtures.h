// Small pictures made by GraphicsMagick's own program, and what the independent tools (identify, tiffinfo,
// pdfimages, pdfinfo) say about the files the library writes. Tests only.
#pragma once

#include "platform/report/pdf_words.h"
#include "support/test_files.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qv::test {

inline QByteArray fileBytes(const QString& path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// `gm convert ARGS…`; true when it succeeded.
inline bool gmConvert(const QStringList& args)
{
  const ToolRun run = runProgram(QStringLiteral("gm"), QStringList{QStringLiteral("convert")} + args);
  return run.exitCode == 0;
}

// A `width` × `height` gradient picture written by gm, the format by the extension (or a "FMT:" prefix).
inline bool gmPicture(const QString& path, int width, int height, const QStringList& extra = {})
{
  return gmConvert(QStringList{QStringLiteral("-size"), QStringLiteral("%1x%2").arg(width).arg(height),
                               QStringLiteral("gradient:red-blue")} +
                   extra + QStringList{path});
}

// ImageMagick's identify -format on the file's first picture.
inline QString identify(const QString& path, const QString& format)
{
  return runTool(QStringLiteral("identify"), {QStringLiteral("-format"), format, path + QStringLiteral("[0]")})
      .trimmed();
}

// tiffinfo's "Compression Scheme:" line of the first directory.
inline QString tiffCompression(const QString& path)
{
  const QRegularExpression re(QStringLiteral("Compression Scheme: ([^\\n]+)"));
  return re.match(runTool(QStringLiteral("tiffinfo"), {path})).captured(1).trimmed();
}

inline QString tiffField(const QString& path, const QString& field)
{
  const QRegularExpression re(QRegularExpression::escape(field) + QStringLiteral(": ([^\\n]+)"));
  return re.match(runTool(QStringLiteral("tiffinfo"), {path})).captured(1).trimmed();
}

struct PdfImageRow {
  int page = 0;
  int width = 0;
  int height = 0;
  QString color;
  int bpc = 0;
  QString encoding;
};

// pdfimages -list, one row per picture.
inline QList<PdfImageRow> pdfImages(const QString& pdf)
{
  QList<PdfImageRow> rows;
  const QStringList lines = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'));
  for (const QString& line : lines.mid(2)) {
    const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (f.size() < 9)
      continue;
    rows.append({f[0].toInt(), f[3].toInt(), f[4].toInt(), f[5], f[7].toInt(), f[8]});
  }
  return rows;
}

} // namespace qv::test
