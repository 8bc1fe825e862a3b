// The main window's side of the mail merge: the panel works on a model of the editor's document and prints
// each copy through the quick-print path; the editor gets the template back afterwards, modified flag unchanged.
#include "app/main_window.h"
#include "merge/mail_merge_panel.h"
#include "merge/merge_printing.h"
#include "platform/document/document.h"
#include "platform/editor/document_bridge.h"
#include "platform/editor/rich_view_edit.h"

#include <QPrinter>
#include <QTextDocument>

namespace qv::app {

void TForm3::connectMailMerge()
{
  auto model = std::make_shared<qv::doc::Document>();
  const qv::DocumentConverter converter = [](const qv::doc::Document& d) {
    auto qt = std::make_unique<QTextDocument>();
    qv::editor::toQTextDocument(d, *qt);
    return qt;
  };
  qv::MailMergePanel::EditorHooks hooks;
  hooks.document = [this, model] {
    *model = qv::editor::fromQTextDocument(*RichViewEdit1->document());
    return model.get();
  };
  // The window's current printer (Select Printer), fonts, first page number and clipping, as Quick Print uses.
  hooks.print = [this, converter](const qv::doc::Document& copy, QString* error) {
    qv::PrintOptions options;
    options.clipMargins = m_clipMargins;
    return qv::quickPrintRecords(converter, *m_printer, DocFileName, m_pageSettings, options)(copy, error);
  };
  hooks.documentChanged = [this, model] {
    QTextDocument* doc = RichViewEdit1->document();
    const bool modified = doc->isModified();
    qv::editor::toQTextDocument(*model, *doc);
    doc->setModified(modified);
  };
  MailMergePanel1->setEditorHooks(std::move(hooks));
  connect(MailMergePanel1, &qv::MailMergePanel::mergeFinished, this, [this](const qv::MergeResult& result) {
    if (!result.ok && !result.error.isEmpty())
      m_prompts->showMessage(result.error);
  });
}

} // namespace qv::app
