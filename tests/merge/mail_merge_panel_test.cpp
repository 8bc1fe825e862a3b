// The Mail Merge panel driven through its handlers: controls at start, import, sorting, selection label,
// field insertion, merge order with abort, Clear.
#include "merge/mail_merge_panel.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace qv;

namespace {

CsvTable people()
{
  // A heading row and four records whose names are deliberately out of order and mixed in case, so
  // sorting can be checked.
  return buildCsvTable({"Name,City", "cy,Rome", "Al,Oslo", "bo,Lima", "Di,Kiev"}, ",", false);
}

// The fixture replaces the file dialog with an import runner that returns people() and hands the
// panel its editor hooks. The first hook gives a copy of the template, and the second records each
// printed copy's text and presses Abort while the third copy prints.
struct PanelFixture : ::testing::Test {
  MailMergePanel panel;
  doc::Document document;
  QStringList printed;
  void SetUp() override
  {
    document.items.push_back(doc::textItem("{Name}/{City}", 0, 0));
    panel.setImportRunner([] { return std::optional<CsvImportResult>(CsvImportResult{true, {}, people()}); });
    panel.setEditorHooks({[this] { return document; },
                          [this](const doc::Document& copy, QString*) {
                            printed << copy.items.at(0).text;
                            if (printed.size() == 3)
                              panel.abortButton()->click(); // Abort is the one live control during a merge
                            return true;
                          }});
  }
  void selectRows(std::initializer_list<int> rows)
  {
    panel.recordGrid()->clearSelection();
    for (int r : rows)
      panel.recordGrid()->selectionModel()->select(panel.recordGrid()->model()->index(r, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
};

} // namespace

// Before any import, Merge and Abort are disabled, the scope is Selected, and the grid still shows
// one empty row.
TEST_F(PanelFixture, ControlsAtStart)
{
  EXPECT_EQ(panel.openCsvButton()->text(), "Open Csv");
  EXPECT_EQ(panel.mergeButton()->text(), "Merge");
  EXPECT_FALSE(panel.mergeButton()->isEnabled());
  EXPECT_EQ(panel.optionsBox()->title(), " Merge Options ");
  EXPECT_EQ(panel.scope(), MergeScope::Selected);
  EXPECT_EQ(panel.clearButton()->text(), "Clear");
  EXPECT_EQ(panel.abortButton()->text(), "Abort");
  EXPECT_FALSE(panel.abortButton()->isEnabled());
  EXPECT_EQ(panel.fieldList()->width(), 119);
  EXPECT_EQ(panel.recordGrid()->rowCount(), 1) << "one record row under the heading";
}

// Names are sorted ignoring case, giving Al, bo, cy, Di; a case-sensitive sort would put Al and Di
// before bo and cy. With the selection cleared, the label still reads 1 of 4.
TEST_F(PanelFixture, ImportSortsCaseInsensitivelyAndSelectsFirstRecord)
{
  panel.openCsv();
  EXPECT_TRUE(panel.mergeButton()->isEnabled());
  ASSERT_EQ(panel.fieldList()->count(), 2);
  EXPECT_EQ(panel.fieldList()->item(1)->text(), "City");
  QStringList names;
  for (int r = 0; r < panel.recordGrid()->rowCount(); ++r)
    names << panel.recordGrid()->item(r, 0)->text();
  EXPECT_EQ(names, (QStringList{"Al", "bo", "cy", "Di"}));
  EXPECT_EQ(panel.selectionLabel()->text(), "Selected: 1 of 4");
  selectRows({1, 3});
  EXPECT_EQ(panel.selectionLabel()->text(), "Selected: 2 of 4");
  panel.recordGrid()->clearSelection();
  EXPECT_EQ(panel.selectionLabel()->text(), "Selected: 1 of 4");
}

TEST_F(PanelFixture, MergeSelectedRowsInGridOrderAfterSortingByCity)
{
  panel.openCsv();
  // After sorting by City the rows read Di/Kiev, bo/Lima, Al/Oslo, cy/Rome.
  panel.recordGrid()->sortItems(1, Qt::AscendingOrder); // Kiev, Lima, Oslo, Rome
  // Row 3 is selected before row 0, yet the copies come out in grid order, Kiev first.
  selectRows({3, 0});
  panel.mergeRecords();
  EXPECT_EQ(printed, (QStringList{"Di/Kiev", "cy/Rome"}));
  EXPECT_EQ(document.items.at(0).text, "{Name}/{City}");
  EXPECT_TRUE(panel.mergeButton()->isEnabled());
  EXPECT_FALSE(panel.abortButton()->isEnabled());
}

TEST_F(PanelFixture, AbortDuringThirdCopyStopsAfterIt)
{
  panel.openCsv();
  // Clicking button 0 of the scope group makes the merge take every row from the top, as the first
  // three sorted records printed below show.
  qobject_cast<QButtonGroup*>(panel.scopeButtons())->button(0)->click();
  int finished = 0;
  QObject::connect(&panel, &MailMergePanel::mergeFinished, [&](const MergeResult& r) {
    ++finished;
    EXPECT_TRUE(r.aborted);
  });
  panel.mergeRecords();
  // The third copy is printed even though Abort is clicked during it, and mergeFinished is emitted
  // exactly once with aborted set.
  EXPECT_EQ(printed, (QStringList{"Al/Oslo", "bo/Lima", "cy/Rome"}));
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(document.items.at(0).text, "{Name}/{City}");
}

TEST_F(PanelFixture, FieldListInsertsPlaceholderAndShowsHint)
{
  QStringList inserted;
  QObject::connect(&panel, &MailMergePanel::insertField, [&](const QString& t) { inserted << t; });
  // With no fields loaded nothing is emitted. After import, row 1 ("City") is emitted wrapped in
  // braces.
  panel.insertSelectedField();
  EXPECT_EQ(inserted.size(), 0) << "empty list inserts nothing";
  panel.openCsv();
  panel.fieldList()->setCurrentRow(1);
  panel.insertSelectedField();
  ASSERT_EQ(inserted.size(), 1);
  EXPECT_EQ(inserted.at(0), "{City}");
  QStringList hint;
  QObject::connect(&panel, &MailMergePanel::statusHint, [&](const QString& t) { hint << t; });
  QEvent enter(QEvent::Enter);
  // Entering the field list emits the hint once, and leaving it emits an empty hint.
  QCoreApplication::sendEvent(panel.fieldList(), &enter);
  ASSERT_EQ(hint.size(), 1);
  EXPECT_EQ(hint.at(0), "Double click to insert field");
  // Leaving the list gives the status bar back.
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(panel.fieldList(), &leave);
  ASSERT_EQ(hint.size(), 2);
  EXPECT_EQ(hint.at(1), "");
}

// Without editor hooks, mergeRecords still emits mergeFinished, and the error it carries names the
// converter.
TEST(MailMergePanel, MergeWithoutEditorHooksReportsInsteadOfPretending)
{
  MailMergePanel panel;
  QString error;
  QObject::connect(&panel, &MailMergePanel::mergeFinished, [&](const MergeResult& r) { error = r.error; });
  panel.mergeRecords();
  EXPECT_TRUE(error.contains("converter"));
}

TEST_F(PanelFixture, ClearEmptiesGridAndFieldList)
{
  // Clear leaves one empty row with the first column 64 wide, an empty field list and Merge
  // disabled. That remaining row is not counted as a record.
  panel.openCsv();
  panel.clearRows();
  EXPECT_EQ(panel.recordGrid()->rowCount(), 1);
  EXPECT_EQ(panel.recordGrid()->item(0, 0)->text(), "");
  EXPECT_EQ(panel.recordGrid()->columnWidth(0), 64);
  EXPECT_EQ(panel.fieldList()->count(), 0);
  EXPECT_FALSE(panel.mergeButton()->isEnabled());
  EXPECT_EQ(panel.selectionLabel()->text(), "Selected: 0 of 0") << "the empty row left is no record";
}

TEST(MailMergePanel, NothingLoadedShowsNoRecords)
{
  MailMergePanel panel;
  EXPECT_EQ(panel.selectionLabel()->text(), "Selected: 0 of 0");
}
