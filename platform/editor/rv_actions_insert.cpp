// Inserting pictures, lines, links, symbols and page breaks; object properties; background; special
// characters; Paste Special.
#include "platform/editor/rv_actions_insert.h"

#include "platform/editor/bridge_format.h"
#include "platform/editor/document_bridge.h"
#include "platform/editor/edit_helpers.h"
#include "platform/editor/editor_prompts.h"
#include "platform/editor/rich_view_edit.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>

namespace qv::editor {

using namespace qv::doc;

namespace {
// The picture classes a document stores as they are; any other format is kept as PNG.
QString pictureClassFor(const QByteArray& format)
{
  // Maps QImageReader's format names to the stored picture class; an empty result makes
  // insertPicture store PNG instead.
  if (format == "bmp")
    return QStringLiteral("TBitmap");
  if (format == "jpeg" || format == "jpg")
    return QStringLiteral("TJPEGImage");
  if (format == "gif")
    return QStringLiteral("TGIFImage");
  if (format == "png")
    return QStringLiteral("TPNGObject");
  if (format == "ico")
    return QStringLiteral("TIcon");
  return {};
}

// Encodes the image as PNG bytes in memory.
QByteArray pngOf(const QImage& image)
{
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return out;
}

// Yields the Item stored under `property` only when the variant holds exactly an Item; absent or
// differently typed values give nullopt.
std::optional<Item> shellOf(const QTextFormat& f, int property)
{
  const QVariant v = f.property(property);
  if (v.metaType() != QMetaType::fromType<Item>())
    return std::nullopt;
  return v.value<Item>();
}

// The cursor selecting the picture at the caret (the selected one, else the one after or before the caret).
QTextCursor pictureAt(const QTextCursor& c)
{
  // Tests the one character at `from`: it must carry an image format and be the object replacement
  // character. The cursor selecting it is returned with the verdict.
  const auto isPicture = [&](int from) {
    QTextCursor one(c.document());
    one.setPosition(from);
    one.setPosition(from + 1, QTextCursor::KeepAnchor);
    return std::make_pair(one.charFormat().isImageFormat() && one.selectedText() == QString(QChar::ObjectReplacementCharacter), one);
  };
  // A one-character selection on a picture wins; any other selection means no picture at all.
  if (c.hasSelection() && c.selectionEnd() - c.selectionStart() == 1) {
    if (auto [ok, one] = isPicture(c.selectionStart()); ok)
      return one;
  }
  if (c.hasSelection())
    return {};
  // characterCount counts the final paragraph separator. For example, "ab" gives 3, so a caret at
  // 2 has no character after it and the check is skipped.
  if (c.position() < c.document()->characterCount() - 1) {
    if (auto [ok, one] = isPicture(c.position()); ok)
      return one;
  }
  if (c.position() > 0) {
    if (auto [ok, one] = isPicture(c.position() - 1); ok)
      return one;
  }
  return {};
}

bool isLineBlock(const QTextBlock& b)
{
  // Line paragraphs are recognised by the ruler property that InsertHLineAction sets.
  return b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
}
} // namespace

// ---- pictures --------------------------------------------------------------------------------------------

QString InsertPictureAction::fileFilter()
{
  // One pattern per format QImageReader can read, joined with spaces into a single filter.
  QStringList patterns;
  for (const QByteArray& f : QImageReader::supportedImageFormats())
    patterns << QStringLiteral("*.") + QString::fromLatin1(f);
  return QObject::tr("All pictures (%1)").arg(patterns.join(QLatin1Char(' ')));
}

bool InsertPictureAction::insertPicture(const QString& path)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  // The file is read once into memory, so a recognised picture can be stored with its original
  // bytes.
  const QByteArray bytes = file.readAll();
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer);
  // The reader has no file name, so the format comes from the content and not the extension; it is
  // read before decoding.
  const QByteArray format = reader.format();
  const QImage image = reader.read();
  if (image.isNull())
    return false;
  Item item;
  item.kind = ItemKind::Picture;
  item.vAlign = 0; // on the baseline
  item.picture.className = pictureClassFor(format);
  // Recognised formats keep the file's bytes. Any other format (for example one whose name is not
  // in pictureClassFor) is re-encoded as PNG and classed TPNGObject.
  item.picture.data = item.picture.className.isEmpty() ? pngOf(image) : bytes;
  if (item.picture.className.isEmpty())
    item.picture.className = QStringLiteral("TPNGObject");
  // The counter makes each resource name unique, so a later insertion never replaces an earlier
  // picture's resource under the same URL.
  static int serial = 0;
  const QString name = QStringLiteral("qvinserted:%1").arg(++serial);
  // The image format's name refers to this resource, which ItemPropertiesAction also reads back to
  // get the natural size.
  editor()->document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
  QTextImageFormat f;
  f.setName(name);
  f.setVerticalAlignment(QTextCharFormat::AlignBaseline);
  // The Item rides on the character format, where ItemPropertiesAction finds it through shellOf.
  f.setProperty(BridgeProperty::ItemShell, QVariant::fromValue(item));
  QTextCursor c = editor()->textCursor();
  EditBlock step(c);
  c.insertImage(f);
  return true;
}

void InsertPictureAction::execute()
{
  const QString path = editorPrompts().choosePictureFile(defaultExtension());
  if (!path.isEmpty() && !insertPicture(path))
    editorPrompts().showMessage(tr("Cannot read the picture %1.").arg(QFileInfo(path).fileName()));
}

// ---- horizontal line -------------------------------------------------------------------------------------

void InsertHLineAction::execute()
{
  QTextCursor c = editor()->textCursor();
  EditBlock step(c);
  // The selection goes first, and the line then gets an empty paragraph of its own.
  c.removeSelectedText();
  // New paragraphs copy the current block's format minus the line marker, item and page break, so
  // they inherit neither.
  QTextBlockFormat plain = c.blockFormat();
  plain.clearProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
  plain.clearProperty(BridgeProperty::BlockItem);
  plain.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
  // Example: caret in "abc|def". The first insertBlock splits the paragraph into "abc" and "def",
  // the second adds an empty paragraph between them, and that empty one becomes the line. At a
  // paragraph start only the second split runs.
  if (c.positionInBlock() > 0)
    c.insertBlock(plain);
  c.insertBlock(plain);
  QTextBlockFormat line = c.block().previous().blockFormat();
  Item item;
  item.kind = ItemKind::Line;
  line.setProperty(BridgeProperty::BlockItem, QVariant::fromValue(item));
  // A full-width ruler is drawn by Qt and is also the marker isLineBlock tests.
  line.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
  QTextCursor(c.block().previous()).setBlockFormat(line);
  // The caret is left in the paragraph after the line.
  editor()->setTextCursor(c);
}

// ---- hyperlink and symbol --------------------------------------------------------------------------------

void InsertHyperlinkAction::insertLink(const HyperlinkValues& v)
{
  // A target that is empty or only blanks changes nothing.
  if (v.target.trimmed().isEmpty())
    return;
  QTextCursor c = editor()->textCursor();
  EditBlock step(c);
  const auto link = [&v](QTextCharFormat& f) {
    f.setAnchor(true);
    f.setAnchorHref(v.target); // as typed: blanks stay blanks
    f.setForeground(QColor(0, 0, 255));
    f.setFontUnderline(true);
  };
  if (c.hasSelection()) {
    // When the dialog changed the text, the selection is replaced in its current format and then
    // reselected from its start to the end of the new text, so the link format covers it.
    if (!v.text.isEmpty() && v.text != c.selectedText()) {
      const int start = c.selectionStart();
      c.insertText(v.text, c.charFormat());
      c.setPosition(start, QTextCursor::KeepAnchor);
    }
    editRuns(c, link);
    return;
  }
  QTextCharFormat f = c.charFormat();
  const QTextCharFormat after = f;
  link(f);
  // Without a selection, the dialog's text is inserted as a link, or the target itself when no
  // text was given.
  c.insertText(v.text.isEmpty() ? v.target : v.text, f);
  QTextCharFormat plain = after;
  // The caret's format is then cleared of the link, so characters typed next are not part of it.
  plain.setAnchor(false);
  plain.clearProperty(QTextFormat::AnchorHref);
  c.setCharFormat(plain);
  editor()->setTextCursor(c);
  editor()->setCurrentCharFormat(plain);
}

namespace {
// The whole link run around a caret that stands in a link, so the command edits that link.
void selectLinkAtCaret(QTextCursor& c)
{
  // An existing selection is edited as it stands.
  if (c.hasSelection())
    return;
  const QTextBlock block = c.block();
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment f = it.fragment();
    // The inequalities are strict. Example: a link starting at 5 with length 4 ends at 9; carets
    // at 6, 7 or 8 select it, while 5 and 9, at its edges, do not.
    if (f.charFormat().isAnchor() && f.position() < c.position() && c.position() < f.position() + f.length()) {
      c.setPosition(f.position());
      c.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
      return;
    }
  }
}
} // namespace

void InsertHyperlinkAction::execute()
{
  QTextCursor c = editor()->textCursor();
  selectLinkAtCaret(c);
  editor()->setTextCursor(c);
  HyperlinkValues v;
  // The dialog is prefilled with the selected text and, when the format at the cursor is a link,
  // its target.
  v.text = c.selectedText();
  if (c.charFormat().isAnchor())
    v.target = c.charFormat().anchorHref();
  if (editorPrompts().editHyperlink(v))
    insertLink(v);
}

void InsertSymbolAction::insertSymbol(const SymbolValues& v)
{
  QTextCursor c = editor()->textCursor();
  EditBlock step(c);
  QTextCharFormat f = c.charFormat();
  // The chosen family applies only to the inserted character; the rest of the caret's format is
  // kept.
  f.setFontFamilies(QStringList{v.family});
  // fromUcs4 takes one code point, so a character outside the Basic Multilingual Plane is inserted
  // as a surrogate pair.
  c.insertText(QString::fromUcs4(&v.character, 1), f);
  editor()->setTextCursor(c);
}

void InsertSymbolAction::execute()
{
  SymbolValues v;
  // The dialog starts at the family the caret is typing in, when it has one.
  const QStringList families = editor()->currentCharFormat().fontFamilies().toStringList();
  if (!families.isEmpty())
    v.family = families.front();
  if (editorPrompts().chooseSymbol(v))
    insertSymbol(v);
}

// ---- page breaks -----------------------------------------------------------------------------------------

PageBreakAction::PageBreakAction(bool insert, const QString& className, const QString& category,
                                       QObject* parent)
    : RvAction(className, category, parent), m_insert(insert)
{
}

bool PageBreakAction::isAvailable() const
{
  if (!editor())
    return false;
  // Inserting is always possible with an editor; removing only when the caret's paragraph starts
  // with a forced page break.
  const bool hasBreak = editor()->textCursor().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
  return m_insert || hasBreak;
}

void PageBreakAction::updateState()
{
  setEnabled(isAvailable());
}

void PageBreakAction::execute()
{
  QTextCursor c = editor()->textCursor();
  {
    EditBlock step(c);
    if (m_insert) {
      // Mid-paragraph, the paragraph is split so the break falls before the caret's text; at a
      // paragraph start, the break goes on that paragraph itself.
      c.removeSelectedText();
      if (c.positionInBlock() > 0)
        c.insertBlock();
    }
    QTextBlockFormat f = c.blockFormat();
    // Removal resets the caret's paragraph to the automatic policy.
    f.setPageBreakPolicy(m_insert ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
    c.setBlockFormat(f);
  }
  editor()->setTextCursor(c);
  // The enabled state is refreshed because the caret's paragraph has just gained or lost its
  // break.
  updateState();
}

// ---- object properties -----------------------------------------------------------------------------------

bool ItemPropertiesAction::isAvailable() const
{
  if (!editor())
    return false;
  const QTextCursor c = editor()->textCursor();
  // Available for a picture at the caret or for a caret in a line paragraph; execute() checks the
  // picture first in the same order.
  return !pictureAt(c).isNull() || isLineBlock(c.block());
}

void ItemPropertiesAction::updateState()
{
  setEnabled(isAvailable());
}

void ItemPropertiesAction::execute()
{
  QTextCursor c = editor()->textCursor();
  QTextCursor pic = pictureAt(c);
  if (!pic.isNull()) {
    QTextImageFormat f = pic.charFormat().toImageFormat();
    // A picture without a stored Item, such as a pasted one, starts from a default Item.
    Item item = shellOf(f, BridgeProperty::ItemShell).value_or(Item{});
    item.kind = ItemKind::Picture;
    PictureValues v;
    v.width = item.extras.width;
    v.height = item.extras.height;
    // The natural size comes from the document resource the image format names.
    const QImage image = editor()->document()->resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
    v.naturalWidth = image.width();
    v.naturalHeight = image.height();
    v.vAlign = item.vAlign;
    v.spacing = item.extras.spacing;
    v.altText = item.extras.altText;
    if (!editorPrompts().editPicture(v))
      return;
    if (item.picture.className.isEmpty()) // a pasted picture: keep its pixels with the new properties
      item.picture = {QStringLiteral("TPNGObject"), pngOf(image)};
    item.extras.width = v.width;
    item.extras.height = v.height;
    item.vAlign = v.vAlign;
    item.extras.spacing = v.spacing;
    item.extras.altText = v.altText;
    // A width or height of zero or less clears the property, so Qt shows that side at its natural
    // size.
    if (v.width > 0)
      f.setWidth(v.width);
    else
      f.clearProperty(QTextFormat::ImageWidth);
    if (v.height > 0)
      f.setHeight(v.height);
    else
      f.clearProperty(QTextFormat::ImageHeight);
    // vAlign 1 means middle; every other value is drawn on the baseline.
    f.setVerticalAlignment(v.vAlign == 1 ? QTextCharFormat::AlignMiddle : QTextCharFormat::AlignBaseline);
    f.setProperty(BridgeProperty::ItemShell, QVariant::fromValue(item));
    // `pic` selects exactly the picture character, so only its format changes.
    EditBlock step(pic);
    pic.setCharFormat(f);
    return;
  }
  QTextBlockFormat bf = c.blockFormat();
  Item line = shellOf(bf, BridgeProperty::BlockItem).value_or(Item{});
  line.kind = ItemKind::Line;
  LineValues v{toQColor(line.lineColor), line.lineStyle, line.lineWidth};
  if (!editorPrompts().editLine(v))
    return;
  // An invalid colour from the dialog is stored as clNone.
  line.lineColor = v.color.isValid() ? fromQColor(v.color) : clNone;
  line.lineStyle = v.style;
  line.lineWidth = v.width;
  bf.setProperty(BridgeProperty::BlockItem, QVariant::fromValue(line));
  EditBlock step(c);
  c.setBlockFormat(bf);
}

// ---- background ------------------------------------------------------------------------------------------

BackgroundValues BackgroundAction::currentBackground() const
{
  // The values come from the document record documentShell returns; empty bitmap bytes decode to a
  // null image, meaning no picture.
  const Document shell = documentShell(*editor()->document());
  BackgroundValues v;
  v.color = toQColor(shell.background.color);
  v.picture = QImage::fromData(shell.background.bitmap);
  v.style = shell.background.style;
  return v;
}

void BackgroundAction::applyBackground(const BackgroundValues& v)
{
  QTextDocument* doc = editor()->document();
  Document shell = documentShell(*doc);
  shell.background.color = v.color.isValid() ? fromQColor(v.color) : clNone;
  // The style is kept only together with a picture; without one it is zero.
  shell.background.style = v.picture.isNull() ? 0 : v.style;
  // The old bitmap is always dropped, and a new picture is stored as BMP bytes.
  shell.background.bitmap.clear();
  if (!v.picture.isNull()) {
    QBuffer buffer(&shell.background.bitmap);
    buffer.open(QIODevice::WriteOnly);
    v.picture.save(&buffer, "BMP");
  }
  QTextCursor c(doc);
  EditBlock step(c);
  QTextFrameFormat ff = doc->rootFrame()->frameFormat();
  // The updated record is kept on the root frame's format, where documentShell reads it from.
  ff.setProperty(BridgeProperty::DocumentShell, QVariant::fromValue(shell));
  // The editor shows the picture tiled; the other positions are kept for printing and saving.
  if (!v.picture.isNull())
    ff.setBackground(QBrush(v.picture));
  else if (v.color.isValid())
    ff.setBackground(v.color);
  else
    ff.clearBackground();
  doc->rootFrame()->setFrameFormat(ff);
}

void BackgroundAction::execute()
{
  BackgroundValues v = currentBackground();
  if (editorPrompts().editBackground(v))
    applyBackground(v);
}

// ---- special characters ----------------------------------------------------------------------------------

ShowSpecialCharactersAction::ShowSpecialCharactersAction(const QString& className, const QString& category,
                                                               QObject* parent)
    : RvAction(className, category, parent)
{
  // Checkable so the command shows whether the marks are on.
  setCheckable(true);
}

void ShowSpecialCharactersAction::updateState()
{
  RvAction::updateState();
  // The checked state follows the tabs-and-spaces flag alone.
  if (editor())
    setChecked(editor()->document()->defaultTextOption().flags() & QTextOption::ShowTabsAndSpaces);
}

void ShowSpecialCharactersAction::execute()
{
  QTextOption option = editor()->document()->defaultTextOption();
  const QTextOption::Flags marks = QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators
                                   | QTextOption::AddSpaceForLineAndParagraphSeparators;
  // All three mark flags switch together, decided by ShowTabsAndSpaces. Example: with only the
  // separator flags set, `on` is true and all three end up set.
  const bool on = !(option.flags() & QTextOption::ShowTabsAndSpaces);
  option.setFlags(on ? option.flags() | marks : option.flags() & ~marks);
  editor()->document()->setDefaultTextOption(option);
  setChecked(on);
}

// ---- paste special ---------------------------------------------------------------------------------------

namespace {

QString clipboardCaption(const doc::DocumentFormat& f)
{
  // The native and RTF formats get fixed captions; the others use the table's description.
  if (f.id == doc::FormatIds::Native)
    return PasteSpecialAction::tr("Quorvale Format");
  if (f.id == doc::FormatIds::Rtf)
    return PasteSpecialAction::tr("Rich Text Format (RTF)");
  return f.description;
}

} // namespace

QList<PasteSpecialAction::Choice> PasteSpecialAction::choicesFor(const QMimeData* data,
                                                                      const doc::DocumentFormats& formats)
{
  QList<Choice> out;
  if (!data)
    return out;
  // Table formats found on the clipboard come first, in table order, then HTML, picture and plain
  // text; index 0, the dialog's default, is the first of these.
  for (const doc::DocumentFormat* f : formats.onClipboard())
    if (data->hasFormat(f->mimeType))
      out.append({clipboardCaption(*f), f->mimeType});
  if (data->hasHtml())
    out.append({tr("HTML Format"), QStringLiteral("text/html")});
  if (data->hasImage())
    out.append({tr("Picture"), QStringLiteral("application/x-qt-image")});
  if (data->hasText())
    out.append({tr("Unformatted Text"), QStringLiteral("text/plain")});
  return out;
}

void PasteSpecialAction::pasteAs(const QMimeData* data, const QString& mimeType)
{
  QMimeData one;
  // The image and plain text go through Qt's typed accessors; any other choice copies only that
  // MIME type's bytes, so the editor pastes just the chosen format.
  if (mimeType == QLatin1String("application/x-qt-image"))
    one.setImageData(data->imageData());
  else if (mimeType == QLatin1String("text/plain"))
    one.setText(data->text());
  else
    one.setData(mimeType, data->data(mimeType));
  editor()->pasteMimeData(&one);
}

void PasteSpecialAction::updateState()
{
  // Pasting is offered only when the editor is writable.
  setEnabled(isAvailable() && !editor()->isReadOnly());
}

void PasteSpecialAction::execute()
{
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  const QList<Choice> choices = choicesFor(data, editor()->documentFormats());
  if (choices.isEmpty())
    return;
  QStringList captions;
  for (const Choice& c : choices)
    captions << c.caption;
  // The first choice is preselected, and the returned index is range-checked before it is used.
  int index = 0;
  if (editorPrompts().choosePasteFormat(captions, index) && index >= 0 && index < choices.size())
    pasteAs(data, choices[index].mimeType);
}

} // namespace qv::editor
