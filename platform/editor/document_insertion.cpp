// Insertion goes model → merged model → QTextDocument, so styles keep their identities like a native paste.
#include "platform/editor/document_insertion.h"

#include "platform/editor/document_bridge.h"
#include "platform/text/edit_block.h"

#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

namespace qv::editor {

namespace {

// Writes what a paste produced into the cursor's document; false when nothing came of it.
bool insertMerged(QTextCursor& cursor, const doc::Document& merged, bool mergedOk)
{
  // With nothing to insert the editor's shell is left alone and the paste's or merge's own result
  // is returned, so an empty but successful paste still reports true.
  if (merged.items.empty())
    return mergedOk;
  // The merged shell carries the style sheet with any styles the merge appended; it must reach the
  // editor before insertItems, whose style indices refer to that sheet.
  setDocumentShell(*cursor.document(), merged);
  insertItems(cursor, merged);
  return true;
}

} // namespace

doc::Document selectionDocument(const QTextCursor& cursor)
{
  QTextDocument selection;
  // The fragment carries text and formats into a scratch document, but not the image resources,
  // which the loop below copies by name.
  QTextCursor(&selection).insertFragment(QTextDocumentFragment(cursor));
  const QTextDocument& source = *cursor.document();
  for (const QTextFormat& f : selection.allFormats()) {
    if (f.isImageFormat()) {
      const QUrl name(f.toImageFormat().name());
      selection.addResource(QTextDocument::ImageResource, name, source.resource(QTextDocument::ImageResource, name));
    }
  }
  BridgeOptions options;
  // The editor's shell lets the selection's style indices resolve against the editor's own style
  // sheet.
  options.shell = documentShell(source);
  return fromQTextDocument(selection, options);
}

bool pasteAt(QTextCursor& cursor, const doc::DocumentFormat& format, QByteArrayView data)
{
  if (!format.paste)
    return false;
  // The paste parses into a copy of the editor's shell, so its styles merge into the existing
  // sheet and keep their identities.
  doc::Document target = documentShell(*cursor.document());
  const bool ok = format.paste(data, target);
  return insertMerged(cursor, target, ok);
}

bool insertDocument(QTextCursor& cursor, const doc::DocumentFormats& formats, const doc::Document& source)
{
  doc::Document target = documentShell(*cursor.document());
  const bool ok = formats.merge(source, target);
  return insertMerged(cursor, target, ok);
}

bool insertDocumentFile(QTextCursor& cursor, const doc::DocumentFormats& formats, const QString& path, QString* error)
{
  const doc::FormatReadResult r = formats.read(path);
  // Only a read that failed and produced nothing stops here; a partial read is still inserted.
  if (!r.ok && r.document.items.empty()) {
    if (error)
      *error = r.error;
    return false;
  }
  bool inserted = false;
  {
    // The block makes the whole insertion one undo step.
    const EditBlock block(cursor);
    inserted = insertDocument(cursor, formats, r.document);
  }
  // An insertion failure replaces the read error; a read error is reported only when something was
  // inserted. True needs both a full read and an insertion.
  if (!inserted && error)
    *error = QStringLiteral("%1: cannot be inserted").arg(path);
  else if (!r.ok && error)
    *error = r.error;
  return inserted && r.ok;
}

} // namespace qv::editor
