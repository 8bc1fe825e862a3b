// Reads RTF into the document model: text and paragraph formatting, lists, tables, pictures and hyperlinks.
// QtCore and QtGui (picture sizes) only; no widgets. Input is hostile: bounded depth, lengths checked.
#pragma once

#include "platform/document/document.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace qv::doc {

struct RtfReadOptions {
  int ansiCodePage = 0;                // code page of 8-bit text without \ansicpg; 0: the system ANSI code page
  bool lineBreaksAsParagraphs = true;  // \line starts a paragraph (the editor's setting); else a line in it
  int maxGroupDepth = 256;             // deeper nesting fails the read
};

struct RtfReadResult {
  bool ok = false;
  QString error;       // where and why the read failed; empty on success
  QStringList warnings; // recoverable damage, each once
};

// Appends the RTF content to doc.items, adding text, paragraph and list styles to doc.styles when no equal one
// exists. On failure the items read so far stay in doc. Links get the target (CR and LF removed) as their tag
// and a text style with `jump` set.
RtfReadResult readRtf(QByteArrayView data, Document& doc, const RtfReadOptions& options = {});
RtfReadResult readRtfFile(const QString& path, Document& doc, const RtfReadOptions& options = {});

} // namespace qv::doc
