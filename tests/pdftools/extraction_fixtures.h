// What the extraction tests share: PDFs with pictures and text made by our writer, the page's picture links,
// and a program that runs until it is stopped (only where a test must catch a tool midway). Tests only.
#pragma once

#include "platform/pdfwriter/pdf_paint_device.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>

namespace qv::test {

// One page per text, each with its text and `pictures` opaque pictures of distinct colours.
inline QString makePicturePdf(const QString& path, const QStringList& pageTexts, int pictures)
{
  pdfwriter::PdfPaintDevice device(pdfwriter::PdfWriterOptions(), QSizeF(595, 842), 72);
  {
    QPainter painter(&device);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(18);
    painter.setFont(font);
    for (int page = 0; page < pageTexts.size(); ++page) {
      if (page > 0)
        device.newPage();
      painter.drawText(QPointF(60, 100), pageTexts.at(page));
      for (int i = 0; i < pictures; ++i) {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv((page * 7 + i * 53) % 360, 200, 220));
        painter.drawImage(QRectF(60 + i * 90, 200, 80, 60), picture);
      }
    }
  }
  return device.save(path) ? path : QString();
}

// The src of every <img> of a page.
inline QStringList imageSources(const QString& htmlPath)
{
  QFile file(htmlPath);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  static const QRegularExpression src(QStringLiteral("<img[^>]*src=\"([^\"]*)\""));
  QStringList out;
  for (auto it = src.globalMatch(QString::fromUtf8(file.readAll())); it.hasNext();)
    out << it.next().captured(1);
  return out;
}

// A program that sleeps until it is stopped, whatever arguments it is given.
inline QString makeEndlessTool(const QString& path)
{
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\nexec sleep 300\n") < 0)
    return {};
  file.close();
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return path;
}

} // namespace qv::test
