// Loads an RTF file into the document model and prints the time it took (or the model as JSON with --json);
// with --editor the model goes on into an editor widget and is laid out, as opening the file in the window does.
// --generate writes the benchmark's ~300-page document. Used by compare.sh to time us against LibreOffice.
#include "platform/document/document_json.h"
#include "platform/document/rtf_reader.h"
#include "platform/editor/document_bridge.h"
#include "platform/editor/rich_view_edit.h"

#include "bench/rtf/big_rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextCursor>
#include <QJsonDocument>

#include <cstdio>

int main(int argc, char** argv)
{
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: rtf_load file.rtf [--json] | rtf_load --generate out.rtf\n");
    return 2;
  }
  if (args[1] == QLatin1String("--generate") && args.size() > 2) {
    QFile out(args[2]);
    return out.open(QIODevice::WriteOnly) && out.write(qv::bench::bigRtf()) > 0 ? 0 : 1;
  }
  QElapsedTimer timer;
  timer.start();
  QFile file(args[1]);
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot open %s\n", qPrintable(args[1]));
    return 1;
  }
  qv::doc::Document doc;
  const qv::doc::RtfReadResult result = qv::doc::readRtf(file.readAll(), doc);
  int editorHeight = -1;
  if (result.ok && args.contains(QStringLiteral("--editor"))) {
    qv::editor::RichViewEdit edit;
    edit.resize(900, 1000);
    qv::editor::toQTextDocument(doc, *edit.document());
    edit.show();
    // The caret at the end, in view, makes the widget lay out every page before it, as scrolling there would.
    edit.moveCursor(QTextCursor::End);
    edit.ensureCursorVisible();
    QCoreApplication::processEvents();
    editorHeight = int(edit.document()->documentLayout()->documentSize().height());
  }
  const qint64 ms = timer.elapsed();
  if (args.contains(QStringLiteral("--json"))) {
    std::fputs(QJsonDocument(qv::doc::documentToJson(doc)).toJson().constData(), stdout);
  } else {
    std::printf("%s items=%zu textStyles=%lld paraStyles=%lld editorHeight=%d ms=%lld\n",
                result.ok ? "ok" : "failed", doc.items.size(), qlonglong(doc.styles.textStyles.size()),
                qlonglong(doc.styles.paraStyles.size()), editorHeight, qlonglong(ms));
  }
  for (const QString& w : result.warnings)
    std::fprintf(stderr, "warning: %s\n", qPrintable(w));
  if (!result.ok)
    std::fprintf(stderr, "error: %s\n", qPrintable(result.error));
  return result.ok ? 0 : 1;
}
