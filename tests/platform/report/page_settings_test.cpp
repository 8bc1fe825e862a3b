// Page settings in the document properties: defaults, fallbacks for missing or non-numeric lines, and the
// exact ten lines a page setup writes.
#include "platform/report/page_settings.h"

#include <gtest/gtest.h>

using namespace qv;

// Pins every default of a freshly constructed PageSettings. Margins are left, top, right, bottom
// in millimetres, as ReadsEveryLine shows below, so only the bottom margin (26) differs from the
// rest.
TEST(PageSettings, DefaultsMatchANewDocument)
{
  const PageSettings s;
  EXPECT_EQ(s.margins, (PrintMargins{20, 20, 20, 26}));
  EXPECT_EQ(s.headerDistanceMM, 20);
  EXPECT_EQ(s.footerDistanceMM, 20);
  // Alignment 0 places a band at the left of the text area and 1 at the right, as expectedLeft in
  // the PDF tests reads them; 2 is centred.
  EXPECT_EQ(s.header.alignment, 0);
  EXPECT_EQ(s.footer.alignment, 1);
  EXPECT_TRUE(s.header.printOnFirstPage);
  EXPECT_TRUE(s.footer.printOnFirstPage);
  EXPECT_EQ(s.header.font.family(), "Arial");
  EXPECT_EQ(s.header.font.pointSize(), 8);
  EXPECT_EQ(s.footer.color, QColor(Qt::black));
  EXPECT_EQ(s.firstPageNumber, 1);
}

TEST(PageSettings, EmptyPropertiesGiveTheDefaults)
{
  // runWide carries non-default values for fields that document lines control, so the test can
  // show that reading puts defaults in their place instead of keeping these values.
  PageSettings runWide;
  runWide.header.text = "left over";
  runWide.header.alignment = 2;
  runWide.margins = {1, 2, 3, 4};
  runWide.footer.printOnFirstPage = false;
  // With no lines at all, every document-controlled field falls back to its default, not to
  // runWide's value: text "left over" becomes "", alignment 2 becomes 0, and margins {1,2,3,4}
  // become {20,20,20,26}.
  const PageSettings s = ReadPageProperties({}, runWide);
  EXPECT_EQ(s.header.text, "");
  EXPECT_EQ(s.footer.text, "");
  EXPECT_EQ(s.header.alignment, 0);
  EXPECT_EQ(s.footer.alignment, 1);
  EXPECT_TRUE(s.footer.printOnFirstPage);
  EXPECT_EQ(s.margins, (PrintMargins{20, 20, 20, 26}));
}

TEST(PageSettings, RunWideValuesSurviveReading)
{
  // First page number, band font and band colour are not stored in document lines, so they must
  // come through from runWide unchanged.
  PageSettings runWide;
  runWide.firstPageNumber = 5;
  runWide.header.font = QFont("Courier New", 14);
  runWide.footer.color = Qt::red;
  // One document line is enough to go through the reading path. That line must not reset the
  // run-wide fields.
  const PageSettings s = ReadPageProperties({"HeaderText=x"}, runWide);
  EXPECT_EQ(s.firstPageNumber, 5);
  EXPECT_EQ(s.header.font.family(), "Courier New");
  EXPECT_EQ(s.footer.color, QColor(Qt::red));
}

TEST(PageSettings, ReadsEveryLine)
{
  // "Author" is not a page setting and must be ignored. FooterText holds an '=' of its own, so
  // only the first '=' splits name from value. The margins accept a negative value, leading blanks
  // and an explicit '+'.
  const QStringList props{"Author=someone",       "HeaderText=Page &p of &P", "FooterText=a=b", "HeaderAlign=2",
                          "FooterAlign=0",        "HeaderFP=0",               "FooterFP=7",     "LeftMarginMM=10",
                          "TopMarginMM=-3",       "RightMarginMM=  15",       "BottomMarginMM=+40"};
  const PageSettings s = ReadPageProperties(props);
  EXPECT_EQ(s.header.text, "Page &p of &P");
  EXPECT_EQ(s.footer.text, "a=b") << "the value runs to the end of the line";
  EXPECT_EQ(s.header.alignment, 2);
  EXPECT_EQ(s.footer.alignment, 0);
  EXPECT_FALSE(s.header.printOnFirstPage);
  EXPECT_TRUE(s.footer.printOnFirstPage) << "any number but 0 is true";
  EXPECT_EQ(s.margins, (PrintMargins{10, -3, 15, 40}));
}

// One bad value with a name for SCOPED_TRACE; the same value is fed to every numeric key.
struct FallbackCase {
  const char* name;
  const char* line;
};

TEST(PageSettings, NonNumericValuesFallBack)
{
  // Leading blanks are accepted (ReadsEveryLine), but a trailing or inner blank is not. Decimals,
  // values too large for an int, and a lone sign also count as non-numeric.
  const FallbackCase cases[] = {{"letters", "abc"},      {"empty", ""},           {"trailing-blank", "12 "},
                                {"decimal", "12.5"},     {"overflow", "99999999999"}, {"sign-only", "-"},
                                {"inner-blank", "1 2"}};
  for (const FallbackCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString v = QString::fromUtf8(c.line);
    // Every numeric key gets the same bad value, and every field must keep its default. So a bad
    // value never reads as 0 or as a partly parsed number.
    const PageSettings s = ReadPageProperties({"HeaderAlign=" + v, "FooterAlign=" + v, "HeaderFP=" + v,
                                               "FooterFP=" + v, "LeftMarginMM=" + v, "TopMarginMM=" + v,
                                               "RightMarginMM=" + v, "BottomMarginMM=" + v});
    EXPECT_EQ(s.header.alignment, 0);
    EXPECT_EQ(s.footer.alignment, 1);
    EXPECT_TRUE(s.header.printOnFirstPage);
    EXPECT_TRUE(s.footer.printOnFirstPage);
    EXPECT_EQ(s.margins, (PrintMargins{20, 20, 20, 26}));
  }
}

TEST(PageSettings, NamesMatchWithoutCaseAndTheFirstLineWins)
{
  // The lowercase line comes first and wins over the correctly cased duplicate (11, not 12). The
  // bare "HeaderText" has no '=' and is skipped, so "headertext=H" supplies the text.
  const PageSettings s = ReadPageProperties({"leftmarginmm=11", "LeftMarginMM=12", "HeaderText", "headertext=H"});
  EXPECT_EQ(s.margins.left, 11);
  EXPECT_EQ(s.header.text, "H") << "a line without '=' names nothing";
}

// Write emits a fixed order: both texts, both alignments, both first-page flags as 0 or 1, then
// the four margins. An empty text still produces its line ("FooterText=").
TEST(PageSettings, WriteGivesExactlyTheTenLinesInOrder)
{
  PageSettings s;
  s.header.text = "- &p -";
  s.footer.text = "";
  s.header.alignment = 2;
  s.footer.alignment = 1;
  s.header.printOnFirstPage = false;
  s.footer.printOnFirstPage = true;
  // A zero margin and a margin wider than usual are written as given, with no clamping.
  s.margins = {25, 0, 7, 130};
  const QStringList expected{"HeaderText=- &p -", "FooterText=",     "HeaderAlign=2",  "FooterAlign=1",
                             "HeaderFP=0",        "FooterFP=1",      "LeftMarginMM=25", "TopMarginMM=0",
                             "RightMarginMM=7",   "BottomMarginMM=130"};
  EXPECT_EQ(WritePageProperties(s), expected);
}

// Font, colour and first page number are not written, but both sides keep them at their defaults,
// so whole-struct equality still holds. The '&' in the texts must survive the trip.
TEST(PageSettings, WriteThenReadRoundTrips)
{
  PageSettings s;
  s.header.text = "Quarterly report & summary";
  s.footer.text = "Page &p";
  s.header.alignment = 1;
  s.footer.alignment = 2;
  s.header.printOnFirstPage = false;
  s.margins = {31, 12, 9, 44};
  EXPECT_EQ(ReadPageProperties(WritePageProperties(s)), s);
}

// paperMM is set only when both lines are present and both are positive numbers. Names match
// without case and in either order, and the sizes are kept as given: 279 × 216 is not turned to
// portrait.
TEST(PageSettings, ThePaperComesFromItsTwoLinesTogether)
{
  const struct {
    const char* name;
    QStringList properties;
    QSizeF paper;
  } cases[] = {
      {"both lines", {"PaperWidthMM=148", "PaperHeightMM=210"}, QSizeF(148, 210)},
      {"landscape as given", {"paperheightmm=216", "PaperWidthMM=279"}, QSizeF(279, 216)},
      {"height missing", {"PaperWidthMM=148"}, QSizeF()},
      {"not a number", {"PaperWidthMM=A5", "PaperHeightMM=210"}, QSizeF()},
      {"zero", {"PaperWidthMM=0", "PaperHeightMM=210"}, QSizeF()},
      {"none", {}, QSizeF()},
  };
  for (const auto& c : cases) {
    const PageSettings s = ReadPageProperties(c.properties);
    EXPECT_EQ(s.paperMM, c.paper) << c.name;
    // Even when the paper was read, the write stays at the ten page-setup lines.
    EXPECT_EQ(WritePageProperties(s).size(), 10) << c.name << ": a page setup leaves the paper to the printer";
  }
}
