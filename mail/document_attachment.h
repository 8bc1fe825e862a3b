// Where File > Email writes the document it attaches: the personal folder, the document's name with the
// chosen extension, and another name when a file of that name is there already (it may be something the user
// keeps, or the document's own saved file). QtCore only.
#pragma once

#include <QString>

namespace qv::mail {

struct AttachmentTarget {
  QString path;
  bool renamed = false; // a file of the plain name exists; path is "name (2).ext", "name (3).ext", …
  QString takenPath;    // that file
};

// `name` with its last extension replaced by `extension` (".rtf"), or added when it has none.
QString changeFileExtension(const QString& name, const QString& extension);
// `folder` with a separator added when it lacks one.
AttachmentTarget attachmentTarget(const QString& folder, const QString& docFileName, const QString& extension);
// What the Quick Mailer says about a renamed attachment.
QString renamedAttachmentNote(const AttachmentTarget& target);

} // namespace qv::mail
