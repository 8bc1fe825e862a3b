// The main window's side of the mail merge: the panel takes a model of the editor's document as the template
// and prints each filled-in copy through the quick-print path. The editor's document is never touched, so its
// text, Modified flag and undo history are as they were.
#include "app/main_window.h"
#include "merge/mail_merge_panel.h"
#include "merge/merge_printing.h"
#include "platform/document/document.h"
#include "platform/editor/document_bridge.h"
#include "platform/editor/rich_view_edit.h"

#include <QPrinter>
#include <QTextDocument>

namespace qv::app {

void MainWindow::connectMailMerge()
{
  const qv::DocumentConverter converter = [](const qv::doc::Document& d) {
    auto qt = std::make_unique<QTextDocument>();
    qv::editor::toQTextDocument(d, *qt);
    return qt;
  };
  qv::MailMergePanel::EditorHooks hooks;
  hooks.document = [this] { return qv::editor::fromQTextDocument(*m_editor->document()); };
  // With no printer the whole run goes into one PDF file the user names, every record on its own pages.
  hooks.startRun = [this, converter] {
    m_mergePdf.reset();
    if (hasPrintTarget())
      return true;
    const QString pdf = m_prompts->askPdfInsteadOfPrinter(suggestedPdfPath());
    if (pdf.isEmpty())
      return false;
    m_mergePdf = std::make_unique<qv::PdfMergeOutput>(pdf, converter, documentPaper());
    m_mergePdf->setRunSettings(m_pageSettings, m_clipMargins, documentOrientation());
    return true;
  };
  hooks.finishRun = [this](qv::MergeResult& result) {
    if (!m_mergePdf)
      return;
    const std::unique_ptr<qv::PdfMergeOutput> pdf = std::move(m_mergePdf);
    if (result.ok && !pdf->finish()) {
      result.ok = false;
      result.error = pdf->error();
    }
  };
  // The window's current printer (Select Printer), fonts, first page number and clipping, as Quick Print uses.
  hooks.print = [this, converter](const qv::doc::Document& copy, QString* error) {
    if (m_mergePdf)
      return m_mergePdf->printer()(copy, error);
    qv::PrintOptions options;
    options.clipMargins = m_clipMargins;
    return qv::quickPrintRecords(converter, *m_printer, m_docFileName, m_pageSettings, options)(copy, error);
  };
  m_mailMergePanel->setEditorHooks(std::move(hooks));
  connect(m_mailMergePanel, &qv::MailMergePanel::mergeFinished, this, [this](const qv::MergeResult& result) {
    if (!result.ok && !result.error.isEmpty())
      m_prompts->showMessage(result.error);
  });
}

} // namespace qv::app
