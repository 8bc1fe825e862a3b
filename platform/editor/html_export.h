// The document model as an HTML page with its pictures as separate files named with a prefix ("img1.png", …).
// QtGui only; the caller decides where the files go.
#pragma once

#include "platform/document/document.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace qv::editor {

struct HtmlFile {
  QString name; // relative to the page: "img1.png"
  QByteArray bytes;
};

struct HtmlPage {
  QString html;
  QList<HtmlFile> pictures;
};

HtmlPage exportHtml(const doc::Document& d, const QString& picturePrefix = QStringLiteral("img"));

// The prefix of a page's picture files: the page's own name ("report.html" → "report_img"), so that pages
// saved into one folder do not replace each other's pictures.
QString picturePrefixFor(const QString& pagePath);

// Writes the page (UTF-8) and its pictures beside it, named with picturePrefixFor(path), each through a
// temporary file renamed over the target.
bool saveHtmlFile(const doc::Document& d, const QString& path, QString* error = nullptr);

} // namespace qv::editor
