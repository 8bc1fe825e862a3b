// Copy and paste between two editors through the clipboard (native format first, styles merged), the
// clipboard's other formats, and Insert File.
#include "nativeformat/native_format.h"
#include "formats/standard_formats.h"
#include "platform/editor/document_bridge.h"
#include "platform/editor/document_insertion.h"
#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_action_insert_file.h"
#include "tests/nativeformat/sample_documents.h"
#include "tests/support/scoped_config_home.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// The hello document plus a Unicode style in the given colour at index 1. The first item is moved
// onto that style and given the text.
doc::Document twoStyleDocument(const QString& text, doc::Color second)
{
  doc::Document d = test::helloDocument();
  doc::TFontInfo coloured;
  coloured.styleName = QStringLiteral("Coloured");
  coloured.color = second;
  coloured.unicode = true;
  d.styles.textStyles.append(coloured);
  d.items.front().text = text;
  d.items.front().styleNo = 1;
  return d;
}

// An editor given the program's format table, as the action set gives it to the window's editor.
class Editor : public editor::RichViewEdit {
public:
  // The format table is set at construction, so copy, paste and Insert File see the same formats
  // as in the program.
  Editor() { setDocumentFormats(qv::formats::standardDocumentFormats()); }
};

class Clipboard : public ::testing::Test {
protected:
  // Shared by the tests that call Insert File or read and write through the table directly.
  const doc::DocumentFormats formatTable = qv::formats::standardDocumentFormats();
};

} // namespace

TEST_F(Clipboard, CopyPutsNativeHtmlAndText)
{
  Editor a;
  // The bridge fills the editor's own document, so the editor's copy sees model styles.
  editor::toQTextDocument(twoStyleDocument(QStringLiteral("red words"), doc::rgbColor(255, 0, 0)), *a.document());
  a.selectAll();
  a.copy();
  // The clipboard is global to the application, so each test reads what the last copy or
  // setMimeData put there.
  const QMimeData* m = QApplication::clipboard()->mimeData();
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->hasFormat(qv::formats::nativeMimeType())) << m->formats().join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(m->hasHtml());
  EXPECT_EQ(m->text(), QStringLiteral("red words"));
  // The native copy is a selection stream: style tables and items, no layout record.
  doc::Document copy;
  // The native data must load as an ordinary document stream.
  ASSERT_TRUE(rvf::LoadDocumentStream(copy, m->data(qv::formats::nativeMimeType())).ok);
  ASSERT_EQ(copy.items.size(), 1u);
  EXPECT_EQ(copy.items[0].text, QStringLiteral("red words"));
  EXPECT_FALSE(copy.layout.has_value());
}

TEST_F(Clipboard, PasteMergesStylesFromTheNativeFormat)
{
  // Both documents have two styles, differing only in the colour at index 1.
  Editor a, b;
  editor::toQTextDocument(twoStyleDocument(QStringLiteral("red"), doc::rgbColor(255, 0, 0)), *a.document());
  editor::toQTextDocument(twoStyleDocument(QStringLiteral("green "), doc::rgbColor(0, 255, 0)), *b.document());
  a.selectAll();
  a.copy();
  b.moveCursor(QTextCursor::End);
  b.paste();
  const doc::Document d = editor::fromQTextDocument(*b.document());
  // The pasted run is appended at the caret at the end of the target's text.
  ASSERT_EQ(d.styles.textStyles.size(), 3); // red appended after the target's own two
  EXPECT_EQ(d.styles.textStyles[2].color, doc::rgbColor(255, 0, 0));
  // The pasted run stays a separate item because its style differs from the target's run.
  ASSERT_EQ(d.items.size(), 2u);
  EXPECT_EQ(d.items[0].text, QStringLiteral("green "));
  EXPECT_EQ(d.items[1].text, QStringLiteral("red"));
  EXPECT_EQ(d.items[1].styleNo, 2);
  // A second paste finds the merged style instead of appending again.
  b.paste();
  EXPECT_EQ(editor::fromQTextDocument(*b.document()).styles.textStyles.size(), 3);
}

TEST_F(Clipboard, NativeFormatIsPreferredOverText)
{
  Editor b;
  doc::Document src = twoStyleDocument(QStringLiteral("native"), doc::rgbColor(0, 0, 255));
  // QClipboard::setMimeData takes ownership, so this object is not deleted here.
  auto* m = new QMimeData;
  m->setText(QStringLiteral("plain"));
  m->setHtml(QStringLiteral("<b>html</b>"));
  // A selection-only stream, the same kind of data that copy puts on the clipboard.
  m->setData(qv::formats::nativeMimeType(), rvf::saveDocumentBytes(src, /*selectionOnly=*/true));
  QApplication::clipboard()->setMimeData(m);
  b.paste();
  EXPECT_EQ(b.toPlainText(), QStringLiteral("native"));
  // Without it, HTML comes before text.
  auto* html = new QMimeData;
  html->setText(QStringLiteral("plain"));
  html->setHtml(QStringLiteral("<b>html</b>"));
  QApplication::clipboard()->setMimeData(html);
  // Cleared first, so the expected text is what the HTML paste alone inserted.
  b.clearDocument();
  b.paste();
  EXPECT_EQ(b.toPlainText(), QStringLiteral("html"));
}

TEST_F(Clipboard, ASinglePictureIsAlsoCopiedAsAnImage)
{
  Editor a;
  doc::Document d = test::helloDocument();
  // A PNG picture item placed in the same paragraph after the hello text.
  doc::Item pic = test::pictureItem(QStringLiteral("TPNGObject"),
                                    test::readFixture(test::dataPath(QStringLiteral("native/tiny.png"))));
  pic.setContinuesParagraph();
  d.items.push_back(pic);
  editor::toQTextDocument(d, *a.document());
  QTextCursor c = a.textCursor();
  // "Hello" fills positions 0–4, so 5 to 6 selects just the picture's single character.
  c.setPosition(5);
  c.setPosition(6, QTextCursor::KeepAnchor);
  a.setTextCursor(c);
  a.copy();
  EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasImage());
}

TEST_F(Clipboard, InsertFilePutsAFileAtTheCaret)
{
  Editor b;
  editor::toQTextDocument(test::helloDocument(), *b.document());
  QTextCursor c = b.textCursor();
  c.movePosition(QTextCursor::End);
  QString error;
  // A native file inserted at the caret at the end of the hello text.
  ASSERT_TRUE(editor::insertDocumentFile(c, formatTable, test::dataPath(QStringLiteral("native/example-see-hi.qvd")), &error))
      << error.toStdString();
  // An HTML file goes in at the same caret, after the native file.
  ASSERT_TRUE(editor::insertDocumentFile(c, formatTable, test::dataPath(QStringLiteral("html/page.html")), &error));
  const doc::Document d = editor::fromQTextDocument(*b.document());
  EXPECT_EQ(d.items[0].text, QStringLiteral("HelloSee ")); // equal runs join at the caret
  bool table = false, link = false;
  for (const doc::Item& it : d.items) {
    table |= it.kind == doc::ItemKind::Table;
    // The link's target keeps its space, as the HTML file gives it.
    link |= it.tag == QStringLiteral("http://example.org/a b");
  }
  EXPECT_TRUE(table);
  EXPECT_TRUE(link);
  // A missing file fails rather than inserting nothing and reporting success.
  EXPECT_FALSE(editor::insertDocumentFile(c, formatTable, QStringLiteral("/nonexistent/x.qvd"), &error));
}

TEST_F(Clipboard, InsertFileActionIsEnabledAndInsertsTheChosenFile)
{
  Editor b;
  editor::InsertFileAction action(QStringLiteral("TrvActionInsertFile"), QStringLiteral("Insert"), nullptr);
  action.setEditor(&b);
  action.updateState();
  EXPECT_TRUE(action.isEnabled());
  // The chooser is replaced so trigger inserts this file without opening a file dialog.
  action.setChooser([](QWidget*) { return test::dataPath(QStringLiteral("native/example-hello.qvd")); });
  action.trigger();
  EXPECT_EQ(b.toPlainText(), QStringLiteral("Hello"));
  // One undo removes the whole insertion, so the insert counts as a single edit.
  b.undo();
  EXPECT_EQ(b.toPlainText(), QString());
}

TEST_F(Clipboard, NativeFilesOpenAndSaveByteExactThroughTheFormatTable)
{
  // The native entry must both read and write, or the save below could not happen.
  const doc::DocumentFormat* native = formatTable.format(doc::FormatIds::Native);
  ASSERT_TRUE(native && native->canRead());
  ASSERT_TRUE(native->canWrite());
  QTemporaryDir dir;
  for (const char* name : {"native/example-see-hi.qvd", "native/generated-1.qvd"}) {
    const QString in = test::dataPath(QString::fromLatin1(name));
    doc::Document model;
    // The directly loaded model supplies the bytes the editor path must reproduce.
    ASSERT_TRUE(rvf::LoadDocumentFile(model, in).ok);
    // The editor's way: the file into a QTextDocument, and back out through the same table.
    const doc::FormatReadResult read = formatTable.read(in);
    ASSERT_TRUE(read.ok) << name;
    QTextDocument qt;
    editor::toQTextDocument(read.document, qt);
    const QString out = dir.filePath(QStringLiteral("saved.qvd"));
    ASSERT_TRUE(formatTable.write(editor::fromQTextDocument(qt), out).ok) << name;
    // Opening through the table, the editor's conversion both ways and saving through the table
    // must equal a direct save.
    EXPECT_EQ(test::readFixture(out), rvf::saveDocumentBytes(model)) << name;
  }
  // Reading a missing file fails and leaves an error message.
  const doc::FormatReadResult r = formatTable.readAs(doc::FormatIds::Native, dir.filePath(QStringLiteral("missing.qvd")));
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.isEmpty());
}
