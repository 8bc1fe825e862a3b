// Pictures for the gallery tests and the line-by-line comparison of a written page with an expected file.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>

#include "support/test_files.h"

#include <gtest/gtest.h>

namespace qv::test {

// A `width` × `height` picture of one colour; the format follows the extension (PNG bytes for .gif, which Qt
// cannot write, still decode).
inline bool makePicture(const QString& path, int width, int height, QColor color = Qt::red)
{
  QDir().mkpath(QFileInfo(path).path());
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(color);
  const QString suffix = QFileInfo(path).suffix().toLower();
  const char* format = suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") ? "JPEG" : "PNG";
  return image.save(path, format);
}

inline QByteArray fileBytes(const QString& path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every line of `written` ends in CR LF and equals the line of `expectedFile` (LF endings) at the same place.
inline void expectSameLines(const QString& written, const QString& expectedFile)
{
  const QByteArray actual = fileBytes(written);
  ASSERT_FALSE(actual.isEmpty()) << written.toStdString();
  ASSERT_TRUE(actual.endsWith("\r\n")) << written.toStdString();
  EXPECT_EQ(actual.count('\n'), actual.count("\r\n")) << "a line without CR LF in " << written.toStdString();
  QList<QByteArray> lines = actual.split('\n');
  lines.removeLast();
  QList<QByteArray> expected = fileBytes(expectedFile).split('\n');
  expected.removeLast();
  for (qsizetype i = 0; i < qMax(lines.size(), expected.size()); ++i) {
    const QByteArray got = lines.value(i).chopped(lines.value(i).isEmpty() ? 0 : 1);
    EXPECT_EQ(got.toStdString(), expected.value(i).toStdString()) << "line " << i + 1 << " of " << written.toStdString();
  }
}

inline QString galleryData(const char* name)
{
  return qEnvironmentVariable("QV_TEST_DATA") + QStringLiteral("/gallery/") + QLatin1String(name);
}

} // namespace qv::test
