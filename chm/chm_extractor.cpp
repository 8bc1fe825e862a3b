// Items of a help file and saving them. No widgets.
#include "chm/chm_extractor.h"

#include "platform/document/file_write.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace qv::chm {

// Shared text for a folder that cannot be created; it is declared outside the anonymous namespace.
const QString ErrorCreatingFolder = QStringLiteral("Error creating folder");

namespace {

// The list is searched as one string, case-sensitively, for the name's extension.
const QString ViewableExtensions = QStringLiteral(".htm;.html;.gif;.css;.xml;.jpg;.png;.bmp");

// "/images/logo.gif" → folder "images", name "logo.gif"; "::DataSpace/Storage/x" keeps its "::DataSpace".
ChmItem itemOf(const StoredObject& object)
{
  QString stored = object.path;
  if (stored.startsWith(QLatin1Char('/')))
    stored.remove(0, 1);
  const qsizetype slash = stored.lastIndexOf(QLatin1Char('/'));
  ChmItem item;
  item.name = stored.mid(slash + 1);
  item.path = slash < 0 ? QString() : stored.left(slash).replace(QLatin1Char('/'), QLatin1Char('\\'));
  item.size = quint32(object.length);
  item.object = object;
  return item;
}

bool isDriveLetter(const QString& step)
{
  return step.size() == 2 && step.at(1) == QLatin1Char(':') && step.at(0).isLetter();
}

} // namespace

QString ChmItem::caption() const
{
  return path.isEmpty() ? name : path + QLatin1Char('\\') + name;
}

// QSaveFile writes to a temporary file that replaces the target only on commit, so a failed read
// leaves any earlier target in place.
bool ChmItem::saveToFile(const QString& target, QString* error) const
{
  QSaveFile file(target);
  if (!file.open(QIODevice::WriteOnly)) {
    *error = qv::doc::writeFailure(target, file);
    return false;
  }
  QString writeError;
  const auto write = [&](const char* data, qint64 size) {
    if (file.write(data, size) == size)
      return true;
    writeError = qv::doc::writeFailure(target, file);
    return false;
  };
  // An error from the write callback takes precedence over the one that read() reports.
  if (!storage->read(object, write, error)) {
    if (!writeError.isEmpty())
      *error = writeError;
    file.cancelWriting();
    return false;
  }
  return qv::doc::commitSaveFile(file, target, error);
}

bool isViewable(const QString& name)
{
  // The extension runs from the last dot and includes it. "readme" has no dot and "a.HTM" differs
  // in case, so both are not viewable.
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot >= 0 && ViewableExtensions.contains(name.mid(dot), Qt::CaseSensitive);
}

QString unsafePathReason(const ChmItem& item)
{
  // The stored path, not the caption: "//etc/x.htm" must not pass as the top-level "etc\x.htm".
  static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
  QString stored = item.object.path;
  if (stored.startsWith(QLatin1Char('/')))
    stored.remove(0, 1);
  // Both slash kinds count as separators. After one leading slash is removed, "//etc/x.htm" starts
  // with an empty step and is treated as absolute.
  const QStringList steps = stored.split(separators);
  const auto refuse = [&](const char* why) {
    return QStringLiteral("Refused to save \"%1\": %2").arg(item.object.path, QLatin1String(why));
  };
  if (steps.first().isEmpty() || isDriveLetter(steps.first()))
    return refuse("its path is absolute");
  for (const QString& step : steps) {
    if (step == QLatin1String(".."))
      return refuse("its path climbs out of the folder");
    // Steps like those in "a//b" or "a/./b" are refused.
    if (step.isEmpty() || step == QLatin1String("."))
      return refuse("its path has an empty step");
  }
  return QString();
}

ViewableSave saveViewable(const ChmItems& items, const QString& folder)
{
  ViewableSave result;
  // The folder is made absolute and cleaned, with one trailing slash, so item paths can be
  // appended directly.
  result.folder = QDir::cleanPath(QDir(folder).absolutePath()) + QLatin1Char('/');
  for (const ChmItem& item : items) {
    if (!isViewable(item.name))
      continue;
    if (const QString why = unsafePathReason(item); !why.isEmpty()) {
      result.refused << why;
      continue;
    }
    // Joined by hand: QDir::filePath() takes a name starting with ":" for a resource path and returns it alone.
    const QString itemFolder = item.path.isEmpty()
                                   ? result.folder
                                   : result.folder + QString(item.path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A failure to create any folder stops the whole save; files already written stay in place.
    if (!QDir().mkpath(itemFolder) || !QFileInfo(itemFolder).isDir()) {
      result.error = ErrorCreatingFolder;
      return result;
    }
    // The first failed file also stops the save. Success is reported only when every viewable,
    // acceptable item was written.
    if (!item.saveToFile(itemFolder + QLatin1Char('/') + item.name, &result.error))
      return result;
    ++result.saved;
  }
  result.ok = true;
  return result;
}

// Same contract as the child extractor: reopening the same name does nothing, and clear() runs
// before any new attempt.
bool ChmExtractor::open(const QString& fileName, QString* error)
{
  if (!m_fileName.isEmpty() && fileName == m_fileName)
    return true;
  clear();
  const std::shared_ptr<const ChmStorage> storage = ChmStorage::open(fileName, error);
  if (!storage)
    return false;
  addStorage(storage);
  m_fileName = fileName;
  return true;
}

void ChmExtractor::clear()
{
  m_items.clear();
  m_fileName.clear();
}

// Appends to the items without clearing them and skips folder entries. Each item keeps a shared
// pointer to the storage, so saveToFile can still read after open() returns.
void ChmExtractor::addStorage(const std::shared_ptr<const ChmStorage>& storage)
{
  ++m_walks;
  for (const StoredObject& object : storage->objects()) {
    if (object.isFolder())
      continue;
    ChmItem item = itemOf(object);
    item.storage = storage;
    m_items.push_back(std::move(item));
  }
}

} // namespace qv::chm
