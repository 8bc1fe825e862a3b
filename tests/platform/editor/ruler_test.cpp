// The ruler shows and changes the caret paragraph's indents and tabs.
#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_ruler.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>

using namespace qv::editor;

namespace {

// Puts the ruler above the editor in one laid-out host, binds the ruler to the editor and waits
// until the window is exposed, so that widget geometry is real before coordinates are computed.
// The two paragraphs let tests check that a change reaches only the caret's paragraph.
struct Fixture {
  Fixture()
  {
    auto* layout = new QVBoxLayout(&host);
    ruler = new RVRuler(&host);
    editor = new RichViewEdit(&host);
    layout->addWidget(ruler);
    layout->addWidget(editor);
    ruler->setEditor(editor);
    host.resize(600, 300);
    host.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
    // The caret starts at position 0, in the first paragraph.
    editor->setPlainText(QStringLiteral("first paragraph\nsecond"));
  }
  // x in ruler coordinates of a text-area offset.
  int xAt(qreal offset) const
  {
    // The editor viewport's origin, mapped into the host and then shifted by the ruler's position,
    // gives the origin in ruler coordinates.
    const QPoint origin = editor->viewport()->mapTo(&host, QPoint(0, 0)) - ruler->pos();
    // Adding the document margin makes offset 0 the position where text starts.
    return int(origin.x() + editor->document()->documentMargin() + offset);
  }
  // Presses, sends one move event with the left button held and releases at the target, all at the
  // same height fromY.
  void drag(int fromX, int fromY, int toX)
  {
    QTest::mousePress(ruler, Qt::LeftButton, {}, QPoint(fromX, fromY));
    QMouseEvent move(QEvent::MouseMove, QPointF(toX, fromY), ruler->mapToGlobal(QPointF(toX, fromY)),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ruler, &move);
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, QPoint(toX, fromY));
  }
  QWidget host;
  RVRuler* ruler;
  RichViewEdit* editor;
};

TEST(Ruler, MarkersSitAtTheIndents)
{
  Fixture f;
  QTextBlockFormat bf;
  bf.setLeftMargin(48);
  bf.setTextIndent(24);
  QTextCursor(f.editor->document()).mergeBlockFormat(bf);
  f.ruler->refresh();
  // The first-indent marker sits at the left margin plus the text indent, 48 + 24 = 72, near the
  // top edge. The left and hanging markers both sit at 48, told apart by their height near the
  // bottom edge.
  EXPECT_EQ(f.ruler->markerAt(f.xAt(72), 4), RVRuler::Marker::FirstIndent);
  EXPECT_EQ(f.ruler->markerAt(f.xAt(48), f.ruler->height() - 2), RVRuler::Marker::LeftIndent);
  EXPECT_EQ(f.ruler->markerAt(f.xAt(48), f.ruler->height() - 8), RVRuler::Marker::HangingIndent);
  EXPECT_EQ(f.ruler->markerAt(f.xAt(200), 4), RVRuler::Marker::None);
}

TEST(Ruler, DraggingTheLeftIndentMovesBothAndOnlyTheCaretParagraph)
{
  Fixture f;
  // Dragging the bottom marker from offset 0 to 96 moves the left indent.
  f.drag(f.xAt(0), f.ruler->height() - 2, f.xAt(96));
  const QTextBlock first = f.editor->document()->firstBlock();
  EXPECT_NEAR(first.blockFormat().leftMargin(), 96, 1);
  // The text indent stays 0, so the first line moves together with the rest of the paragraph.
  EXPECT_NEAR(first.blockFormat().textIndent(), 0, 1);
  EXPECT_EQ(first.next().blockFormat().leftMargin(), 0);
  f.editor->undo(); // one step
  EXPECT_EQ(f.editor->document()->firstBlock().blockFormat().leftMargin(), 0);
}

TEST(Ruler, ClickAddsATabAndDraggingOffRemovesIt)
{
  Fixture f;
  // A click on an empty spot of the ruler adds a left tab there.
  QTest::mouseClick(f.ruler, Qt::LeftButton, {}, QPoint(f.xAt(150), 10));
  QList<QTextOption::Tab> tabs = f.editor->textCursor().blockFormat().tabPositions();
  ASSERT_EQ(tabs.size(), 1);
  EXPECT_NEAR(tabs.first().position, 150, 1);
  EXPECT_EQ(tabs.first().type, QTextOption::LeftTab);
  QTest::mousePress(f.ruler, Qt::LeftButton, {}, QPoint(f.xAt(150), 10));
  // Releasing below the ruler's bottom edge removes the tab that was grabbed.
  QTest::mouseRelease(f.ruler, Qt::LeftButton, {}, QPoint(f.xAt(150), f.ruler->height() + 20));
  EXPECT_TRUE(f.editor->textCursor().blockFormat().tabPositions().isEmpty());
}

TEST(Ruler, HintTextsAndUnits)
{
  EXPECT_EQ(RVRuler::hintTexts().size(), 17);
  EXPECT_EQ(RVRuler::hintTexts().at(1), QStringLiteral("First Indent"));
  RVRuler ruler;
  EXPECT_EQ(ruler.units(), RVRuler::Units::Inches);
  ruler.setUnits(RVRuler::Units::Millimeters);
  EXPECT_EQ(ruler.units(), RVRuler::Units::Millimeters);

  // Texts in another language replace the set as a whole; a list that does not match is ignored.
  EXPECT_EQ(ruler.texts(), RVRuler::hintTexts());
  QStringList other = RVRuler::hintTexts();
  other[1] = QStringLiteral("Retrait de première ligne");
  ruler.setTexts(other);
  EXPECT_EQ(ruler.texts().at(1), QStringLiteral("Retrait de première ligne"));
  // The one-element list does not match the size of the set, so the texts set before stay.
  ruler.setTexts({QStringLiteral("too short")});
  EXPECT_EQ(ruler.texts(), other);
}

} // namespace
