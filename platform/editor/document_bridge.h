// The bridge between the document model and the editor's QTextDocument. Everything the model holds travels
// through the QTextDocument (style indices and identities, tags, checkpoints, hints, names, pictures, lists,
// tables) so an unedited document comes back equal; edited runs find an equal style or append one.
// QtGui only; no widgets, no file formats.
#pragma once

#include "platform/document/document.h"

#include <QTextCursor>
#include <functional>

class QTextDocument;
class QTextImageFormat;

namespace qv::editor {

struct BridgeOptions {
  // Document-level data (style sheet, properties, layout, background) when the QTextDocument carries none.
  doc::Document shell;
  // What a run without model properties starts from; the run's own formatting is applied on top.
  doc::TFontInfo baseTextStyle = defaultBaseTextStyle();
  doc::TParaInfo baseParaStyle;
  // New link styles are blue and underlined (HTML import).
  bool linksBlueUnderlined = false;
  // Bytes of a picture that has no model properties (a pasted or imported image); default: the document's
  // image resource as PNG.
  std::function<doc::Picture(const QTextDocument&, const QTextImageFormat&)> pictureFor;

  static doc::TFontInfo defaultBaseTextStyle();
};

// Empties `out` and fills it with the model.
void toQTextDocument(const doc::Document& doc, QTextDocument& out);
// Inserts the items of `doc` at the cursor, formatted with the styles of `doc` (whose style sheet must
// already be the target's, e.g. after InsertDocumentStream merged them).
void insertItems(QTextCursor& cursor, const doc::Document& doc);

// The model of a QTextDocument.
doc::Document fromQTextDocument(const QTextDocument& in, const BridgeOptions& options = {});

// The document-level data stored with a QTextDocument (default style sheet when none).
doc::Document documentShell(const QTextDocument& in);
void setDocumentShell(QTextDocument& out, const doc::Document& shell);

} // namespace qv::editor
