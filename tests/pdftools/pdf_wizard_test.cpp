// The PDF wizard window driven through its handlers under the offscreen platform, with the file choices,
// password prompt and error boxes answered by the test; results checked with pdfinfo and pdftotext.
#include "pdftools/pdf_wizard.h"
#include "tests/platform/pdfkit/pdf_fixtures.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace qv::pdftools;
using namespace qv::test;

namespace {

class Wizard : public ::testing::Test {
protected:
  void SetUp() override
  {
    // Three sources with 3, 5 and 1 pages. Each page's text is its label, as pdfPageTexts reads it
    // back.
    ASSERT_FALSE(makeTextPdf(path("a.pdf"), pageLabels(QStringLiteral("a"), 3)).isEmpty());
    ASSERT_FALSE(makeTextPdf(path("b.pdf"), pageLabels(QStringLiteral("b"), 5)).isEmpty());
    ASSERT_FALSE(makeTextPdf(path("one.pdf"), pageLabels(QStringLiteral("one"), 1)).isEmpty());
    PdfWizardServices services;
    // Each open request takes the next queued path. An empty queue answers with an empty string,
    // like a cancelled dialog.
    services.chooseOpenFile = [this](QWidget*) { return m_opens.isEmpty() ? QString() : m_opens.takeFirst(); };
    services.chooseSaveFile = [this](QWidget*) { return m_save; };
    // Every prompt is counted. An empty m_password means the prompt was refused.
    services.askPassword = [this](QWidget*, QString* password) {
      ++m_prompts;
      *password = m_password;
      return !m_password.isEmpty();
    };
    // Error boxes are recorded rather than shown, so tests can compare their texts.
    services.showError = [this](QWidget*, const QString& text) { m_errors << text; };
    m_wizard.setServices(services);
    m_wizard.show();
  }
  QString path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
  template <typename W>
  W* widget(const char* name)
  {
    W* w = m_wizard.findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Column 1 of the file list holds the path. Column 0 holds the row's number.
  QString cell(int row) { return widget<QTableWidget>("lstFiles")->item(row, 1)->text(); }
  // Picks the operation on the start page and moves on. The tests use 0 for merge, 1 for insert, 3
  // for stamp and 4 for delete.
  void chooseOperation(int index)
  {
    m_wizard.chooseOperation(index);
    m_wizard.next();
  }
  // The save dialog answers with m_save, and saveAs() puts the result in the output field.
  void saveAs(const char* name)
  {
    m_save = path(name);
    m_wizard.saveAs();
  }

  QTemporaryDir m_dir;
  QStringList m_opens;
  QString m_save;
  QString m_password;
  int m_prompts = 0;
  QStringList m_errors;
  // A null parent makes the wizard a top-level window.
  PdfWizard m_wizard{nullptr};
};

} // namespace

TEST_F(Wizard, MergeNeedsTwoFilesAndTheListKeepsItsRememberedRow)
{
  EXPECT_EQ(m_wizard.step(), PdfWizard::StepStart);
  EXPECT_FALSE(m_wizard.isBackVisible());
  chooseOperation(0);
  EXPECT_EQ(m_wizard.step(), PdfWizard::StepMerge);
  EXPECT_FALSE(m_wizard.isNextVisible());
  m_opens = {path("a.pdf")};
  m_wizard.addFile();
  EXPECT_FALSE(m_wizard.isNextVisible()) << "one file is not a merge";
  m_opens = {path("b.pdf"), path("one.pdf")};
  m_wizard.addFile();
  m_wizard.addFile();
  EXPECT_TRUE(m_wizard.isNextVisible());
  // Row numbers in column 0 count from 1.
  EXPECT_EQ(widget<QTableWidget>("lstFiles")->item(2, 0)->text(), QStringLiteral("3"));

  // Move Up twice without selecting again swaps the same two rows back.
  m_wizard.selectFileRow(2);
  m_wizard.moveFileUp();
  EXPECT_EQ(cell(0), path("b.pdf"));
  m_wizard.moveFileUp();
  EXPECT_EQ(cell(0), path("a.pdf"));
  EXPECT_EQ(m_wizard.selectedRow(), 2);

  // Removing the first row while it is selected leaves no row remembered: the buttons then do nothing.
  m_opens = {path("a.pdf")};
  m_wizard.addFile(); // a, b, one, a
  m_wizard.selectFileRow(1);
  m_wizard.removeFile();
  // 0 means no row is remembered, so the next three calls change nothing. The list stays b, one,
  // a.
  EXPECT_EQ(m_wizard.selectedRow(), 0);
  m_wizard.moveFileUp();
  m_wizard.moveFileDown();
  m_wizard.removeFile();
  ASSERT_EQ(widget<QTableWidget>("lstFiles")->rowCount(), 3);
  EXPECT_EQ(cell(0), path("b.pdf"));
  // After the removal the numbers are rewritten from 1.
  EXPECT_EQ(widget<QTableWidget>("lstFiles")->item(0, 0)->text(), QStringLiteral("1"));

  m_wizard.next();
  EXPECT_EQ(m_wizard.step(), PdfWizard::StepSaveAs);
  EXPECT_FALSE(m_wizard.isNextVisible());
  saveAs("merged"); // ".pdf" is added
  EXPECT_EQ(widget<QLineEdit>("edtOutputFile")->text(), path("merged.pdf"));
  EXPECT_TRUE(m_wizard.isNextVisible());
  m_wizard.next();
  EXPECT_EQ(m_wizard.step(), PdfWizard::StepFinished);
  EXPECT_TRUE(m_errors.isEmpty()) << qPrintable(m_errors.join('\n'));
  // Pages are merged in table order: b's 5, then one's 1, then a's 3.
  EXPECT_EQ(pdfPageTexts(path("merged.pdf")),
            pageLabels(QStringLiteral("b"), 5) + pageLabels(QStringLiteral("one"), 1) + pageLabels(QStringLiteral("a"), 3));
  EXPECT_EQ(pdfInfo(path("merged.pdf")).value(QStringLiteral("Title")), QStringLiteral("Merged Documents"));
  EXPECT_EQ(pdfInfo(path("merged.pdf")).value(QStringLiteral("Creator")), QStringLiteral("Quorvale Summit Ember"));
}

TEST_F(Wizard, SourceNameMustBeAnExistingPdf)
{
  // The copy has PDF content but a .txt name. The step judges the name, not the content.
  QFile::copy(path("a.pdf"), path("report.txt"));
  chooseOperation(4);
  EXPECT_EQ(m_wizard.step(), PdfWizard::StepSelect);
  widget<QLineEdit>("Edit1")->setText(path("report.txt"));
  EXPECT_FALSE(m_wizard.isNextVisible());
  widget<QLineEdit>("Edit1")->setText(path("a.pdf"));
  EXPECT_TRUE(m_wizard.isNextVisible());
  m_wizard.next();
  EXPECT_EQ(m_wizard.step(), PdfWizard::StepDelete);
  EXPECT_FALSE(m_wizard.isNextVisible());
  // Deleting page 2 of a's three pages leaves a-1 and a-3.
  widget<QLineEdit>("Edit2")->setText(QStringLiteral("2"));
  m_wizard.next();
  saveAs("deleted.pdf");
  m_wizard.next();
  EXPECT_EQ(m_wizard.step(), PdfWizard::StepFinished);
  EXPECT_EQ(pdfPageTexts(path("deleted.pdf")), (QStringList{QStringLiteral("a-1"), QStringLiteral("a-3")}));
  EXPECT_EQ(pdfInfo(path("deleted.pdf")).value(QStringLiteral("Title")), QStringLiteral("Altered Document"));
}

TEST_F(Wizard, InsertAskedOncePerEncryptedSourceAndRestartForgetsPasswords)
{
  const QString locked = encryptPdf(path("a.pdf"), path("locked.pdf"), QStringLiteral("pw"), QStringLiteral("aes-128"));
  ASSERT_FALSE(locked.isEmpty());
  // The password prompt is answered with the file's real password.
  m_password = QStringLiteral("pw");
  chooseOperation(1);
  m_opens = {locked};
  m_wizard.selectSource();
  m_wizard.next();
  EXPECT_EQ(m_wizard.step(), PdfWizard::StepInsert);
  EXPECT_FALSE(m_wizard.isNextVisible());
  m_opens = {path("b.pdf")};
  m_wizard.selectInsertFile();
  // Choosing the insert file fills the page field with its full range, 1-5 for b's five pages.
  EXPECT_EQ(widget<QLineEdit>("edtPages")->text(), QStringLiteral("1-5"));
  widget<QRadioButton>("rbInsert")->setChecked(true);
  EXPECT_TRUE(widget<QLineEdit>("edtInsertAfter")->isEnabled());
  widget<QLineEdit>("edtInsertAfter")->setText(QStringLiteral("4")); // one past the end: refused
  m_wizard.next();
  saveAs("inserted.pdf");
  m_wizard.next();
  // Only one prompt was shown, even though the insert was refused afterwards.
  EXPECT_EQ(m_prompts, 1);
  EXPECT_EQ(m_wizard.sourcePassword(), QStringLiteral("pw"));
  ASSERT_EQ(m_errors.size(), 1);
  // The source has 3 pages, so the allowed positions run from 0 to 3.
  EXPECT_TRUE(m_errors.first().contains(QLatin1String("between 0 and 3"))) << qPrintable(m_errors.first());
  // After the refusal the wizard stays on Save As with Next hidden until the fields are changed.
  EXPECT_EQ(m_wizard.step(), PdfWizard::StepSaveAs);
  EXPECT_FALSE(m_wizard.isNextVisible());

  widget<QLineEdit>("edtInsertAfter")->setText(QStringLiteral("0"));
  widget<QLineEdit>("edtOutputFile")->setText(path("inserted-first.pdf"));
  EXPECT_TRUE(m_wizard.isNextVisible());
  m_wizard.next();
  EXPECT_EQ(m_prompts, 1) << "the source's password is remembered";
  EXPECT_EQ(m_wizard.step(), PdfWizard::StepFinished);
  // Inserting after 0 puts b's 5 pages before a's 3.
  EXPECT_EQ(pdfPageTexts(path("inserted-first.pdf")), pageLabels(QStringLiteral("b"), 5) + pageLabels(QStringLiteral("a"), 3));

  m_wizard.back(); // Restart
  EXPECT_EQ(m_wizard.step(), PdfWizard::StepStart);
  EXPECT_TRUE(m_wizard.sourcePassword().isEmpty());
  EXPECT_TRUE(m_wizard.insertPassword().isEmpty());
  EXPECT_FALSE(m_wizard.isBackVisible());
  EXPECT_TRUE(m_wizard.isNextVisible());
}

TEST_F(Wizard, StampThatCannotBeSavedShowsOutputErrorAndFinishes)
{
  chooseOperation(3);
  widget<QLineEdit>("Edit1")->setText(path("one.pdf"));
  m_wizard.next();
  EXPECT_EQ(m_wizard.step(), PdfWizard::StepStamp);
  // The stamp step needs no input, so Next is available at once.
  EXPECT_TRUE(m_wizard.isNextVisible());
  m_wizard.next();
  EXPECT_EQ(m_wizard.step(), PdfWizard::StepSaveAs);
  // The output folder does not exist, so saving fails. The wizard still moves to Finished after
  // the "Output error" box.
  widget<QLineEdit>("edtOutputFile")->setText(path("no-such-folder/out.pdf"));
  m_wizard.next();
  EXPECT_EQ(m_errors, QStringList{QStringLiteral("Output error")});
  EXPECT_EQ(m_wizard.step(), PdfWizard::StepFinished);

  // Going back from Finished restarts. Edit1 still holds one.pdf, so the next() at 650 goes
  // straight on to the stamp step.
  m_wizard.back();
  chooseOperation(3);
  m_wizard.next();
  widget<QLineEdit>("edtAngle")->setText(QStringLiteral("0")); // pdftotext reads level words whole
  m_wizard.next();
  widget<QLineEdit>("edtOutputFile")->setText(path("stamped.pdf"));
  m_wizard.next();
  // The list is unchanged, so the second run showed no error.
  EXPECT_EQ(m_errors, QStringList{QStringLiteral("Output error")});
  EXPECT_EQ(m_wizard.step(), PdfWizard::StepFinished);
  // The stamp's word must appear in the text of page 1 of the result.
  EXPECT_TRUE(pdfPageText(path("stamped.pdf"), 1).contains(QLatin1String("Confidential")))
      << qPrintable(pdfPageText(path("stamped.pdf"), 1));
  EXPECT_EQ(pdfInfo(path("stamped.pdf")).value(QStringLiteral("Title")), QStringLiteral("Stamped Document"));
}
