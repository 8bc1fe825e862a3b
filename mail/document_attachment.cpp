// The attachment file of File > Email.
#include "mail/document_attachment.h"

#include <QDir>
#include <QFileInfo>

namespace qv::mail {

QString changeFileExtension(const QString& name, const QString& extension)
{
  // Takes the last separator of either kind, so a dot in a folder name is not read as an
  // extension. For example, "a.b/readme" with ".rtf" gives "a.b/readme.rtf".
  const qsizetype slash = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  // "notes.txt" with ".rtf" gives "notes.rtf", and "notes" gives "notes.rtf".
  return (dot > slash ? name.left(dot) : name) + extension;
}

AttachmentTarget attachmentTarget(const QString& folder, const QString& docFileName, const QString& extension)
{
  QString base = folder;
  if (!base.endsWith(QLatin1Char('/')) && !base.endsWith(QLatin1Char('\\')))
    base += QLatin1Char('/');
  // Only the file-name part of docFileName is used; the folder always comes from `folder`.
  const QString name = changeFileExtension(QFileInfo(docFileName).fileName(), extension);
  AttachmentTarget target{base + name, false, {}};
  if (!QFileInfo::exists(target.path))
    return target;
  target.renamed = true;
  target.takenPath = target.path;
  const QString stem = changeFileExtension(name, QString());
  // The loop counts up until a name is free. Example: if "Report.rtf" exists, it tries "Report
  // (2).rtf", then "Report (3).rtf". takenPath keeps the plain path that was found.
  for (int n = 2;; ++n) {
    target.path = base + QStringLiteral("%1 (%2)%3").arg(stem, QString::number(n), extension);
    if (!QFileInfo::exists(target.path))
      return target;
  }
}

QString renamedAttachmentNote(const AttachmentTarget& target)
{
  // The existing file is shown with the platform's separators, but the new attachment by its file
  // name only.
  return QStringLiteral("%1 exists already and was kept; the attachment was written as %2.")
      .arg(QDir::toNativeSeparators(target.takenPath), QFileInfo(target.path).fileName());
}

} // namespace qv::mail
