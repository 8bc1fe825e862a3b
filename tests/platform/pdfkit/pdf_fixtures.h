// PDF files made for tests (by our PDF writer, and by qpdf: encrypted, with a form field and an outline) and
// read back with independent tools only: pdfinfo, pdftotext, qpdf. Tests only.
#pragma once

#include "platform/pdfwriter/pdf_paint_device.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QStringList>

namespace qv::test {

struct ToolOutput {
  int exitCode = -1;
  QString out;
  QString err;
};

inline ToolOutput runTool(const QString& program, const QStringList& arguments)
{
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished(120000);
  return ToolOutput{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                    QString::fromUtf8(process.readAllStandardOutput()),
                    QString::fromUtf8(process.readAllStandardError())};
}

// A PDF of one page per text, each showing its text in large letters; its path, or empty on failure.
inline QString makeTextPdf(const QString& path, const QStringList& pageTexts, const QSizeF& points = {595, 842})
{
  pdfwriter::PdfPaintDevice device(pdfwriter::PdfWriterOptions(), points, 72);
  {
    QPainter painter(&device);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    painter.setFont(font);
    for (int i = 0; i < pageTexts.size(); ++i) {
      if (i > 0)
        device.newPage();
      painter.drawText(QPointF(60, 100), pageTexts.at(i));
    }
  }
  return device.save(path) ? path : QString();
}

// "name-1", "name-2", …: the page texts of a document called `name`.
inline QStringList pageLabels(const QString& name, int count)
{
  QStringList labels;
  for (int i = 1; i <= count; ++i)
    labels << name + QLatin1Char('-') + QString::number(i);
  return labels;
}

// `source` encrypted by qpdf with the user password `user`: "rc4-40", "rc4-128", "aes-128" or "aes-256".
inline QString encryptPdf(const QString& source, const QString& target, const QString& user, const QString& cipher)
{
  // qpdf writes RC4 only when told that weak crypto is meant.
  QStringList args{QStringLiteral("--allow-weak-crypto"), QStringLiteral("--encrypt"), user, QStringLiteral("owner-") + user};
  if (cipher == QLatin1String("rc4-40"))
    args << QStringLiteral("40");
  else if (cipher == QLatin1String("rc4-128"))
    args << QStringLiteral("128") << QStringLiteral("--use-aes=n");
  else if (cipher == QLatin1String("aes-128"))
    args << QStringLiteral("128") << QStringLiteral("--use-aes=y");
  else
    args << QStringLiteral("256");
  args << QStringLiteral("--") << source << target;
  const ToolOutput run = runTool(QStringLiteral("qpdf"), args);
  return run.exitCode == 0 ? target : QString();
}

// A one-page PDF with a text field "name" (value "Ada") and an outline entry "Chapter", written by hand and
// made whole by qpdf (it rebuilds the cross-reference table).
inline QString makeFormPdf(const QString& path, const QString& pageText)
{
  const QByteArray content = "BT /F1 24 Tf 72 700 Td (" + pageText.toLatin1() + ") Tj ET";
  const QByteArray raw =
      "%PDF-1.4\n"
      "1 0 obj << /Type /Catalog /Pages 2 0 R /Outlines 6 0 R /AcroForm << /Fields [5 0 R] >> >> endobj\n"
      "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
      "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Annots [5 0 R] /Resources "
      "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >> endobj\n"
      "4 0 obj << /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream endobj\n"
      "5 0 obj << /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Ada) /Rect [72 600 300 630] /P 3 0 R >> "
      "endobj\n"
      "6 0 obj << /Type /Outlines /First 7 0 R /Last 7 0 R /Count 1 >> endobj\n"
      "7 0 obj << /Title (Chapter) /Parent 6 0 R /Dest [3 0 R /Fit] >> endobj\n"
      "trailer << /Root 1 0 R /Size 8 >>\n%%EOF\n";
  const QString rawPath = path + QStringLiteral(".raw");
  QFile f(rawPath);
  if (!f.open(QIODevice::WriteOnly) || f.write(raw) != raw.size())
    return {};
  f.close();
  const ToolOutput run = runTool(QStringLiteral("qpdf"), {rawPath, path});
  QFile::remove(rawPath);
  return (run.exitCode == 0 || run.exitCode == 3) && QFile::exists(path) ? path : QString();
}

// pdfinfo's "Key: value" lines.
inline QMap<QString, QString> pdfInfo(const QString& pdf, const QString& password = {})
{
  QStringList args;
  if (!password.isEmpty())
    args << QStringLiteral("-upw") << password;
  args << pdf;
  QMap<QString, QString> fields;
  for (const QString& line : runTool(QStringLiteral("pdfinfo"), args).out.split(QLatin1Char('\n'))) {
    const int colon = line.indexOf(QLatin1Char(':'));
    if (colon > 0)
      fields.insert(line.left(colon), line.mid(colon + 1).trimmed());
  }
  return fields;
}

inline int pdfPages(const QString& pdf)
{
  const QMap<QString, QString> info = pdfInfo(pdf);
  return info.contains(QStringLiteral("Pages")) ? info.value(QStringLiteral("Pages")).toInt() : -1;
}

// pdftotext of page `page` (1-based), blanks simplified.
inline QString pdfPageText(const QString& pdf, int page)
{
  const QString n = QString::number(page);
  return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf,
                                               QStringLiteral("-")})
      .out.simplified();
}

// The text of every page, in order.
inline QStringList pdfPageTexts(const QString& pdf)
{
  QStringList texts;
  for (int p = 1, n = pdfPages(pdf); p <= n; ++p)
    texts << pdfPageText(pdf, p);
  return texts;
}

// qpdf's JSON view under one key ("acroform", "outlines", "encrypt", …).
inline QJsonValue qpdfJson(const QString& pdf, const QString& key)
{
  const ToolOutput run = runTool(QStringLiteral("qpdf"), {QStringLiteral("--json=2"), QStringLiteral("--json-key=") + key, pdf});
  return QJsonDocument::fromJson(run.out.toUtf8()).object().value(key);
}

} // namespace qv::test
