// HTML export through the bridge and QTextDocument::toHtml; pictures are renamed to prefixed files first.
#include "platform/editor/html_export.h"
#include "platform/editor/bridge_format.h"
#include "platform/editor/document_bridge.h"
#include "platform/document/file_write.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

namespace qv::editor {

using namespace qv::doc;

namespace {

// Web browsers show JPEG, GIF and PNG; every other picture becomes PNG when Qt can decode it.
HtmlFile pictureFile(const Picture& p, const QString& stem)
{
  // Pictures already in a browser format keep their bytes and only get a matching extension.
  if (p.className == QLatin1String("TJPEGImage"))
    return {stem + QStringLiteral(".jpg"), p.data};
  if (p.className == QLatin1String("TGIFImage"))
    return {stem + QStringLiteral(".gif"), p.data};
  if (p.className == QLatin1String("TPNGObject"))
    return {stem + QStringLiteral(".png"), p.data};
  const QImage image = QImage::fromData(p.data);
  // Pictures Qt cannot decode keep their original bytes: .emf for TMetafile, .bin for anything
  // else.
  if (image.isNull())
    return {stem + (p.className == QLatin1String("TMetafile") ? QStringLiteral(".emf") : QStringLiteral(".bin")),
            p.data};
  // Decodable pictures are encoded again as PNG into a memory buffer.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return {stem + QStringLiteral(".png"), png};
}

void renamePictures(QTextDocument& qt, const QString& prefix, QList<HtmlFile>& files)
{
  QTextCursor c(&qt);
  std::vector<std::pair<int, QTextImageFormat>> images;
  // Positions are collected first and rewritten afterwards, since setting formats while iterating
  // could split or merge the fragments being walked.
  for (QTextBlock b = qt.begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment fr = it.fragment();
      if (fr.charFormat().isImageFormat()) {
        // Each character of an image fragment is a separate picture, so a fragment of length 3
        // yields three entries.
        for (int i = 0; i < fr.length(); ++i)
          images.emplace_back(fr.position() + i, fr.charFormat().toImageFormat());
      }
    }
  }
  for (auto& [pos, format] : images) {
    const QVariant v = format.property(BridgeProperty::ItemShell);
    // Images without an Item in ItemShell are skipped and keep their current names.
    if (v.metaType() != QMetaType::fromType<Item>())
      continue;
    // Numbering counts only renamed pictures in document order; with prefix "report_img" the third
    // becomes e.g. "report_img3.png".
    const HtmlFile file = pictureFile(v.value<Item>().picture, prefix + QString::number(files.size() + 1));
    files.append(file);
    QTextImageFormat renamed = format;
    renamed.setName(file.name);
    // A one-character selection over the image replaces its format with the renamed copy.
    c.setPosition(pos);
    c.setPosition(pos + 1, QTextCursor::KeepAnchor);
    c.setCharFormat(renamed);
  }
}

bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
  QSaveFile file(path);
  // QSaveFile writes to a temporary file; the target changes only when commitSaveFile renames it
  // over.
  if (!file.open(QIODevice::WriteOnly)) {
    if (error)
      *error = QStringLiteral("cannot create %1: %2").arg(path, file.errorString());
    return false;
  }
  // A short write reports the error and cancelWriting discards the temporary file, leaving the
  // target as it was.
  if (file.write(bytes) != bytes.size()) {
    if (error)
      *error = writeFailure(path, file);
    file.cancelWriting();
    return false;
  }
  return commitSaveFile(file, path, error);
}

} // namespace

HtmlPage exportHtml(const Document& d, const QString& picturePrefix)
{
  QTextDocument qt;
  toQTextDocument(d, qt);
  HtmlPage page;
  // Renaming happens before toHtml so each img source names its exported file.
  renamePictures(qt, picturePrefix, page.pictures);
  // The page background is set on the root frame only when the model has a colour other than
  // clNone.
  if (d.background.color != clNone) {
    QTextFrameFormat ff = qt.rootFrame()->frameFormat();
    ff.setBackground(toQColor(d.background.color));
    qt.rootFrame()->setFrameFormat(ff);
  }
  page.html = qt.toHtml();
  return page;
}

QString picturePrefixFor(const QString& pagePath)
{
  // completeBaseName drops only the last suffix: "my report.v2.html" gives "my report.v2", then
  // "my_report.v2_img".
  QString stem = QFileInfo(pagePath).completeBaseName();
  // The name goes into src attributes as it is: keep to characters that need no escaping there.
  for (QChar& c : stem) {
    if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != QLatin1Char('-') && c != QLatin1Char('.'))
      c = QLatin1Char('_');
  }
  // A name that reduces to nothing falls back to the plain prefix "img".
  return stem.isEmpty() ? QStringLiteral("img") : stem + QStringLiteral("_img");
}

bool saveHtmlFile(const Document& d, const QString& path, QString* error)
{
  const HtmlPage page = exportHtml(d, picturePrefixFor(path));
  const QDir folder = QFileInfo(path).absoluteDir();
  // Pictures this export adds are taken away again when the page cannot be written: they would belong to no
  // page. Pictures replaced in place keep their new content.
  QStringList created;
  const auto removeCreated = [&created] {
    for (const QString& name : created)
      QFile::remove(name);
  };
  // Pictures are written before the page, each checked for existence first so that only newly
  // created files are tracked for removal.
  for (const HtmlFile& f : page.pictures) {
    const QString name = folder.filePath(f.name);
    const bool existed = QFileInfo::exists(name);
    if (!writeAtomically(name, f.bytes, error)) {
      removeCreated();
      return false;
    }
    if (!existed)
      created.append(name);
  }
  // The page is written last as UTF-8; if that fails, the pictures this call created are removed.
  if (writeAtomically(path, page.html.toUtf8(), error))
    return true;
  removeCreated();
  return false;
}

} // namespace qv::editor
