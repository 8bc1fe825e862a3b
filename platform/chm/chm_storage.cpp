// chmlib behind a small value interface. No widgets.
#include "platform/chm/chm_storage.h"

#include <QFile>
#include <QFileInfo>

#include <chm_lib.h>

#include <cstring>

namespace qv::chm {

namespace {

int collectObject(chmFile*, chmUnitInfo* unit, void* context)
{
  auto* objects = static_cast<std::vector<StoredObject>*>(context);
  StoredObject object;
  // chmlib terminates the path within its buffer; strnlen guards a damaged directory all the same.
  object.path = QString::fromUtf8(unit->path, qsizetype(strnlen(unit->path, sizeof unit->path)));
  object.start = unit->start;
  object.length = unit->length;
  object.space = unit->space;
  objects->push_back(std::move(object));
  return CHM_ENUMERATOR_CONTINUE;
}

} // namespace

ChmStorage::ChmStorage(chmFile* handle, const QString& fileName) : m_handle(handle), m_fileName(fileName) {}

ChmStorage::~ChmStorage()
{
  chm_close(m_handle);
}

std::shared_ptr<ChmStorage> ChmStorage::open(const QString& fileName, QString* error)
{
  // chm_open says nothing about why it failed; a missing or unreadable file gets the system's words.
  QFile probe(fileName);
  if (!QFileInfo(fileName).isFile() || !probe.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("cannot open %1: %2")
                 .arg(fileName, QFileInfo::exists(fileName) ? probe.errorString() : QStringLiteral("No such file"));
    return nullptr;
  }
  probe.close();
  chmFile* handle = chm_open(QFile::encodeName(fileName).constData());
  if (!handle) {
    *error = QStringLiteral("%1 is not a compiled HTML Help file").arg(fileName);
    return nullptr;
  }
  std::shared_ptr<ChmStorage> storage(new ChmStorage(handle, fileName));
  if (chm_enumerate(handle, CHM_ENUMERATE_ALL, collectObject, &storage->m_objects) == 0) {
    *error = QStringLiteral("%1: the directory of the help file is damaged").arg(fileName);
    return nullptr;
  }
  return storage;
}

bool ChmStorage::read(const StoredObject& object, const BlockSink& sink, QString* error) const
{
  chmUnitInfo unit{};
  unit.start = object.start;
  unit.length = object.length;
  unit.space = object.space;
  const QByteArray path = object.path.toUtf8().left(CHM_MAX_PATHLEN);
  std::memcpy(unit.path, path.constData(), size_t(path.size()));
  unsigned char block[BlockSize];
  quint64 done = 0;
  for (;;) {
    const LONGINT64 n = chm_retrieve_object(m_handle, &unit, block, done, BlockSize);
    if (n <= 0)
      break;
    if (!sink(reinterpret_cast<const char*>(block), qint64(n)))
      return false;
    done += quint64(n);
    if (n < BlockSize)
      break;
  }
  if (done == object.length)
    return true;
  *error = QStringLiteral("%1: %2 is damaged or truncated (%3 of %4 bytes could be read)")
               .arg(m_fileName, object.path)
               .arg(done)
               .arg(object.length);
  return false;
}

} // namespace qv::chm
