// HTML import over QTextDocument::setHtml and the bridge. External resources are never loaded by Qt: the
// document's loadResource answers nothing, pictures come from the caller's request only.
#include "platform/editor/html_import.h"
#include "platform/editor/bridge_format.h"
#include "platform/editor/document_bridge.h"
#include "platform/editor/html_nesting.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

namespace qv::editor {

using namespace qv::doc;

namespace {

class SealedDocument : public QTextDocument {
protected:
  QVariant loadResource(int, const QUrl&) override { return {}; }
};

constexpr Color clWhite = 0x00FFFFFF;

// Qt keeps <h1>, <big>, <font size> as a size step; the model needs points.
void resolveSizeSteps(QTextDocument& qt, double basePoints)
{
  static const double scale[] = {0.7, 0.8, 1.0, 1.2, 1.5, 2.0, 2.4};
  QTextCursor c(&qt);
  for (QTextBlock b = qt.begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment fr = it.fragment();
      const QTextCharFormat f = fr.charFormat();
      QTextCharFormat patch;
      if (f.hasProperty(QTextFormat::FontSizeAdjustment) && !f.hasProperty(QTextFormat::FontPointSize)) {
        const int step = qBound(0, f.intProperty(QTextFormat::FontSizeAdjustment) + 2, 6);
        patch.setFontPointSize(qRound(basePoints * scale[step]));
      } else if (f.hasProperty(QTextFormat::FontPixelSize) && !f.hasProperty(QTextFormat::FontPointSize)) {
        patch.setFontPointSize(qMax(1, qRound(f.intProperty(QTextFormat::FontPixelSize) * 0.75)));
      } else {
        continue;
      }
      c.setPosition(fr.position());
      c.setPosition(fr.position() + fr.length(), QTextCursor::KeepAnchor);
      c.mergeCharFormat(patch);
    }
  }
}

struct PictureRequests {
  HtmlImageRequest request;
  QHash<QString, HtmlPicture> answers;

  HtmlPicture answer(const QTextImageFormat& f)
  {
    const QString src = f.name();
    auto it = answers.constFind(src);
    if (it != answers.constEnd())
      return *it;
    HtmlPicture p;
    if (request)
      p = request(src, boundedPixels(f.width()), boundedPixels(f.height()));
    answers.insert(src, p);
    return p;
  }
};

Document htmlShell()
{
  Document shell;
  shell.styles.textStyles.clear();
  shell.styles.paraStyles.clear();
  shell.styles.listStyles.clear();
  TFontInfo normal;
  normal.styleName = QStringLiteral("Normal");
  normal.fontName = QStringLiteral("Times New Roman");
  normal.size = 12;
  normal.color = clBlack;
  normal.jumpCursor = crDefault;
  normal.unicode = true;
  shell.styles.textStyles.append(normal);
  shell.styles.paraStyles.append(TParaInfo());
  shell.background.color = clWhite;
  return shell;
}

void markPlaceholders(ItemList& items, const QHash<QByteArray, bool>& placeholders)
{
  for (Item& it : items) {
    if (it.kind == ItemKind::Picture && placeholders.contains(it.picture.data)) {
      it.extras.transparent = true;
      it.extras.transparentMode = 1;
      it.extras.transparentColor = clWhite;
    }
    if (it.table) {
      for (TableCell& cell : it.table->cells)
        markPlaceholders(cell.items, placeholders);
    }
  }
}

// Tables from a page keep only rows and columns where a cell starts, so a huge span cannot blow up the grid.
void compactTables(ItemList& items)
{
  for (Item& item : items) {
    if (item.kind != ItemKind::Table || !item.table)
      continue;
    compactTableGrid(*item.table);
    for (TableCell& cell : item.table->cells)
      compactTables(cell.items);
  }
}

} // namespace

Document importHtml(const QString& html, const HtmlImageRequest& images)
{
  SealedDocument qt;
  QFont base(QStringLiteral("Times New Roman"));
  base.setPointSize(12);
  qt.setDefaultFont(base);
  qt.setHtml(limitHtmlNesting(html));
  resolveSizeSteps(qt, 12);
  BridgeOptions options;
  options.shell = htmlShell();
  options.baseTextStyle = options.shell.styles.textStyles.front();
  options.linksBlueUnderlined = true;
  PictureRequests requests{images, {}};
  QHash<QByteArray, bool> placeholders;
  options.pictureFor = [&](const QTextDocument&, const QTextImageFormat& f) {
    const HtmlPicture p = requests.answer(f);
    if (p.placeholder)
      placeholders.insert(p.picture.data, true);
    return p.picture;
  };
  Document d = fromQTextDocument(qt, options);
  // Pictures nobody supplied are dropped rather than kept as empty records the native stream cannot hold.
  std::erase_if(d.items, [](const Item& it) { return it.kind == ItemKind::Picture && it.picture.className.isEmpty(); });
  markPlaceholders(d.items, placeholders);
  compactTables(d.items);
  flattenDeepTables(d.items); // unclosed cells nest tables without end
  return d;
}

QByteArray placeholderBitmap(int width, int height)
{
  // The picture keeps its stated size in the document; the mark itself need not be bigger than a screen.
  constexpr int kLargest = 2048;
  QImage image(qBound(1, width, kLargest), qBound(1, height, kLargest), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    p.setPen(Qt::red);
    p.drawRect(0, 0, image.width() - 1, image.height() - 1);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    p.setFont(font);
    p.drawText(QRect(2, 2, image.width(), image.height()), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("?!"));
  }
  QByteArray bmp;
  QBuffer buffer(&bmp);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bmp;
}

namespace {

QString pictureClassForExtension(const QString& ext)
{
  if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") || ext == QLatin1String("jpe"))
    return QStringLiteral("TJPEGImage");
  if (ext == QLatin1String("gif"))
    return QStringLiteral("TGIFImage");
  if (ext == QLatin1String("png"))
    return QStringLiteral("TPNGObject");
  if (ext == QLatin1String("bmp"))
    return QStringLiteral("TBitmap");
  return {};
}

// Only names relative to the page: a scheme or an absolute path would reach outside the page's files.
bool isPageRelative(const QString& src)
{
  if (src.isEmpty() || src.startsWith(QLatin1Char('/')) || src.startsWith(QLatin1Char('\\')))
    return false;
  const QUrl url(src);
  return url.scheme().size() <= 1; // "C:" style drive letters are not relative either
}

} // namespace

HtmlPicture ImageRequired2(const QString& htmlFolder, const QString& src, int width, int height)
{
  if (isPageRelative(src) && !src.contains(QLatin1Char(':'))) {
    QString name = src;
    name.replace(QLatin1Char('/'), QDir::separator());
    const QString path = QDir(htmlFolder).filePath(name);
    const QString cls = pictureClassForExtension(QFileInfo(path).suffix().toLower());
    QFile file(path);
    // A FIFO or a device would block the read or never end: only regular files (after links) are pictures.
    if (!cls.isEmpty() && QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly)) {
      const QByteArray bytes = file.readAll();
      if (!QImage::fromData(bytes).isNull())
        return {{cls, bytes}, false};
    }
  }
  const int w = width > 0 ? width : 24, h = height > 0 ? height : 24;
  return {{QStringLiteral("TBitmap"), placeholderBitmap(w, h)}, true};
}

} // namespace qv::editor
