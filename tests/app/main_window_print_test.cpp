// The main window's page layout and printing driven through its handlers: Page Setup writes exactly the ten page
// lines (confirmed or cancelled), page settings follow the document, RTF saves carry the page codes, "Stretched"
// never marks the document modified, Print / Quick Print / Preview / Select Printer, and the progress texts.
// Printed output is read back with pdftotext -bbox.
#include "app/main_window.h"
#include "app/page_setup_dialog.h"
#include "app/printer_setup_dialog.h"
#include "merge/csv_import.h"
#include "merge/mail_merge_panel.h"
#include "nativeformat/native_format.h"
#include "platform/editor/document_bridge.h"
#include "formats/standard_formats.h"
#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_actions_resource.h"
#include "platform/registry/registry.h"
#include "platform/report/pdf_words.h"
#include "platform/report/printable_area.h"
#include "recording_prompts.h"
#include "support/scoped_config_home.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using qv::app::MainWindow;
using qv::editor::ActionSet;

namespace {

using PrintPrompts = qv::test::RecordingPrompts;

// No registry value is set here. Each test creates its own ScopedConfigHome, and calls
// useMillimetres if needed, before building a Window.
struct Window {
  Window()
  {
    prompts = std::make_shared<PrintPrompts>();
    actions = std::make_unique<ActionSet>(qv::formats::standardDocumentFormats());
    form = std::make_unique<MainWindow>(actions.get(), QStringList{}, prompts);
  }
  // Reads the property lines straight from the document shell kept in the editor's QTextDocument,
  // not from the window's page settings.
  QStringList properties() const { return qv::editor::documentShell(*form->editor()->document()).properties; }
  void setProperties(const QStringList& lines)
  {
    // All property lines are replaced, not merged. Any page line missing from the list falls back
    // to its default when readPageProperties runs.
    QTextDocument* d = form->editor()->document();
    qv::doc::Document shell = qv::editor::documentShell(*d);
    shell.properties = lines;
    qv::editor::setDocumentShell(*d, shell);
    form->readPageProperties(); // what every document-file-changed event does
  }
  // "Alpha", "Bravo", "Charlie", each on a page of its own.
  void typeThreePages()
  {
    // Each of Bravo and Charlie gets a block whose format forces a page break before it, so
    // printing gives exactly three pages, one word on each.
    QTextCursor c(form->editor()->document());
    c.insertText("Alpha");
    for (const char* word : {"Bravo", "Charlie"}) {
      QTextBlockFormat f;
      f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      c.insertBlock(f);
      c.insertText(word);
    }
  }
  std::shared_ptr<PrintPrompts> prompts;
  std::unique_ptr<ActionSet> actions;
  std::unique_ptr<MainWindow> form;
};

template <typename T>
T* child(QWidget& w, const char* name)
{
  // EXPECT_NE records a failure but the function still returns null, and callers dereference the
  // result straight away.
  T* found = w.findChild<T*>(QLatin1String(name));
  EXPECT_NE(found, nullptr) << name;
  return found;
}

// Stores Units=Millimeters under the options key. Each test that uses it calls it before creating
// the Window.
void useMillimetres()
{
  qv::Registry reg;
  ASSERT_TRUE(reg.openKey("Software\\Brightfold\\Quorvale\\Options", true));
  reg.writeString("Units", "Millimeters");
  ASSERT_TRUE(reg.flush());
}

QByteArray fileBytes(const QString& path)
{
  // An unreadable file gives an empty array, so the contains and equality checks fail instead of
  // throwing.
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The band of words above the text area of a page with a 20 mm top margin.
QString headerLine(const qv::test::PdfPage& page)
{
  QStringList words;
  // PDF coordinates are in points, 72 per inch, so a 20 mm margin is 20*72/25.4 ≈ 56.7 pt. The
  // words from the page top down to that depth are joined with single spaces, giving an empty
  // string when the band holds no words.
  for (const auto& w : page.wordsIn(0, 20 * 72 / 25.4))
    words << w.text;
  return words.join(' ');
}

} // namespace

TEST(PageSetup, WritesExactlyTheTenPageLinesWhetherConfirmedOrCancelled)
{
  struct Case {
    const char* name;
    bool confirm;
    QStringList expected;
  };
  // In the confirmed case, Center becomes HeaderAlign=2, the unticked footer box becomes
  // FooterFP=0, and 1.0 inch (25.4 mm) is stored as LeftMarginMM=25. The cancelled case keeps
  // HeaderText=old and the default values. In both cases Author and Note are gone, because only
  // the ten page lines remain.
  const Case cases[] = {
      {"confirmed", true,
       {"HeaderText=Page &p of &P.", "FooterText=", "HeaderAlign=2", "FooterAlign=1", "HeaderFP=1", "FooterFP=0",
        "LeftMarginMM=25", "TopMarginMM=20", "RightMarginMM=20", "BottomMarginMM=26"}},
      {"cancelled", false,
       {"HeaderText=old", "FooterText=", "HeaderAlign=0", "FooterAlign=1", "HeaderFP=1", "FooterFP=1",
        "LeftMarginMM=20", "TopMarginMM=20", "RightMarginMM=20", "BottomMarginMM=26"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh config home for each case, so units or settings written by the confirmed case cannot
    // reach the cancelled one.
    qv::test::ScopedConfigHome home;
    Window w;
    w.setProperties({"Author=Somebody", "HeaderText=old", "Note=kept nowhere"});
    // Cleared after setProperties, so the check on the modified flag at the end measures only what
    // Page Setup does.
    w.form->editor()->setModified(false);
    w.prompts->onDialog = [&](QDialog& d) {
      auto* dialog = qobject_cast<qv::app::PageSetupDialog*>(&d);
      EXPECT_NE(dialog, nullptr);
      if (!dialog)
        return int(QDialog::Rejected);
      EXPECT_EQ(child<QLineEdit>(*dialog, "edtHeaderText")->text(), "old");
      child<QLineEdit>(*dialog, "edtHeaderText")->setText("Page &p of &P.");
      child<QComboBox>(*dialog, "cmbHeaderAlign")->setCurrentText("Center");
      child<QCheckBox>(*dialog, "cbFooterFirstPage")->setChecked(false);
      // The spin box starts in inches, and 1.0 inch is 25.4 mm, which is stored rounded as
      // LeftMarginMM=25.
      child<QDoubleSpinBox>(*dialog, "seLeftMargin")->setValue(1.0); // inches: the default unit
      return int(c.confirm ? QDialog::Accepted : QDialog::Rejected);
    };
    w.form->item("PageSetup1")->trigger();
    EXPECT_EQ(w.prompts->dialogs, QStringList{"qv::app::PageSetupDialog"});
    EXPECT_EQ(w.properties(), c.expected);
    EXPECT_FALSE(w.form->editor()->isModified()) << "page setup marks nothing as modified";
  }
}

TEST(PageSetup, MarginsInMillimetresAndTheFirstPageNumberAndFontsOfTheRun)
{
  qv::test::ScopedConfigHome home;
  useMillimetres();
  Window w;
  w.prompts->onDialog = [&](QDialog& d) {
    auto* dialog = qobject_cast<qv::app::PageSetupDialog*>(&d);
    // In millimetres the default bottom margin reads 26, the same as the BottomMarginMM=26 default
    // line.
    EXPECT_EQ(child<QDoubleSpinBox>(*dialog, "seBottomMargin")->value(), 26);
    child<QDoubleSpinBox>(*dialog, "seTopMargin")->setValue(31);
    child<QSpinBox>(*dialog, "seStartFrom")->setValue(5);
    // The font chooser is replaced, so pressing the header font button picks Courier New 11
    // without opening a real font dialog.
    dialog->setFontChooser([](const QFont&, QWidget*) { return std::optional<QFont>(QFont("Courier New", 11)); });
    child<QPushButton>(*dialog, "btnHeaderFont")->click();
    return int(QDialog::Accepted);
  };
  w.form->pageSetup();
  // PrintMargins are ordered left, top, right, bottom, matching the order of the page lines. Only
  // the top margin moved, from 20 to 31.
  EXPECT_EQ(w.form->pageSettings().margins, (qv::PrintMargins{20, 31, 20, 26}));
  EXPECT_TRUE(w.properties().contains("TopMarginMM=31"));

  // A new document brings its own (default) page settings; the first page number and fonts stay for the run.
  w.actions->newAction()->newDocument(/*askFirst=*/false);
  // The new document has no page lines, so its margins equal a default-constructed PrintMargins.
  // The first page number (5) and the header font chosen earlier stay in the window.
  EXPECT_EQ(w.form->pageSettings().margins, qv::PrintMargins());
  EXPECT_EQ(w.form->pageSettings().firstPageNumber, 5);
  EXPECT_EQ(w.form->pageSettings().header.font.families().value(0), "Courier New");
}

TEST(PageSettings, FollowTheDocumentThatIsOpened)
{
  qv::test::ScopedConfigHome home;
  QTemporaryDir dir;
  qv::doc::Document d;
  d.items.push_back(qv::doc::textItem("Body", 0, 0));
  d.properties = {"HeaderText=H &p", "FooterText=F", "HeaderAlign=1", "FooterAlign=2", "HeaderFP=0",
                  "FooterFP=1",      "LeftMarginMM=11", "TopMarginMM=12", "RightMarginMM=13", "BottomMarginMM=x"};
  const QString path = dir.filePath("paged.qvd");
  ASSERT_TRUE(qv::rvf::SaveDocumentFile(d, path));
  Window w;
  ASSERT_TRUE(w.actions->openAction()->openDocument(path, qv::doc::FormatIds::Native));
  const qv::PageSettings& s = w.form->pageSettings();
  EXPECT_EQ(s.margins, (qv::PrintMargins{11, 12, 13, 26})) << "a value that is not a number falls back";
  EXPECT_EQ(s.header.text, "H &p");
  EXPECT_EQ(s.header.alignment, 1);
  EXPECT_FALSE(s.header.printOnFirstPage);
  EXPECT_EQ(s.footer.alignment, 2);
}

TEST(RtfSave, CarriesThePageCodesOfTheMargins)
{
  struct Case {
    const char* name;
    int margin; // 0: leave the defaults
    const char* codes;
  };
  // RTF measures in twips, 1440 to the inch. 20 mm is 20/25.4*1440 ≈ 1134, the 26 mm default
  // bottom margin ≈ 1474, and 25 mm ≈ 1361. Each expected string is matched as one run of codes.
  const Case cases[] = {{"defaults", 0, "\\paperw12529\\margl1134\\margt1134\\margr1134\\margb1474"},
                        {"all-25mm", 25, "\\paperw13096\\margl1361\\margt1361\\margr1361\\margb1361"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qv::test::ScopedConfigHome home;
    useMillimetres();
    QTemporaryDir dir;
    Window w;
    // Only the 25 mm case opens Page Setup, and all four margin boxes get the same value.
    if (c.margin > 0) {
      w.prompts->onDialog = [&](QDialog& d) {
        for (const char* name : {"seLeftMargin", "seTopMargin", "seRightMargin", "seBottomMargin"})
          child<QDoubleSpinBox>(static_cast<QWidget&>(d), name)->setValue(c.margin);
        return int(QDialog::Accepted);
      };
      w.form->pageSetup();
    }
    w.form->editor()->insertPlainText("Text");
    w.prompts->savePath = dir.filePath("out.rtf");
    w.prompts->saveFormat = qv::doc::FormatIds::Rtf;
    ASSERT_TRUE(w.actions->saveAction()->saveAs());
    EXPECT_TRUE(fileBytes(dir.filePath("out.rtf")).contains(c.codes));
    // Files written through the format table (export, convert) carry them too: the codes come from the page
    // lines the document holds, so a table made without any window (quorvale-cli convert) writes the same.
    const qv::doc::Document model = qv::editor::fromQTextDocument(*w.form->editor()->document());
    ASSERT_TRUE(w.actions->documentFormats().write(model, dir.filePath("table.rtf")).ok);
    EXPECT_TRUE(fileBytes(dir.filePath("table.rtf")).contains(c.codes));
    // The window is destroyed before the last write, so after.rtf comes from a brand-new format
    // table with no window at all. Its bytes must equal those of the window's own Save As.
    w.form.reset();
    ASSERT_TRUE(qv::formats::standardDocumentFormats().write(model, dir.filePath("after.rtf")).ok);
    EXPECT_EQ(fileBytes(dir.filePath("after.rtf")), fileBytes(dir.filePath("out.rtf")));
  }
}

TEST(TextWidth, StretchedOffAndOnNeverMarksTheDocumentModified)
{
  qv::test::ScopedConfigHome home;
  Window w;
  auto* editor = w.form->editor();
  editor->insertPlainText("Some words");
  // Runs once with the flag cleared and once with it set. Switching to page width, the margins
  // handler, and switching back must each leave the flag as it was.
  for (bool modified : {false, true}) {
    SCOPED_TRACE(modified);
    editor->setModified(modified);
    QAction* stretched = w.form->item("TBItem54");
    // TBItem54 starts checked, so the first trigger leaves Stretched for the page width and the
    // second returns to it.
    ASSERT_TRUE(stretched->isChecked());
    stretched->trigger(); // page width
    EXPECT_EQ(editor->isModified(), modified);
    EXPECT_EQ(editor->lineWrapMode(), QTextEdit::FixedPixelWidth) << "the page's width, printer or not";
    w.form->marginsChanged();
    EXPECT_EQ(editor->isModified(), modified);
    stretched->trigger(); // stretched again
    EXPECT_EQ(editor->lineWrapMode(), QTextEdit::WidgetWidth);
    EXPECT_EQ(editor->isModified(), modified);
  }
}

TEST(Printing, PrintDialogPrintsTheChosenPagesWithHeaderAndJobName)
{
  qv::test::ScopedConfigHome home;
  QTemporaryDir dir;
  const QString pdf = dir.filePath("printed.pdf");
  Window w;
  w.typeThreePages();
  // &p and &P expand to the page number and the page count. The range 2 to 3 must still print
  // "2/3" and "3/3", so numbering follows the whole document rather than restarting at the first
  // printed page.
  w.setProperties({"HeaderText=&p/&P"});
  EXPECT_TRUE(w.form->item("rvActionPrint1")->isEnabled());
  w.prompts->onDialog = [&](QDialog& d) {
    auto* dialog = qobject_cast<QPrintDialog*>(&d);
    EXPECT_NE(dialog, nullptr);
    if (!dialog)
      return int(QDialog::Rejected);
    QPrinter* printer = dialog->printer();
    // Output is turned into a PDF file on A4 paper, so the printed pages can be read back with
    // readPdfWords.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPrintRange(QPrinter::PageRange);
    printer->setFromTo(2, 3);
    return int(QDialog::Accepted);
  };
  w.form->item("rvActionPrint1")->trigger();
  EXPECT_TRUE(w.prompts->messages.isEmpty()) << w.prompts->messages.join('\n').toStdString();
  const QList<qv::test::PdfPage> pages = qv::test::readPdfWords(pdf);
  ASSERT_EQ(pages.size(), 2);
  EXPECT_NE(pages[0].find("Bravo"), nullptr);
  EXPECT_EQ(headerLine(pages[0]), "2/3");
  EXPECT_NE(pages[1].find("Charlie"), nullptr);
  EXPECT_EQ(headerLine(pages[1]), "3/3");
  // The job name is checked through the PDF's Title, which must equal the document's file name.
  EXPECT_EQ(qv::test::pdfInfo(pdf, "Title"), w.form->docFileName());
  EXPECT_TRUE(w.form->statusText(0).isEmpty()) << "the progress texts end with a cleared panel";

  // Cancelled: nothing printed.
  QFile::remove(pdf);
  // With no handler the print dialog is not accepted, and the test requires that no PDF file
  // appear.
  w.prompts->onDialog = {};
  w.form->item("rvActionPrint1")->trigger();
  EXPECT_FALSE(QFile::exists(pdf));
}

TEST(Printing, QuickPrintUsesTheCurrentPrinterWithoutADialog)
{
  qv::test::ScopedConfigHome home;
  QTemporaryDir dir;
  Window w;
  w.typeThreePages();
  // FooterFP=0 leaves the footer off the first page, which is why page 1 reads only "Alpha" while
  // page 3 reads "Charlie - 3 -".
  w.setProperties({"FooterText=- &p -", "FooterFP=0"});
  // Only without an installed printer does Quick Print offer a PDF file first. The offer is
  // declined here, and the list is cleared so the later check sees only the second run.
  if (!qv::hasInstalledPrinter()) {
    // No printer: a PDF file is offered instead; declined, nothing happens and nothing is reported.
    w.form->item("rvActionQuickPrint1")->trigger();
    EXPECT_EQ(w.prompts->pdfOffers.size(), 1);
    EXPECT_TRUE(w.prompts->messages.isEmpty());
    w.prompts->pdfOffers.clear();
  }
  const QString pdf = dir.filePath("quick.pdf");
  // Once the window's own printer has an output file, Quick Print needs no dialog and no PDF
  // offer.
  w.form->printer()->setOutputFormat(QPrinter::PdfFormat);
  w.form->printer()->setOutputFileName(pdf);
  w.form->item("rvActionQuickPrint1")->trigger();
  EXPECT_TRUE(w.prompts->dialogs.isEmpty());
  EXPECT_TRUE(w.prompts->messages.isEmpty());
  EXPECT_TRUE(w.prompts->pdfOffers.isEmpty()) << "the printer has somewhere to print to";
  const QList<qv::test::PdfPage> pages = qv::test::readPdfWords(pdf);
  ASSERT_EQ(pages.size(), 3);
  EXPECT_EQ(pages[0].text(), "Alpha") << "no footer on the first page";
  EXPECT_EQ(pages[2].text(), "Charlie - 3 -");
}

TEST(Printing, PreviewLaysOutEveryPage)
{
  qv::test::ScopedConfigHome home;
  Window w;
  w.typeThreePages();
  // Stays -1 if the preview dialog never reaches the handler, so the page-count check then fails.
  int previewPages = -1;
  w.prompts->onDialog = [&](QDialog& d) {
    auto* preview = d.findChild<QPrintPreviewWidget*>();
    EXPECT_NE(preview, nullptr);
    if (preview) {
      // The preview is laid out before pageCount is read, so the count reflects the three forced
      // pages.
      preview->updatePreview();
      previewPages = preview->pageCount();
    }
    return int(QDialog::Rejected);
  };
  w.form->item("rvActionPrintPreview1")->trigger();
  EXPECT_EQ(w.prompts->dialogs, QStringList{"QPrintPreviewDialog"});
  EXPECT_EQ(previewPages, 3);
  EXPECT_TRUE(w.form->statusText(0).isEmpty());
}

TEST(Printing, SelectPrinterSetsThePaperThatPageSetupThenShows)
{
  qv::test::ScopedConfigHome home;
  Window w;
  // The one handler serves both dialogs. Printer setup picks Letter in landscape, and any other
  // dialog (the Page Setup opened later) must show that paper and orientation.
  w.prompts->onDialog = [&](QDialog& d) {
    if (qobject_cast<qv::app::PrinterSetupDialog*>(&d)) {
      qv::app::selectPaper(child<QComboBox>(d, "cmbPageSize"), QPageSize(QPageSize::Letter));
      child<QRadioButton>(d, "rbLandscape")->setChecked(true);
      return int(QDialog::Accepted);
    }
    EXPECT_EQ(child<QComboBox>(d, "cmbPageSize")->currentText(), "Letter / ANSI A");
    EXPECT_TRUE(child<QRadioButton>(d, "rbLandscape")->isChecked());
    return int(QDialog::Rejected);
  };
  // TBItem15 opens the printer setup dialog, as the dialog list at the end confirms.
  w.form->item("TBItem15")->trigger();
  EXPECT_TRUE(w.form->printer()->pageLayout().pageSize().isEquivalentTo(QPageSize(QPageSize::Letter)));
  EXPECT_EQ(w.form->printer()->pageLayout().orientation(), QPageLayout::Landscape);
  w.form->item("PageSetup1")->trigger();
  EXPECT_EQ(w.prompts->dialogs, (QStringList{"qv::app::PrinterSetupDialog", "qv::app::PageSetupDialog"}));
}

TEST(Printing, ProgressTextsInTheFirstStatusPanel)
{
  qv::test::ScopedConfigHome home;
  Window w;
  using Handler = void (MainWindow::*)(int, qv::ProgressStep);
  struct Case {
    Handler handler;
    int page;
    qv::ProgressStep step;
    const char* text;
  };
  const Case cases[] = {{&MainWindow::showFormattingProgress, 0, qv::ProgressStep::Starting, "Formatting..."},
                        {&MainWindow::showFormattingProgress, 3, qv::ProgressStep::PageDone, "Formatting (3)"},
                        {&MainWindow::showFormattingProgress, 0, qv::ProgressStep::Finished, ""},
                        {&MainWindow::showPrintingProgress, 0, qv::ProgressStep::Starting, "Starting..."},
                        {&MainWindow::showPrintingProgress, 12, qv::ProgressStep::PageDone, "Printing (12)"},
                        {&MainWindow::showPrintingProgress, 0, qv::ProgressStep::Finished, ""}};
  for (const Case& c : cases) {
    (w.form.get()->*c.handler)(c.page, c.step);
    EXPECT_EQ(w.form->statusText(0), QString::fromLatin1(c.text));
  }
}

TEST(Printing, MailMergeQuickPrintsOnTheWindowsPrinterWithTheRunsSettings)
{
  qv::test::ScopedConfigHome home;
  QTemporaryDir dir;
  const QString pdf = dir.filePath("merged.pdf");
  Window w;
  w.form->editor()->insertPlainText("Dear {Name}");
  // Page Setup sets a header of "- &p -" and a first page number of 5. The merge must use both,
  // together with the window's printer.
  w.prompts->onDialog = [&](QDialog& d) {
    child<QLineEdit>(d, "edtHeaderText")->setText("- &p -");
    child<QSpinBox>(d, "seStartFrom")->setValue(5);
    return int(QDialog::Accepted);
  };
  w.form->pageSetup();
  w.form->printer()->setOutputFormat(QPrinter::PdfFormat);
  w.form->printer()->setOutputFileName(pdf);
  w.form->printer()->setPageSize(QPageSize(QPageSize::Letter));
  // The one record, Zed, gives one merged page, printed on the Letter paper set just above.
  w.form->mailMergePanel()->setRecords(qv::buildCsvTable({"Name", "Zed"}, ",", false));
  w.form->mailMergePanel()->mergeRecords();
  EXPECT_TRUE(w.prompts->messages.isEmpty()) << w.prompts->messages.join('\n').toStdString();
  const QList<qv::test::PdfPage> pages = qv::test::readPdfWords(pdf);
  ASSERT_EQ(pages.size(), 1);
  // Letter paper is 8.5 inches wide, and 8.5*72 = 612 points.
  EXPECT_NEAR(pages[0].size.width(), 612, 1) << "the paper of the window's printer";
  EXPECT_EQ(headerLine(pages[0]), "- 5 -") << "the first page number of the run";
  EXPECT_NE(pages[0].find("Zed"), nullptr);
  // The template and its Modified flag come back after the merge, whichever the flag was.
  for (const bool modified : {true, false}) {
    w.form->editor()->setModified(modified);
    w.form->mailMergePanel()->mergeRecords();
    EXPECT_EQ(w.form->editor()->toPlainText(), QStringLiteral("Dear {Name}"));
    EXPECT_EQ(w.form->editor()->isModified(), modified);
  }
  // So does the undo history: the typing before the merges can still be undone.
  ASSERT_TRUE(w.form->editor()->document()->isUndoAvailable());
  // Undoing until nothing is left must empty the editor, which shows the typing before the merges
  // is still in the history.
  while (w.form->editor()->document()->isUndoAvailable())
    w.form->editor()->undo();
  EXPECT_EQ(w.form->editor()->toPlainText(), QString());
}
