// The wizard driven through its handlers: preview contents, labels, Import button, Other delimiter, results.
#include "merge/csv_import_dialog.h"
#include "support/scoped_config_home.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using qv::CsvImportDialog;

namespace {

// Wraps the dialog with a file chooser that records each filter and returns the chosen path, and a
// message sink that collects every message.
struct Wizard {
  CsvImportDialog dialog;
  QString chosen;
  QStringList filters;
  QStringList messages;

  Wizard()
  {
    dialog.setFileChooser([this](const QString& filter) {
      filters << filter;
      return chosen;
    });
    dialog.setMessageSink([this](const QString& text) { messages << text; });
  }
  // Setting chosen and then calling the Select File handler loads that file; an empty path acts
  // like a cancelled chooser.
  void load(const QString& path)
  {
    chosen = path;
    dialog.BtnLoadClick();
  }
  // Found by their designer names, which the language tables and stored layouts also use.
  template <typename T>
  T* control(const char* name) const
  {
    T* found = dialog.findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  QComboBox* delimiterType() const { return control<QComboBox>("DelimiterType"); }
  QLineEdit* delimiterEdit() const { return control<QLineEdit>("Edit1"); }
  QLabel* delimiterCaption() const { return control<QLabel>("Label4"); }
  QCheckBox* skipHeaderRow() const { return control<QCheckBox>("SkipHeaderRow"); }
  QLabel* rowCount() const { return control<QLabel>("Label1"); }
  QLabel* columnCount() const { return control<QLabel>("Label2"); }
  QLabel* previewNote() const { return control<QLabel>("Label5"); }
  QPushButton* importButton() const { return control<QPushButton>("BtnImport"); }
  QPushButton* cancelButton() const { return control<QPushButton>("Button1"); }
  // previewCell takes the column first and the row second.
  QStringList previewRow(int row) const
  {
    QStringList cells;
    for (int c = 0; c < dialog.previewColumnCount(); ++c)
      cells << dialog.previewCell(c, row);
    return cells;
  }
};

} // namespace

// Before any file is loaded the preview is a blank 5 by 5 grid, Import is disabled, and the
// delimiter reads as a comma.
TEST(CsvImportDialog, StartsWithDefaultsAndAnEmptyPreview)
{
  Wizard w;
  EXPECT_EQ(w.dialog.windowTitle(), "Delimited File Import Wizard");
  EXPECT_EQ(w.delimiterType()->currentIndex(), 0);
  EXPECT_EQ(w.delimiterType()->currentText(), "Best Guess");
  EXPECT_EQ(w.delimiterType()->count(), 5);
  // Item 3 is tab and item 4 is Other, the only one that enables the two-character delimiter box.
  EXPECT_EQ(w.delimiterType()->itemText(3), "Tab - #9");
  EXPECT_FALSE(w.delimiterEdit()->isEnabled());
  EXPECT_FALSE(w.delimiterCaption()->isEnabled());
  EXPECT_EQ(w.delimiterEdit()->maxLength(), 2);
  EXPECT_FALSE(w.skipHeaderRow()->isChecked());
  EXPECT_FALSE(w.importButton()->isEnabled());
  EXPECT_EQ(w.dialog.previewColumnCount(), 5);
  EXPECT_EQ(w.dialog.previewRowCount(), 5);
  EXPECT_EQ(w.previewNote()->text(), "Up to 25 rows displayed to check your results");
  EXPECT_EQ(w.dialog.delimiter(), ",");
}

TEST(CsvImportDialog, OtherEnablesTheDelimiterBox)
{
  Wizard w;
  w.delimiterType()->setCurrentIndex(4);
  EXPECT_TRUE(w.delimiterEdit()->isEnabled());
  EXPECT_TRUE(w.delimiterCaption()->isEnabled());
  w.delimiterType()->setCurrentIndex(1);
  EXPECT_FALSE(w.delimiterEdit()->isEnabled());
}

// The preview stops at 25 rows, the heading included, while the labels and lineCount count all 40
// lines and the import returns all 40 rows.
TEST(CsvImportDialog, FortyLineFilePreviewsTwentyFiveRows)
{
  Wizard w;
  w.load(qv::test::dataPath("csv/forty_lines.csv"));
  EXPECT_EQ(w.filters.value(0), CsvImportDialog::kFileFilter);
  EXPECT_TRUE(w.messages.isEmpty());
  EXPECT_EQ(w.dialog.previewRowCount(), 25);
  EXPECT_EQ(w.dialog.previewColumnCount(), 3);
  EXPECT_EQ(w.rowCount()->text(), "Row Count: 40");
  EXPECT_EQ(w.columnCount()->text(), "Column Count: 3");
  EXPECT_EQ(w.previewRow(0), (QStringList{"Name", "City", "Zip"}));
  EXPECT_EQ(w.previewRow(24), (QStringList{"Person 24", "Town 24", "00024"}));
  EXPECT_TRUE(w.importButton()->isEnabled());
  EXPECT_EQ(w.dialog.lineCount(), 40);
  EXPECT_EQ(w.dialog.delimiter(), ",");

  const qv::CsvImportResult r = w.dialog.importTable();
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.table.rows.size(), 40);
  EXPECT_EQ(r.table.fields(), (QStringList{"Name", "City", "Zip"}));
}

// The checkbox is set after loading and still takes effect, because it is read when importing, not
// when the preview is built.
TEST(CsvImportDialog, SkipHeaderRowIsReadAtImport)
{
  Wizard w;
  w.load(qv::test::dataPath("csv/three_lines.csv"));
  w.skipHeaderRow()->setChecked(true);
  const qv::CsvImportResult r = w.dialog.importTable();
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.table.fields(), (QStringList{"Field_1", "Field_2", "Field_3"}));
  EXPECT_EQ(r.table.row(1).value(0), "Ada");
}

// A comma chosen before loading a semicolon file leaves each line as one cell; going back to Best
// Guess only takes effect with the next load.
TEST(CsvImportDialog, ChosenDelimiterOverridesTheGuess)
{
  Wizard w;
  w.delimiterType()->setCurrentIndex(1); // comma on a semicolon file
  w.load(qv::test::dataPath("csv/names_utf8.csv"));
  EXPECT_EQ(w.dialog.delimiter(), ",");
  EXPECT_EQ(w.previewRow(1), QStringList{QString::fromUtf8("José;Zürich")});
  w.delimiterType()->setCurrentIndex(0);
  w.load(qv::test::dataPath("csv/names_utf8.csv"));
  EXPECT_EQ(w.previewRow(1), (QStringList{QString::fromUtf8("José"), QString::fromUtf8("Zürich")}));
}

// Other with an empty box gives one message, returns the preview to a blank 5 by 5 grid and
// disables Import, although the earlier load had enabled it.
TEST(CsvImportDialog, OtherWithEmptyBoxReportsAndLeavesThePreviewEmpty)
{
  Wizard w;
  w.load(qv::test::dataPath("csv/three_lines.csv"));
  ASSERT_TRUE(w.importButton()->isEnabled());
  w.delimiterType()->setCurrentIndex(4);
  w.load(qv::test::dataPath("csv/three_lines.csv"));
  EXPECT_EQ(w.messages, QStringList{"No delimiter specified!"});
  EXPECT_EQ(w.dialog.previewColumnCount(), 5);
  EXPECT_EQ(w.dialog.previewRowCount(), 5);
  EXPECT_EQ(w.dialog.previewCell(0, 0), "");
  EXPECT_FALSE(w.importButton()->isEnabled());

  w.delimiterEdit()->setText("@");
  w.load(qv::test::dataPath("csv/three_lines.csv"));
  EXPECT_EQ(w.dialog.delimiter(), "@");
  EXPECT_EQ(w.previewRow(2), QStringList{"Alan,Turing,alan"}) << "cut to line 1's one column";
}

// A cancelled chooser clears the preview and disables Import without a message; a file that cannot
// be read gives one message naming the path.
TEST(CsvImportDialog, CancelledChooserAndUnreadableFile)
{
  Wizard w;
  w.load(qv::test::dataPath("csv/three_lines.csv"));
  ASSERT_TRUE(w.importButton()->isEnabled());
  w.load(QString());
  EXPECT_FALSE(w.importButton()->isEnabled());
  EXPECT_EQ(w.dialog.previewRowCount(), 5) << "each Select File starts from an empty preview";
  EXPECT_TRUE(w.messages.isEmpty());

  w.load("/nonexistent/file.csv");
  ASSERT_EQ(w.messages.size(), 1);
  EXPECT_TRUE(w.messages.at(0).contains("/nonexistent/file.csv"));
  EXPECT_FALSE(w.importButton()->isEnabled());
}

TEST(CsvImportDialog, ClearPreviewBlanksAndResets)
{
  Wizard w;
  w.load(qv::test::dataPath("csv/forty_lines.csv"));
  w.dialog.ClearPreview();
  EXPECT_EQ(w.dialog.previewColumnCount(), 5);
  EXPECT_EQ(w.dialog.previewRowCount(), 5);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c)
      EXPECT_EQ(w.dialog.previewCell(c, r), "");
}

// The Import button closes the dialog as Accepted and Cancel as Rejected; each dialog is shown
// first so clicking its button can close it.
TEST(CsvImportDialog, ImportAndCancelButtonsCloseWithTheirResults)
{
  Wizard w;
  w.load(qv::test::dataPath("csv/three_lines.csv"));
  w.dialog.show();
  w.importButton()->click();
  EXPECT_EQ(w.dialog.result(), QDialog::Accepted);
  Wizard c;
  c.dialog.show();
  c.cancelButton()->click();
  EXPECT_EQ(c.dialog.result(), QDialog::Rejected);
}

TEST(CsvImportDialog, QtNameFilterFromTheFilterString)
{
  EXPECT_EQ(CsvImportDialog::qtNameFilter(CsvImportDialog::kFileFilter),
            "Supported Files (*.csv *.tab *.txt);;CSV Files (*.csv);;TAB Files (*.tab);;All Files (*.*)");
}
