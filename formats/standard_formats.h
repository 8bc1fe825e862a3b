// The program's own document formats — native, RTF, HTML, PDF (read) and text — in one table, with the rules
// of File › Open (upper-cased extension, ".shtml" as HTML, any other name as text), the Open dialog's filter,
// the clipboard's native and RTF flavours, and the paste-style merge that Insert File uses. Built once at
// start-up by the program and by quorvale-cli; later formats (Convert to PDF, converter imports) are added to
// the value it returns. No widgets.
#pragma once

#include "platform/document/document_formats.h"

namespace qv::formats {

doc::DocumentFormats standardDocumentFormats();

// The clipboard's name for the native format ("Quorvale Format").
QString nativeMimeType();

} // namespace qv::formats
