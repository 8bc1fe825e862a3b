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

// Writes the page (UTF-8) and its pictures beside it, each through a temporary file renamed over the target.
bool saveHtmlFile(const doc::Document& d, const QString& path, QString* error = nullptr);

} // namespace qv::editor
