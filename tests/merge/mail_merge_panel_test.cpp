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
  return buildCsvTable({"Name,City", "cy,Rome", "Al,Oslo", "bo,Lima", "Di,Kiev"}, ",", false);
}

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
                              panel.BitBtn4->click(); // Abort is the one live control during a merge
                            return true;
                          }});
  }
  void selectRows(std::initializer_list<int> rows)
  {
    panel.SortGrid1->clearSelection();
    for (int r : rows)
      panel.SortGrid1->selectionModel()->select(panel.SortGrid1->model()->index(r, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
};

} // namespace

TEST_F(PanelFixture, ControlsAtStart)
{
  EXPECT_EQ(panel.BitBtn1->text(), "Open Csv");
  EXPECT_EQ(panel.BitBtn2->text(), "Merge");
  EXPECT_FALSE(panel.BitBtn2->isEnabled());
  EXPECT_EQ(panel.MMOptions->title(), " Merge Options ");
  EXPECT_EQ(panel.scope(), MergeScope::Selected);
  EXPECT_EQ(panel.BitBtn3->text(), "Clear");
  EXPECT_EQ(panel.BitBtn4->text(), "Abort");
  EXPECT_FALSE(panel.BitBtn4->isEnabled());
  EXPECT_EQ(panel.ListBox1->width(), 119);
  EXPECT_EQ(panel.SortGrid1->rowCount(), 1) << "one record row under the heading";
}

TEST_F(PanelFixture, ImportSortsCaseInsensitivelyAndSelectsFirstRecord)
{
  panel.BitBtn1Click();
  EXPECT_TRUE(panel.BitBtn2->isEnabled());
  ASSERT_EQ(panel.ListBox1->count(), 2);
  EXPECT_EQ(panel.ListBox1->item(1)->text(), "City");
  QStringList names;
  for (int r = 0; r < panel.SortGrid1->rowCount(); ++r)
    names << panel.SortGrid1->item(r, 0)->text();
  EXPECT_EQ(names, (QStringList{"Al", "bo", "cy", "Di"}));
  EXPECT_EQ(panel.Label1->text(), "Selected: 1 of 4");
  selectRows({1, 3});
  EXPECT_EQ(panel.Label1->text(), "Selected: 2 of 4");
  panel.SortGrid1->clearSelection();
  EXPECT_EQ(panel.Label1->text(), "Selected: 1 of 4");
}

TEST_F(PanelFixture, MergeSelectedRowsInGridOrderAfterSortingByCity)
{
  panel.BitBtn1Click();
  panel.SortGrid1->sortItems(1, Qt::AscendingOrder); // Kiev, Lima, Oslo, Rome
  selectRows({3, 0});
  panel.BitBtn2Click();
  EXPECT_EQ(printed, (QStringList{"Di/Kiev", "cy/Rome"}));
  EXPECT_EQ(document.items.at(0).text, "{Name}/{City}");
  EXPECT_TRUE(panel.BitBtn2->isEnabled());
  EXPECT_FALSE(panel.BitBtn4->isEnabled());
}

TEST_F(PanelFixture, AbortDuringThirdCopyStopsAfterIt)
{
  panel.BitBtn1Click();
  qobject_cast<QButtonGroup*>(panel.m_options)->button(0)->click();
  int finished = 0;
  QObject::connect(&panel, &MailMergePanel::mergeFinished, [&](const MergeResult& r) {
    ++finished;
    EXPECT_TRUE(r.aborted);
  });
  panel.BitBtn2Click();
  EXPECT_EQ(printed, (QStringList{"Al/Oslo", "bo/Lima", "cy/Rome"}));
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(document.items.at(0).text, "{Name}/{City}");
}

TEST_F(PanelFixture, FieldListInsertsPlaceholderAndShowsHint)
{
  QStringList inserted;
  QObject::connect(&panel, &MailMergePanel::insertField, [&](const QString& t) { inserted << t; });
  panel.ListBox1DblClick();
  EXPECT_EQ(inserted.size(), 0) << "empty list inserts nothing";
  panel.BitBtn1Click();
  panel.ListBox1->setCurrentRow(1);
  panel.ListBox1DblClick();
  ASSERT_EQ(inserted.size(), 1);
  EXPECT_EQ(inserted.at(0), "{City}");
  QStringList hint;
  QObject::connect(&panel, &MailMergePanel::statusHint, [&](const QString& t) { hint << t; });
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(panel.ListBox1, &enter);
  ASSERT_EQ(hint.size(), 1);
  EXPECT_EQ(hint.at(0), "Double click to insert field");
}

TEST(MailMergePanel, MergeWithoutEditorHooksReportsInsteadOfPretending)
{
  MailMergePanel panel;
  QString error;
  QObject::connect(&panel, &MailMergePanel::mergeFinished, [&](const MergeResult& r) { error = r.error; });
  panel.BitBtn2Click();
  EXPECT_TRUE(error.contains("converter"));
}

TEST_F(PanelFixture, ClearEmptiesGridAndFieldList)
{
  panel.BitBtn1Click();
  panel.ClearRows();
  EXPECT_EQ(panel.SortGrid1->rowCount(), 1);
  EXPECT_EQ(panel.SortGrid1->item(0, 0)->text(), "");
  EXPECT_EQ(panel.SortGrid1->columnWidth(0), 64);
  EXPECT_EQ(panel.ListBox1->count(), 0);
  EXPECT_FALSE(panel.BitBtn2->isEnabled());
  EXPECT_EQ(panel.Label1->text(), "Selected: 1 of 1");
}
