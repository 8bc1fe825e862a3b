// The Extract from PDF dialog driven through its handlers under the offscreen platform, running the real tools on
// PDFs made here; the file choice and View Images answered and recorded by the test.
#include "pdftools/pdf_extract_dialog.h"
#include "tests/pdftools/extraction_fixtures.h"
#include "tests/platform/pdfkit/pdf_fixtures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>

using namespace qv::pdftools;
using namespace qv::test;

namespace {

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
  int paints = 0;

protected:
  bool eventFilter(QObject*, QEvent* e) override
  {
    if (e->type() == QEvent::Paint)
      ++paints;
    return false;
  }
};

class ExtractDialog : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The base folder must exist before the dialog is built: the first test expects baseFolder()
    // and workFolder() to be exactly base().
    ASSERT_TRUE(QDir().mkpath(base()));
    // The tests below expect two pictures from report.pdf, shown as "PPM Images: 2".
    ASSERT_FALSE(makePicturePdf(path("report.pdf"), {QStringLiteral("Quarterly words")}, 2).isEmpty());
    ASSERT_FALSE(makeTextPdf(path("plain.pdf"), {QStringLiteral("Only words")}).isEmpty());
    // The dialog is built only after both fixture PDFs exist.
    m_dialog = std::make_unique<PdfExtractDialog>(base(), path(""));
    PdfExtractServices services;
    // The file dialog is replaced: each choice returns whatever m_choice holds at that moment. An
    // empty m_choice is treated as a cancelled choice and changes nothing.
    services.choosePdfFile = [this](QWidget*) { return m_choice; };
    // View Images is recorded rather than opened, so tests can compare the folders it was given.
    services.viewImages = [this](QWidget*, const QString& folder) { m_viewed << folder; };
    m_dialog->setServices(services);
    // The dialog is shown so that isHidden(), isVisible() and paint events mean something under
    // the offscreen platform.
    m_dialog->show();
  }
  QString path(const QString& name) const { return m_dir.filePath(name); }
  // The trailing slash lets the expected paths be built by plain concatenation, as in base() +
  // "report/".
  QString base() const { return path("Extract") + "/"; }
  template <typename W>
  W* widget(const char* name)
  {
    // Widgets are looked up by object name. A missing one is reported with that name as the
    // failure message.
    W* w = m_dialog->findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QString text(const char* label) { return widget<QLabel>(label)->text(); }
  // Chooses the file, types the passwords, runs Execute and waits for the end.
  ExtractionResult extract(const QString& pdf, const QString& user = {}, const QString& owner = {})
  {
    m_choice = pdf;
    // choosePdfFile() asks the service, which reads m_choice, so m_choice is set first.
    m_dialog->choosePdfFile();
    widget<QLineEdit>("UserPass")->setText(user);
    widget<QLineEdit>("OwnerPass")->setText(owner);
    // The spy is created before execute() so that an extractionFinished emitted before wait()
    // starts is still recorded.
    QSignalSpy finished(m_dialog.get(), &PdfExtractDialog::extractionFinished);
    m_dialog->execute();
    // The wait is long (60 s) because the real extraction tools run here.
    EXPECT_TRUE(finished.wait(60000));
    // If the wait timed out, a default ExtractionResult is returned. Otherwise the result is the
    // first argument of the first emission.
    return finished.isEmpty() ? ExtractionResult() : finished.first().first().value<ExtractionResult>();
  }

  // Execute with a page tool that never ends; back once that tool runs. What htmlFileName() said right after
  // Execute returned.
  QString startEndlessPageRun()
  {
    ExtractionTools tools;
    // Only the page tool is replaced. The image tool keeps its default, so pictures are written
    // before the endless tool starts.
    tools.htmlTool = makeEndlessTool(path("endless"));
    m_dialog->setTools(tools);
    m_choice = path("report.pdf");
    m_dialog->choosePdfFile();
    m_dialog->execute(); // returns at once: the tools run while the window goes on
    // This is read straight after execute(). TheHtmlRunKeepsTheWindowPainting expects it to be the
    // image root base()+"report/report", not yet the .html path.
    const QString atStart = m_dialog->htmlFileName();
    EXPECT_TRUE(m_dialog->isExtracting());
    EXPECT_FALSE(widget<QPushButton>("LoadBtn")->isEnabled());
    // The switch of htmlFileName() to the .html name is taken as the sign that the page tool has
    // been reached. qWaitFor keeps the event loop turning while it polls.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_dialog->htmlFileName().endsWith(".html"); }, 30000));
    return atStart;
  }

  QTemporaryDir m_dir;
  // This is the answer the file-choice service gives. Empty means cancelled.
  QString m_choice;
  // Holds every folder passed to View Images, in call order.
  QStringList m_viewed;
  // Declared after m_dir, so the dialog is destroyed before the temporary folder is removed.
  std::unique_ptr<PdfExtractDialog> m_dialog;
};

} // namespace

TEST_F(ExtractDialog, OpensPausedWithTheLanguagesTexts)
{
  EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Pdf Extractor"));
  // The dialog opens at a fixed size of 365 by 305.
  EXPECT_EQ(m_dialog->size(), QSize(365, 305));
  EXPECT_EQ(text("PdfLabel"), QStringLiteral("<none selected>"));
  EXPECT_EQ(m_dialog->stateText(), QStringLiteral("<Paused>"));
  EXPECT_TRUE(widget<QPushButton>("ExecuteBtn")->isHidden());
  EXPECT_TRUE(widget<QPushButton>("CancelBtn")->isHidden());
  EXPECT_EQ(text("Label2"), QStringLiteral("User password"));
  EXPECT_EQ(text("Label3"), QStringLiteral("Owner password"));
  EXPECT_TRUE(text("Label1").startsWith(QStringLiteral("PDF Extractor will attempt to extract text and graphics.")));
  EXPECT_TRUE(text("Label4").startsWith(QStringLiteral("Images stored in non DCT format")));
  EXPECT_EQ(widget<QPushButton>("BitBtn3")->text(), QStringLiteral("E&xit"));
  EXPECT_EQ(widget<QPushButton>("ExecuteBtn")->text(), QStringLiteral("Execute"));
  EXPECT_EQ(widget<QPushButton>("ppMViewBtn")->text(), QStringLiteral("View images"));
  EXPECT_EQ(m_dialog->baseFolder(), base());
  EXPECT_EQ(m_dialog->workFolder(), base());
}

TEST_F(ExtractDialog, ChoosingAFileMakesItReady)
{
  // m_choice is still empty here, so the service answers as if the choice was cancelled.
  m_dialog->choosePdfFile(); // cancelled: nothing changes
  EXPECT_EQ(m_dialog->stateText(), QStringLiteral("<Paused>"));
  m_choice = path("report.pdf");
  m_dialog->choosePdfFile();
  EXPECT_EQ(text("PdfLabel"), QStringLiteral("report.pdf"));
  EXPECT_EQ(m_dialog->stateText(), QStringLiteral("<Ready>"));
  EXPECT_FALSE(widget<QPushButton>("ExecuteBtn")->isHidden());
}

TEST_F(ExtractDialog, ExecuteFinishesWithThePageAndCountsThePictures)
{
  const ExtractionResult r = extract(path("report.pdf"));
  EXPECT_EQ(m_dialog->stateText(), QStringLiteral("<Finished>"));
  // The work folder is a subfolder named after the PDF without its extension: "report.pdf" gives
  // base()+"report/".
  EXPECT_EQ(m_dialog->workFolder(), base() + "report/");
  EXPECT_EQ(m_dialog->htmlFileName(), base() + "report/report.html");
  EXPECT_TRUE(QFile::exists(m_dialog->htmlFileName()));
  EXPECT_EQ(m_dialog->ppmCount(), 2);
  EXPECT_EQ(m_dialog->statusText(), QStringLiteral("PPM Images: 2"));
  // After a finished run, the file label, the password edits and the Execute button return to
  // their opening state. htmlFileName() keeps the page for import until View Images.
  EXPECT_EQ(text("PdfLabel"), QStringLiteral("<none selected>"));
  EXPECT_TRUE(widget<QLineEdit>("UserPass")->text().isEmpty());
  EXPECT_TRUE(widget<QPushButton>("ExecuteBtn")->isHidden());
  EXPECT_TRUE(widget<QPushButton>("LoadBtn")->isEnabled());
  EXPECT_TRUE(widget<QPushButton>("CancelBtn")->isHidden());
  EXPECT_EQ(r.images.size(), 2);

  // View Images opens the pictures' folder; coming back starts over, so nothing is imported afterwards.
  m_dialog->viewImages();
  // View Images receives the work folder where the pictures were written.
  EXPECT_EQ(m_viewed, QStringList{base() + "report/"});
  EXPECT_EQ(m_dialog->stateText(), QStringLiteral("<Paused>"));
  EXPECT_TRUE(m_dialog->htmlFileName().isEmpty());
}

TEST_F(ExtractDialog, APdfWithoutPicturesLeavesTheStatusEmptyAndViewsTheBaseFolder)
{
  extract(path("plain.pdf"));
  EXPECT_EQ(m_dialog->stateText(), QStringLiteral("<Finished>"));
  EXPECT_EQ(m_dialog->ppmCount(), 0);
  // With zero pictures the status stays empty rather than reading "PPM Images: 0". View Images
  // then gets the base folder instead of plain/.
  EXPECT_TRUE(m_dialog->statusText().isEmpty());
  m_dialog->viewImages();
  EXPECT_EQ(m_viewed, QStringList{base()});
}

TEST_F(ExtractDialog, PasswordsFromTheEditsOpenAnEncryptedFile)
{
  // A blank, an apostrophe and double quotes in the password check that it reaches the tools in
  // one piece.
  const QString password = QStringLiteral("it's a \"secret\"");
  ASSERT_FALSE(encryptPdf(path("report.pdf"), path("locked.pdf"), password, QStringLiteral("rc4-128")).isEmpty());
  // Only a wrong user password is typed. The owner edit is left empty.
  extract(path("locked.pdf"), QStringLiteral("wrong"));
  // No page is no success, whatever the tools' exit codes.
  EXPECT_EQ(m_dialog->stateText(), QStringLiteral("<Error>"));
  EXPECT_TRUE(m_dialog->htmlFileName().isEmpty());
  // The error status names the file that could not be read.
  EXPECT_TRUE(m_dialog->statusText().contains(QStringLiteral("locked.pdf")));
  extract(path("locked.pdf"), password);
  EXPECT_EQ(m_dialog->stateText(), QStringLiteral("<Finished>"));
  // With the right password, the work folder and page are named after locked.pdf.
  EXPECT_EQ(m_dialog->htmlFileName(), base() + "locked/locked.html");
  EXPECT_EQ(m_dialog->statusText(), QStringLiteral("PPM Images: 2"));
}

TEST_F(ExtractDialog, AToolThatCannotStartShowsTheError)
{
  ExtractionTools tools;
  // The image tool points at a path that does not exist, so starting it fails.
  tools.imageTool = path("missing-tool");
  m_dialog->setTools(tools);
  extract(path("report.pdf"));
  EXPECT_EQ(m_dialog->stateText(), QStringLiteral("<Error>"));
  EXPECT_TRUE(m_dialog->htmlFileName().isEmpty());
  // After a failure the Load button is enabled again and Execute is hidden, as after a finished
  // run.
  EXPECT_TRUE(widget<QPushButton>("LoadBtn")->isEnabled());
  EXPECT_TRUE(widget<QPushButton>("ExecuteBtn")->isHidden());
}

TEST_F(ExtractDialog, TheHtmlRunKeepsTheWindowPaintingAndCancelStopsIt)
{
  // The spy is made before the run starts so that the Cancelled emission is captured.
  QSignalSpy finished(m_dialog.get(), &PdfExtractDialog::extractionFinished);
  EXPECT_EQ(startEndlessPageRun(), base() + "report/report"); // the image root while pictures are written
  EXPECT_EQ(m_dialog->htmlFileName(), base() + "report/report.html");
  EXPECT_EQ(m_dialog->stateText(), QStringLiteral("<Analyzing>"));
  EXPECT_EQ(m_dialog->cursor().shape(), Qt::BusyCursor);
  EXPECT_FALSE(widget<QPushButton>("CancelBtn")->isHidden());

  // The filter counts paints while the endless tool runs. A paint arriving after update() shows
  // the event loop is not blocked by the run.
  PaintCounter counter;
  m_dialog->installEventFilter(&counter);
  m_dialog->update();
  EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, 5000));
  EXPECT_TRUE(m_dialog->isExtracting());

  // Cancel is pressed through the button, so its click handler is exercised.
  widget<QPushButton>("CancelBtn")->click();
  ASSERT_TRUE(finished.wait(10000));
  EXPECT_EQ(finished.first().first().value<ExtractionResult>().outcome, ExtractionOutcome::Cancelled);
  // Unlike a finished run, Cancel goes back to <Ready> with Execute visible, ready to run again.
  EXPECT_EQ(m_dialog->stateText(), QStringLiteral("<Ready>"));
  EXPECT_TRUE(m_dialog->htmlFileName().isEmpty());
  EXPECT_FALSE(widget<QPushButton>("ExecuteBtn")->isHidden());
  EXPECT_NE(m_dialog->cursor().shape(), Qt::BusyCursor);
  EXPECT_TRUE(widget<QPushButton>("CancelBtn")->isHidden());
}

TEST_F(ExtractDialog, ExitDuringARunStopsItAndLeavesNothingToImport)
{
  startEndlessPageRun();
  // BitBtn3 is the Exit button. It hides the dialog while the run is still going.
  widget<QPushButton>("BitBtn3")->click();
  EXPECT_FALSE(m_dialog->isVisible());
  EXPECT_TRUE(m_dialog->htmlFileName().isEmpty());
  // The run stops after Exit returns, so this polls until isExtracting() turns false.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !m_dialog->isExtracting(); }, 10000));
  // The endless page tool never wrote a page, and nothing else did.
  EXPECT_FALSE(QFile::exists(base() + "report/report.html"));
}
