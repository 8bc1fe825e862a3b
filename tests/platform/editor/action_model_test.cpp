// Every editing command on a small document: what it changes in the document model, what it leaves alone,
// that it is one undo step, and that undo gives back the document it started from.
#include "tests/platform/editor/action_fixture.h"

#include "platform/editor/bridge_format.h"
#include "platform/editor/rv_actions_find.h"
#include "platform/editor/rv_actions_text.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>

using namespace qv;
using namespace qv::doc;
using qv::test::ActionFixture;
using qv::test::paraStyle;
using qv::test::textStyle;

namespace {

// One parameterised row: `prepare` sets the caret, the selection or the prompt answers on a fresh
// fixture before the "before" snapshot is taken, `action` is triggered by object name, and `check`
// compares the two snapshots.
struct Case {
  const char* name;
  const char* action;
  std::function<void(ActionFixture&)> prepare;
  std::function<void(const Document& before, const Document& after)> check;
};

// In the two-paragraph document the first paragraph is "Hello world" and the second is "Second
// line". Selecting offsets 0 to 5 covers "Hello", so a character-format command splits the first
// paragraph into two runs.
void selectHello(ActionFixture& f) { f.select(0, 5); }
// Offset 3 falls inside "Hello" with no selection, so paragraph commands act on the first
// paragraph only.
void caretInFirst(ActionFixture& f) { f.caret(3); }

// The second paragraph is never touched by a command on the first.
void secondUntouched(const Document& before, const Document& after)
{
  // The second paragraph is the last item in every case that uses this helper, because these
  // commands add items only before it.
  const Item& b = before.items.back();
  const Item& a = after.items.back();
  EXPECT_EQ(a.text, b.text);
  // Styles are looked up through each snapshot's own table and compared by formatting rather than
  // by index. A command that renumbers the style tables therefore still passes.
  EXPECT_TRUE(after.styles.textStyles[a.styleNo].hasSameFormatting(before.styles.textStyles[b.styleNo]));
  EXPECT_TRUE(after.styles.paraStyles[a.paraNo].hasSameFormatting(before.styles.paraStyles[b.paraNo]));
}

// "Hello" changed by `check`, " world" and the second paragraph as they were.
std::function<void(const Document&, const Document&)> helloOnly(std::function<void(const TFontInfo&)> check)
{
  // Three items are expected: the selection of "Hello" split "Hello world" into two runs, followed
  // by the second paragraph. The " world" run must keep the formatting the whole first paragraph
  // had before.
  return [check](const Document& before, const Document& after) {
    ASSERT_EQ(after.items.size(), 3u);
    EXPECT_EQ(after.items[0].text, QStringLiteral("Hello"));
    EXPECT_EQ(after.items[1].text, QStringLiteral(" world"));
    check(textStyle(after, 0));
    EXPECT_TRUE(textStyle(after, 1).hasSameFormatting(textStyle(before, 0)));
    secondUntouched(before, after);
  };
}

// The first paragraph's style changed by `check`, its text and the second paragraph as they were.
std::function<void(const Document&, const Document&)> firstPara(std::function<void(const TParaInfo&)> check)
{
  // A paragraph command must not split runs, so the count stays at two items.
  return [check](const Document& before, const Document& after) {
    ASSERT_EQ(after.items.size(), 2u);
    EXPECT_EQ(after.items[0].text, before.items[0].text);
    check(paraStyle(after, 0));
    EXPECT_TRUE(textStyle(after, 0).hasSameFormatting(textStyle(before, 0)));
    secondUntouched(before, after);
  };
}

// The dialogs answer with a QColor, while the model stores rgbColor values, which is what the
// checks compare against.
const QColor kRed(255, 0, 0);

std::vector<Case> textCases()
{
  // Every case but the last selects "Hello". Shrink-one-point expects 9, so the starting size is
  // 10, and grow from 10 expects 11.
  return {
      {"bold", "rvActionFontBold1", selectHello, helloOnly([](const TFontInfo& s) { EXPECT_TRUE(s.style & FontStyle::Bold); })},
      {"strikeout", "rvActionFontStrikeout1", selectHello,
       helloOnly([](const TFontInfo& s) { EXPECT_TRUE(s.style & FontStyle::StrikeOut); })},
      {"all-caps", "rvActionFontAllCaps1", selectHello,
       helloOnly([](const TFontInfo& s) { EXPECT_TRUE(s.styleEx & FontStyleEx::AllCaps); })},
      {"overline", "rvActionFontOverline1", selectHello,
       helloOnly([](const TFontInfo& s) { EXPECT_TRUE(s.styleEx & FontStyleEx::Overline); })},
      {"grow", "rvActionFontGrow1", selectHello, helloOnly([](const TFontInfo& s) { EXPECT_EQ(s.size, 11); })},
      {"shrink-one-point", "rvActionFontShrinkOnePoint1", selectHello,
       helloOnly([](const TFontInfo& s) { EXPECT_EQ(s.size, 9); })},
      {"font-dialog-changes-only-the-size",
       "rvActionFontEx1",
       [](ActionFixture& f) {
         selectHello(f);
         // Only the size is changed in the dialog answer. The checks also make sure the font name
         // and style flags keep the values the dialog was filled with.
         f.prompts->font = [](editor::FontValues& v) { v.size = 14; };
       },
       helloOnly([](const TFontInfo& s) {
         EXPECT_EQ(s.size, 14);
         EXPECT_EQ(s.fontName, QStringLiteral("Arial"));
         EXPECT_EQ(s.style, 0u);
       })},
      {"font-dialog-spacing-script-direction",
       "rvActionFonts1",
       [](ActionFixture& f) {
         selectHello(f);
         // The dialog answer changes several fields at once, and each must land in its own
         // TFontInfo field.
         f.prompts->font = [](editor::FontValues& v) {
           v.charSpacing = 3;
           v.charScale = 150;
           v.script = editor::FontValues::Script::Superscript;
           v.direction = BiDiMode::RightToLeft;
           v.family = QStringLiteral("Courier New");
         };
       },
       helloOnly([](const TFontInfo& s) {
         EXPECT_EQ(s.charSpacing, 3);
         EXPECT_EQ(s.charScale, 150);
         // Superscript is stored as a positive vertical shift; only the sign is checked.
         EXPECT_GT(s.vShift, 0);
         EXPECT_EQ(s.biDiMode, BiDiMode::RightToLeft);
         EXPECT_EQ(s.fontName, QStringLiteral("Courier New"));
       })},
      {"text-colour",
       "rvActionFontColor1",
       [](ActionFixture& f) {
         selectHello(f);
         // The prompt's colour is what the colour dialog returns for this command.
         f.prompts->color = kRed;
       },
       helloOnly([](const TFontInfo& s) { EXPECT_EQ(s.color, rgbColor(255, 0, 0)); })},
      {"text-background",
       "rvActionFontBackColor1",
       [](ActionFixture& f) {
         selectHello(f);
         f.prompts->color = QColor(255, 255, 0);
       },
       helloOnly([](const TFontInfo& s) { EXPECT_EQ(s.backColor, rgbColor(255, 255, 0)); })},
      {"text-right-to-left", "rvActionTextRTL1", selectHello,
       helloOnly([](const TFontInfo& s) { EXPECT_EQ(s.biDiMode, BiDiMode::RightToLeft); })},
      {"upper-case-keeps-styles",
       "rvActionCharCase1",
       [](ActionFixture& f) {
         // Bold is applied to "Hello" first and the undo stacks are cleared. The test's single
         // undo then returns to the bolded document, not to the plain one.
         f.select(0, 5);
         f.a("rvActionFontBold1")->trigger();
         f.editor.document()->clearUndoRedoStacks();
         // Offsets 3 to 8 ("lo wo") cross the run boundary at 5, so the case change must touch two
         // runs with different formatting.
         f.select(3, 8);
         f.prompts->charCase = editor::CharCase::Upper;
       },
       [](const Document& before, const Document& after) {
         ASSERT_EQ(after.items.size(), 3u);
         // Only "lo" and " wo" are upper-cased, and each run keeps its own bold or plain style.
         EXPECT_EQ(after.items[0].text, QStringLiteral("HelLO"));
         EXPECT_EQ(after.items[1].text, QStringLiteral(" WOrld"));
         EXPECT_TRUE(textStyle(after, 0).style & FontStyle::Bold);
         EXPECT_FALSE(textStyle(after, 1).style & FontStyle::Bold);
         secondUntouched(before, after);
       }},
  };
}

// Every case puts the caret in the first paragraph without a selection, so only that paragraph's
// style may change.
std::vector<Case> paragraphCases()
{
  return {
      {"increase-indent", "rvActionIndentInc1", caretInFirst,
       firstPara([](const TParaInfo& p) { EXPECT_EQ(p.leftIndent, 24); })},
      {"line-spacing-150", "rvActionLineSpacing1501", caretInFirst, firstPara([](const TParaInfo& p) {
         // The value 150 must come with the Percent type; the double-spacing case expects 200.
         EXPECT_EQ(p.lineSpacing, 150);
         EXPECT_EQ(p.lineSpacingType, LineSpacingType::Percent);
       })},
      {"double-spacing", "rvActionLineSpacing2001", caretInFirst,
       firstPara([](const TParaInfo& p) { EXPECT_EQ(p.lineSpacing, 200); })},
      {"word-wrap-off", "rvActionWordWrap1", caretInFirst,
       firstPara([](const TParaInfo& p) { EXPECT_TRUE(p.options & ParaOption::NoWrap); })},
      {"paragraph-right-to-left", "rvActionParaRTL1", caretInFirst,
       firstPara([](const TParaInfo& p) { EXPECT_EQ(p.biDiMode, BiDiMode::RightToLeft); })},
      {"paragraph-colour",
       "rvActionParaColor1",
       [](ActionFixture& f) {
         caretInFirst(f);
         f.prompts->color = kRed;
       },
       firstPara([](const TParaInfo& p) { EXPECT_EQ(p.background.color, rgbColor(255, 0, 0)); })},
      {"paragraph-dialog",
       "rvActionParagraph1",
       [](ActionFixture& f) {
         caretInFirst(f);
         // Fields the answer leaves alone must keep their values, as the left-indent and
         // keep-lines-together checks below show.
         f.prompts->paragraph = [](editor::ParagraphValues& v) {
           v.alignment = Alignment::Center;
           v.spaceBefore = 6;
           v.rightIndent = 10;
           v.keepWithNext = true;
           v.tabs = {TabStop{TabAlign::Right, 200, QStringLiteral(".")}};
         };
       },
       firstPara([](const TParaInfo& p) {
         EXPECT_EQ(p.alignment, Alignment::Center);
         EXPECT_EQ(p.spaceBefore, 6);
         EXPECT_EQ(p.rightIndent, 10);
         // The dialog answer did not touch the left indent, so it stays 0.
         EXPECT_EQ(p.leftIndent, 0);
         EXPECT_TRUE(p.options & ParaOption::KeepWithNext);
         EXPECT_FALSE(p.options & ParaOption::KeepLinesTogether);
         ASSERT_EQ(p.tabs.size(), 1);
         EXPECT_EQ(p.tabs[0].position, 200);
         EXPECT_EQ(p.tabs[0].align, TabAlign::Right);
         EXPECT_EQ(p.tabs[0].leader, QStringLiteral("."));
       })},
      {"borders-and-shading",
       "rvActionParaBorder1",
       [](ActionFixture& f) {
         caretInFirst(f);
         // Only the left side is switched off. The other sides keep the dialog's starting state,
         // and the top check expects that side to be visible.
         f.prompts->border = [](editor::ParaBorderValues& v) {
           v.style = BorderStyle::Double;
           v.width = 2;
           v.sides.left = false;
           v.padding = 4;
           v.background = QColor(0, 255, 0);
         };
       },
       firstPara([](const TParaInfo& p) {
         EXPECT_EQ(p.border.style, BorderStyle::Double);
         EXPECT_EQ(p.border.width, 2);
         EXPECT_FALSE(p.border.visibleBorders.left);
         EXPECT_TRUE(p.border.visibleBorders.top);
         // The dialog's padding lands in the border offsets; only the top offset is checked.
         EXPECT_EQ(p.border.borderOffsets.top, 4);
         EXPECT_EQ(p.background.color, rgbColor(0, 255, 0));
       })},
  };
}

// Returns the first list marker. With none, it records a non-fatal failure and returns a default
// Item so the caller's checks still run.
Item markerOf(const Document& d)
{
  for (const Item& it : d.items)
    if (it.kind == ItemKind::Marker)
      return it;
  ADD_FAILURE() << "no list marker";
  return {};
}

std::vector<Case> listAndInsertCases()
{
  return {
      {"bullets", "rvActionParaBullets1", caretInFirst,
       [](const Document&, const Document& after) {
         // Bullets on one paragraph add exactly one marker and leave the second paragraph's text
         // at the end.
         const Item m = markerOf(after);
         EXPECT_EQ(after.styles.listStyles[m.listNo].levels[0].listType, ListType::Bullet);
         EXPECT_EQ(after.items.back().text, QStringLiteral("Second line"));
         EXPECT_EQ(std::count_if(after.items.begin(), after.items.end(),
                                 [](const Item& i) { return i.kind == ItemKind::Marker; }),
                   1);
       }},
      {"numbering-restarts-at-five",
       "rvActionParaList1",
       [](ActionFixture& f) {
         // Offsets 0 to 15 run from "Hello" into "Second line", so both paragraphs get a marker;
         // the first one carries the restart at 5.
         f.select(0, 15);
         f.prompts->list = [](editor::ListValues& v) {
           v.kind = editor::ListValues::Kind::UpperRoman;
           v.restart = true;
           v.startFrom = 5;
         };
       },
       [](const Document&, const Document& after) {
         const Item m = markerOf(after);
         EXPECT_EQ(after.styles.listStyles[m.listNo].levels[0].listType, ListType::UpperRoman);
         EXPECT_EQ(m.startFrom, 5);
         EXPECT_TRUE(m.reset);
         EXPECT_EQ(std::count_if(after.items.begin(), after.items.end(),
                                 [](const Item& i) { return i.kind == ItemKind::Marker; }),
                   2);
       }},
      {"hyperlink-keeps-blanks",
       "rvActionInsertHyperlink1",
       [](ActionFixture& f) {
         // Offsets 6 to 11 select "world". The dialog must be filled with that text, and a target
         // containing a space and a slash must be stored verbatim as the item's tag.
         f.select(6, 11);
         f.prompts->link = [](editor::HyperlinkValues& v) {
           EXPECT_EQ(v.text, QStringLiteral("world"));
           v.target = QStringLiteral("my letters/old file.qvd");
         };
       },
       [](const Document& before, const Document& after) {
         ASSERT_EQ(after.items.size(), 3u);
         EXPECT_EQ(after.items[1].text, QStringLiteral("world"));
         EXPECT_EQ(after.items[1].tag, QStringLiteral("my letters/old file.qvd"));
         // Only the linked run gets the jump flag; the run before it does not.
         EXPECT_TRUE(textStyle(after, 1).jump);
         EXPECT_FALSE(textStyle(after, 0).jump);
         secondUntouched(before, after);
       }},
      {"editing-a-link-at-the-caret",
       "rvActionInsertHyperlink1",
       [](ActionFixture& f) {
         // A link is made first and the undo stacks are cleared. The caret then sits at 8 inside
         // the link with nothing selected, and the dialog must open filled with the link's target
         // and text.
         f.select(6, 11);
         f.prompts->link = [](editor::HyperlinkValues& v) { v.target = QStringLiteral("old"); };
         f.a("rvActionInsertHyperlink1")->trigger();
         f.editor.document()->clearUndoRedoStacks();
         f.caret(8);
         f.prompts->link = [](editor::HyperlinkValues& v) {
           EXPECT_EQ(v.target, QStringLiteral("old"));
           EXPECT_EQ(v.text, QStringLiteral("world"));
           v.target = QStringLiteral("new place");
           v.text = QStringLiteral("there");
         };
       },
       [](const Document&, const Document& after) {
         ASSERT_EQ(after.items.size(), 3u);
         // Changing the text in the dialog replaces the linked run's text as well as its tag.
         EXPECT_EQ(after.items[1].text, QStringLiteral("there"));
         EXPECT_EQ(after.items[1].tag, QStringLiteral("new place"));
       }},
      {"symbol",
       "rvActionInsertSymbol1",
       [](ActionFixture& f) {
         f.caret(5);
         // Caret 5 is right after "Hello".
         f.prompts->symbol = [](editor::SymbolValues& v) { v.character = 0x2122; };
       },
       [](const Document& before, const Document& after) {
         // Item texts are joined with '|'. The check fails if the symbol ends up in an item of its
         // own instead of directly after "Hello" in the same text.
         QString all;
         for (const Item& i : after.items)
           all += i.text + QLatin1Char('|');
         EXPECT_TRUE(all.startsWith(QStringLiteral("Hello") + QChar(0x2122))) << all.toStdString();
         secondUntouched(before, after);
       }},
      {"page-break-splits-the-paragraph", "rvActionInsertPageBreak1", [](ActionFixture& f) { f.caret(6); },
       [](const Document& before, const Document& after) {
         // Caret 6 splits "Hello world" after the space. The new paragraph "world" carries the
         // page-break flag, and the untouched second paragraph does not.
         ASSERT_EQ(after.items.size(), 3u);
         EXPECT_EQ(after.items[0].text, QStringLiteral("Hello "));
         EXPECT_EQ(after.items[1].text, QStringLiteral("world"));
         EXPECT_TRUE(after.items[1].flags & ItemFlag::StartsNewPage);
         EXPECT_FALSE(after.items[2].flags & ItemFlag::StartsNewPage);
         secondUntouched(before, after);
       }},
      {"horizontal-line", "rvActionInsertHLine1", [](ActionFixture& f) { f.caret(11); },
       [](const Document& before, const Document& after) {
         // Caret 11 is the end of the first paragraph. The line item is followed by an empty text
         // paragraph before the second paragraph, giving four items.
         ASSERT_EQ(after.items.size(), 4u);
         EXPECT_EQ(after.items[0].text, QStringLiteral("Hello world"));
         EXPECT_EQ(after.items[1].kind, ItemKind::Line);
         EXPECT_EQ(after.items[2].kind, ItemKind::Text);
         EXPECT_TRUE(after.items[2].text.isEmpty());
         secondUntouched(before, after);
       }},
      {"document-background-colour",
       "rvActionColor1",
       [](ActionFixture& f) { f.prompts->color = QColor(0xE4, 0xE4, 0xE4); },
       [](const Document& before, const Document& after) {
         // This is a document-level setting, so the items must be equal to those before.
         EXPECT_EQ(after.background.color, rgbColor(0xE4, 0xE4, 0xE4));
         EXPECT_EQ(after.items, before.items);
       }},
      {"background-picture",
       "rvActionBackground1",
       [](ActionFixture& f) {
         f.prompts->background = [](editor::BackgroundValues& v) {
           // A small 4×4 tile is enough, since the check only decodes its size back after storage.
           QImage tile(4, 4, QImage::Format_RGB32);
           tile.fill(Qt::blue);
           v.picture = tile;
           v.style = int(BackgroundStyle::Centered);
           v.color = QColor(Qt::yellow);
         };
       },
       [](const Document& before, const Document& after) {
         EXPECT_EQ(after.background.style, int(BackgroundStyle::Centered));
         // The picture is stored as BMP file data, which starts with the "BM" signature.
         EXPECT_TRUE(after.background.bitmap.startsWith("BM"));
         EXPECT_EQ(QImage::fromData(after.background.bitmap).size(), QSize(4, 4));
         EXPECT_EQ(after.background.color, rgbColor(255, 255, 0));
         EXPECT_EQ(after.items, before.items);
       }},
  };
}

// Parameterised over Case; the three suites below feed it.
class ActionModel : public ::testing::TestWithParam<Case> {};

TEST_P(ActionModel, ChangesTheModelAsOneUndoStep)
{
  const Case& c = GetParam();
  // Each case gets a fresh two-paragraph document, so cases never see each other's edits.
  ActionFixture f(test::twoParagraphs());
  c.prepare(f);
  // Taken after prepare, so edits made in prepare are part of the baseline that undo must restore.
  const Document before = f.model();
  // The action must be enabled in the prepared state; otherwise the case stops here.
  ASSERT_TRUE(f.a(c.action)->isEnabled()) << c.action;
  EXPECT_TRUE(f.runAsOneStep(c.action));
  const Document after = f.model();
  // Every command must change something, so a command that silently does nothing cannot pass the
  // undo check.
  EXPECT_NE(after, before);
  c.check(before, after);
  // A single undo must give back the exact "before" document, which is what makes the command one
  // step.
  f.editor.undo();
  EXPECT_EQ(f.model(), before);
}

// The three suites run the same test body over different tables of cases.
INSTANTIATE_TEST_SUITE_P(Text, ActionModel, ::testing::ValuesIn(textCases()), test::caseName<Case>);
INSTANTIATE_TEST_SUITE_P(Paragraph, ActionModel, ::testing::ValuesIn(paragraphCases()), test::caseName<Case>);
INSTANTIATE_TEST_SUITE_P(ListsAndInserts, ActionModel, ::testing::ValuesIn(listAndInsertCases()), test::caseName<Case>);

TEST(ActionModel, CancelledDialogsChangeNothing)
{
  // Each command here opens a dialog, and no prompt answer is set. The command must then neither
  // change the model nor leave an undo step.
  for (const char* name : {"rvActionFontEx1", "rvActionParagraph1", "rvActionParaBorder1", "rvActionParaList1",
                           "rvActionInsertTable1", "rvActionInsertHyperlink1", "rvActionInsertSymbol1",
                           "rvActionBackground1", "rvActionFontColor1", "rvActionColor1", "rvActionInsertPicture1"}) {
    // A fresh fixture per command means one command's outcome cannot affect the next.
    ActionFixture f(test::twoParagraphs());
    f.select(0, 5);
    const Document before = f.model();
    f.a(name)->trigger();
    EXPECT_EQ(f.model(), before) << name;
    EXPECT_EQ(f.editor.document()->availableUndoSteps(), 0) << name;
  }
}

// nextSize maps a size and a step to the next size. Grow and Shrink move by amounts that depend on
// the size (12 grows to 14, 28 to 36, 72 to 82), while one-point steps move by 1. The values 1 and
// 1638 are bounds that one-point steps do not pass.
TEST(ActionModel, SizeSteps)
{
  using Z = editor::FontSizeAction::Step;
  struct Row {
    int from;
    Z step;
    int to;
  } rows[] = {{12, Z::Grow, 14},          {12, Z::GrowOnePoint, 13}, {12, Z::Shrink, 11}, {12, Z::ShrinkOnePoint, 11},
              {72, Z::Grow, 82},          {8, Z::Shrink, 7},         {1, Z::ShrinkOnePoint, 1}, {28, Z::Grow, 36},
              {1638, Z::GrowOnePoint, 1638}};
  for (const Row& r : rows)
    EXPECT_EQ(editor::FontSizeAction::nextSize(r.from, r.step), r.to) << r.from << " " << int(r.step);
}

TEST(ActionModel, GrowingAMixedSelectionStepsEachRunFromItsOwnSize)
{
  // "Hello" is set to 12 through the font dialog while " world" keeps its own size.
  ActionFixture f(test::twoParagraphs());
  f.select(0, 5);
  f.prompts->font = [](editor::FontValues& v) { v.size = 12; };
  f.a("rvActionFontEx1")->trigger();
  // The whole first paragraph (0 to 11) is grown at once. "Hello" goes from 12 to 14 and " world"
  // steps from its own size to 11, rather than both taking one size.
  f.select(0, 11);
  f.a("rvActionFontGrow1")->trigger();
  const Document d = f.model();
  EXPECT_EQ(textStyle(d, 0).size, 14);
  EXPECT_EQ(textStyle(d, 1).size, 11);
}

TEST(ActionModel, IndentStopsAt200AndDecreaseStopsAtZero)
{
  ActionFixture f(test::twoParagraphs());
  // At caret 0 the left indent is 0, so decrease starts disabled.
  f.caret(0);
  EXPECT_FALSE(f.a("rvActionIndentDec1")->isEnabled());
  // One increase adds 24 (see the increase-indent case), so nine increases reach the 200 cap;
  // twelve make sure the extra ones do not pass it.
  for (int i = 0; i < 12; ++i)
    f.a("rvActionIndentInc1")->trigger();
  EXPECT_EQ(paraStyle(f.model(), 0).leftIndent, 200);
  EXPECT_FALSE(f.a("rvActionIndentInc1")->isEnabled());
  EXPECT_TRUE(f.a("rvActionIndentDec1")->isEnabled());
  // Twelve decreases likewise bottom out at 0.
  for (int i = 0; i < 12; ++i)
    f.a("rvActionIndentDec1")->trigger();
  EXPECT_EQ(paraStyle(f.model(), 0).leftIndent, 0);
}

TEST(ActionModel, RemovePageBreakFollowsTheCaret)
{
  ActionFixture f(test::twoParagraphs());
  // Caret 12 is the start of "Second line", which has no page break yet, so removal is disabled.
  f.caret(12);
  EXPECT_FALSE(f.a("rvActionRemovePageBreak1")->isEnabled());
  // At a paragraph start, the break flags that paragraph (item 1) instead of splitting text.
  f.a("rvActionInsertPageBreak1")->trigger();
  EXPECT_TRUE(f.a("rvActionRemovePageBreak1")->isEnabled());
  EXPECT_TRUE(f.model().items[1].flags & ItemFlag::StartsNewPage);
  // Removal is one undo step and clears the flag, after which the action is disabled again.
  EXPECT_TRUE(f.runAsOneStep("rvActionRemovePageBreak1"));
  EXPECT_FALSE(f.model().items[1].flags & ItemFlag::StartsNewPage);
  EXPECT_FALSE(f.a("rvActionRemovePageBreak1")->isEnabled());
  // The first paragraph has no break, so the action stays disabled there.
  f.caret(3);
  EXPECT_FALSE(f.a("rvActionRemovePageBreak1")->isEnabled());
}

TEST(ActionModel, CheckedStatesFollowTheCaret)
{
  ActionFixture f(test::twoParagraphs());
  // Three commands run on the first paragraph, then the caret is set again so the checked states
  // are read for that position.
  f.caret(3);
  f.a("rvActionLineSpacing2001")->trigger();
  f.a("rvActionParaBullets1")->trigger();
  f.a("rvActionParaRTL1")->trigger();
  f.caret(3);
  EXPECT_TRUE(f.a("rvActionLineSpacing2001")->isChecked());
  EXPECT_FALSE(f.a("rvActionLineSpacing1001")->isChecked());
  EXPECT_TRUE(f.a("rvActionParaBullets1")->isChecked());
  EXPECT_FALSE(f.a("rvActionParaNumbering1")->isChecked());
  EXPECT_TRUE(f.a("rvActionParaRTL1")->isChecked());
  // Word wrap is checked while the paragraph wraps; it was never turned off here.
  EXPECT_TRUE(f.a("rvActionWordWrap1")->isChecked());
  // Caret 15 is in the second paragraph, which keeps single spacing, no list and left-to-right.
  f.caret(15);
  EXPECT_TRUE(f.a("rvActionLineSpacing1001")->isChecked());
  EXPECT_FALSE(f.a("rvActionLineSpacing2001")->isChecked());
  EXPECT_FALSE(f.a("rvActionParaBullets1")->isChecked());
  EXPECT_FALSE(f.a("rvActionParaRTL1")->isChecked());
  // Numbering over a bulleted paragraph turns it into a numbered one; again takes the list away.
  f.caret(3);
  f.a("rvActionParaNumbering1")->trigger();
  EXPECT_TRUE(f.a("rvActionParaNumbering1")->isChecked());
  // The marker's list style switches from bullets to Decimal rather than a second list being
  // added.
  EXPECT_EQ(f.model().styles.listStyles[markerOf(f.model()).listNo].levels[0].listType, ListType::Decimal);
  f.a("rvActionParaNumbering1")->trigger();
  EXPECT_FALSE(f.a("rvActionParaNumbering1")->isChecked());
  for (const Item& i : f.model().items)
    EXPECT_NE(i.kind, ItemKind::Marker);
}

TEST(ActionModel, ChangeCaseNeedsASelection)
{
  ActionFixture f(test::twoParagraphs());
  // A bare caret at 2 is not enough; any selection, here "Hel", enables the command.
  f.caret(2);
  EXPECT_FALSE(f.a("rvActionCharCase1")->isEnabled());
  f.select(0, 3);
  EXPECT_TRUE(f.a("rvActionCharCase1")->isEnabled());
}

TEST(ActionModel, ShowSpecialCharactersLeavesTheDocumentAlone)
{
  ActionFixture f(test::twoParagraphs());
  const Document before = f.model();
  // Turning on special characters sets a QTextDocument display flag only. The model, the modified
  // flag and the undo stack stay as they were, and a second trigger clears the flag.
  f.a("rvActionShowSpecialCharacters1")->trigger();
  EXPECT_TRUE(f.a("rvActionShowSpecialCharacters1")->isChecked());
  EXPECT_TRUE(f.editor.document()->defaultTextOption().flags() & QTextOption::ShowTabsAndSpaces);
  EXPECT_EQ(f.model(), before);
  EXPECT_FALSE(f.editor.isModified());
  EXPECT_EQ(f.editor.document()->availableUndoSteps(), 0);
  f.a("rvActionShowSpecialCharacters1")->trigger();
  EXPECT_FALSE(f.editor.document()->defaultTextOption().flags() & QTextOption::ShowTabsAndSpaces);
}

TEST(ActionModel, PicturesOnTheBaselineInTheirOwnClass)
{
  QTemporaryDir dir;
  QImage image(6, 3, QImage::Format_RGB32);
  image.fill(Qt::red);
  // Each row saves the same 6×3 image in one format. PNG and PPM both end up as TPNGObject, while
  // BMP and JPEG keep their own classes.
  struct Row {
    const char* file;
    const char* format;
    const char* className;
  } rows[] = {{"a.bmp", "BMP", "TBitmap"}, {"b.png", "PNG", "TPNGObject"}, {"c.jpg", "JPEG", "TJPEGImage"},
              {"d.ppm", "PPM", "TPNGObject"}};
  for (const Row& r : rows) {
    const QString path = dir.filePath(QLatin1String(r.file));
    ASSERT_TRUE(image.save(path, r.format)) << r.file;
    ActionFixture f(test::twoParagraphs());
    // Caret 5 splits "Hello" from " world", so the picture becomes item 1 of four.
    f.caret(5);
    f.prompts->pictureFile = path;
    EXPECT_TRUE(f.runAsOneStep("rvActionInsertPicture1")) << r.file;
    // The file dialog is asked with the "bmp" suffix for every format.
    EXPECT_EQ(f.prompts->pictureSuffixAsked, QStringLiteral("bmp"));
    const Document d = f.model();
    ASSERT_EQ(d.items.size(), 4u) << r.file;
    EXPECT_EQ(d.items[1].kind, ItemKind::Picture);
    EXPECT_EQ(d.items[1].picture.className, QLatin1String(r.className)) << r.file;
    EXPECT_EQ(d.items[1].vAlign, 0);
    // The stored data must decode back to the original 6×3 size.
    EXPECT_EQ(QImage::fromData(d.items[1].picture.data).size(), QSize(6, 3)) << r.file;
  }
  // Not a picture: a message, nothing inserted.
  ActionFixture f(test::twoParagraphs());
  // This file has a .bmp name but text content. Insertion must show exactly one message and leave
  // the two items alone.
  QFile text(dir.filePath("x.bmp"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a picture");
  text.close();
  f.prompts->pictureFile = text.fileName();
  f.a("rvActionInsertPicture1")->trigger();
  EXPECT_EQ(f.prompts->messages.size(), 1);
  EXPECT_EQ(f.model().items.size(), 2u);
}

TEST(ActionModel, ItemPropertiesOfAPictureAndALine)
{
  QTemporaryDir dir;
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::green);
  ASSERT_TRUE(image.save(dir.filePath("p.png")));
  ActionFixture f(test::twoParagraphs());
  f.caret(5);
  // Before insertion, the caret at 5 sits between text with no item to edit, so the command is
  // disabled.
  EXPECT_FALSE(f.a("rvActionItemProperties1")->isEnabled());
  f.prompts->pictureFile = dir.filePath("p.png");
  f.a("rvActionInsertPicture1")->trigger();
  // The caret is set back to 5 after insertion, where the command now finds the picture.
  f.caret(5);
  EXPECT_TRUE(f.a("rvActionItemProperties1")->isEnabled());
  // The dialog must show the picture's natural width of 8. The answer changes only size,
  // alignment, spacing and alt text.
  f.prompts->picture = [](editor::PictureValues& v) {
    EXPECT_EQ(v.naturalWidth, 8);
    v.width = 40;
    v.height = 20;
    v.vAlign = 1;
    v.spacing = 5;
    v.altText = QStringLiteral("green square");
  };
  const Document before = f.model();
  EXPECT_TRUE(f.runAsOneStep("rvActionItemProperties1"));
  const Document changed = f.model();
  const Item& p = changed.items[1];
  EXPECT_EQ(p.extras.width, 40);
  EXPECT_EQ(p.extras.height, 20);
  EXPECT_EQ(p.vAlign, 1);
  EXPECT_EQ(p.extras.spacing, 5);
  EXPECT_EQ(p.extras.altText, QStringLiteral("green square"));
  // The picture data itself must be untouched; only the extras and alignment change.
  EXPECT_EQ(p.picture, before.items[1].picture);
  f.editor.undo();
  EXPECT_EQ(f.model(), before);

  // characterCount() counts the final paragraph separator, so minus one is the last caret
  // position, at the end of the second paragraph.
  f.caret(f.editor.document()->characterCount() - 1);
  f.a("rvActionInsertHLine1")->trigger();
  // The cursor is put on the block before the last one, which holds the newly inserted line, so
  // Item Properties edits the line.
  QTextCursor onLine(f.editor.document()->lastBlock().previous());
  f.editor.setTextCursor(onLine);
  EXPECT_TRUE(f.a("rvActionItemProperties1")->isEnabled());
  f.prompts->line = [](editor::LineValues& v) {
    v.color = QColor(0, 0, 255);
    v.style = 2;
    v.width = 4;
  };
  f.a("rvActionItemProperties1")->trigger();
  const Document d = f.model();
  // The line is found by kind, so the check does not depend on where it sits among the items.
  const auto line = std::find_if(d.items.begin(), d.items.end(), [](const Item& i) { return i.kind == ItemKind::Line; });
  ASSERT_NE(line, d.items.end());
  EXPECT_EQ(line->lineColor, rgbColor(0, 0, 255));
  EXPECT_EQ(line->lineStyle, 2);
  EXPECT_EQ(line->lineWidth, 4);
}

TEST(FindActions, FindNextReplaceAndReplaceAll)
{
  Document d = test::twoParagraphs();
  // In "cat Cat concatenate cat", "cat" occurs at 0, 4 (as "Cat"), 11 (inside "concatenate") and
  // 20. Only 0 and 20 are case-sensitive whole words.
  d.items[0].text = QStringLiteral("cat Cat concatenate cat");
  ActionFixture f(d);
  auto* find = qobject_cast<editor::FindAction*>(f.a("rvActionFind1"));
  f.caret(0);
  // Find opens the dialog once; the searches themselves run through findNext with explicit values.
  f.a("rvActionFind1")->trigger();
  EXPECT_EQ(f.prompts->findShown, 1);
  // The fields are the search text, the replacement, match case, whole words and the downward
  // direction.
  editor::FindValues v{QStringLiteral("cat"), QStringLiteral("dog"), /*matchCase=*/true, /*wholeWords=*/true, true};
  ASSERT_TRUE(find->findNext(v));
  EXPECT_EQ(f.editor.textCursor().selectionStart(), 0);
  // Find Next repeats the search: the case-sensitive whole word skips "Cat" and "concatenate".
  f.a("rvActionFindNext1")->trigger();
  EXPECT_EQ(f.editor.textCursor().selectionStart(), 20);
  // Upwards from the start, wrapping round to the end.
  v.down = false;
  f.caret(0);
  // Searching up from 0 finds nothing before the caret and wraps round to the last match at 20.
  ASSERT_TRUE(find->findNext(v));
  EXPECT_EQ(f.editor.textCursor().selectionStart(), 20);
  v.down = true;
  f.select(0, 3);
  // The selection equals a match, so replaceOne turns it into "dog" and moves on to the next match
  // at 20. "dog" has the same length as "cat", so the offsets do not shift.
  EXPECT_TRUE(find->replaceOne(v));
  EXPECT_TRUE(f.editor.toPlainText().startsWith(QStringLiteral("dog Cat")));
  EXPECT_EQ(f.editor.textCursor().selectionStart(), 20);
  // Replace All: one undo step, a count, no whole-word matches inside words.
  f.prompts->messages.clear();
  // Case-insensitive whole words now also match "Cat". The first word is already "dog", so there
  // are two replacements, and "concatenate" stays.
  v.matchCase = false;
  EXPECT_EQ(find->replaceAll(v), 2);
  EXPECT_EQ(f.model().items[0].text, QStringLiteral("dog dog concatenate dog"));
  // Undo takes back both replacements at once, so Replace All is a single step; redo restores
  // them.
  f.editor.undo();
  EXPECT_EQ(f.model().items[0].text, QStringLiteral("dog Cat concatenate cat"));
  f.editor.redo();
  // Replace All reported its count in one message, and the failed search adds a second.
  ASSERT_EQ(f.prompts->messages.size(), 1);
  EXPECT_TRUE(f.prompts->messages[0].contains(QLatin1Char('2')));
  v.text = QStringLiteral("nowhere");
  EXPECT_FALSE(find->findNext(v));
  EXPECT_EQ(f.prompts->messages.size(), 2);
  // Replacing text by text that contains it does not loop.
  v = editor::FindValues{QStringLiteral("dog"), QStringLiteral("dogdog"), false, false, true};
  EXPECT_EQ(find->replaceAll(v), 3);
}

} // namespace
