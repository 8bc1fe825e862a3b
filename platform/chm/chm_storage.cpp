// chmlib behind a small value interface. No widgets.
#include "platform/chm/chm_storage.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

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

quint64 littleEndian64(const QByteArray& bytes, int at)
{
  return qFromLittleEndian<quint64>(bytes.constData() + at);
}

quint32 littleEndian32(const QByteArray& bytes, int at)
{
  return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// The start of the uncompressed section, from the file header: stated by version 3, right after the directory
// before it. 0 when the header is cut short (chmlib then refuses the file).
quint64 dataOffsetOf(QFile& file)
{
  if (!file.seek(0))
    return 0;
  const QByteArray header = file.read(0x60);
  if (header.size() < 0x58)
    return 0;
  const bool statesIt = header.size() >= 0x60 && quint8(header.at(4)) >= 3;
  return statesIt ? littleEndian64(header, 0x58) : littleEndian64(header, 0x48) + littleEndian64(header, 0x50);
}

// [offset + start, offset + start + length) lies inside a file of `size` bytes, without overflowing.
bool fitsIn(quint64 size, quint64 offset, quint64 start, quint64 length)
{
  return offset <= size && start <= size - offset && length <= size - offset - start;
}

// The directory's chunks as chm_enumerate will follow them: from the first listing chunk along each chunk's
// "next" link. A chunk size beyond the directory makes chmlib allocate it whole, a link back to a chunk already
// seen makes it go round for ever; both are refused before chmlib sees the file.
bool isDirectoryChainSound(QFile& file)
{
  if (!file.seek(0))
    return false;
  const QByteArray header = file.read(0x58);
  if (header.size() < 0x58)
    return false;
  const quint64 directory = littleEndian64(header, 0x48);
  const quint64 directoryLength = littleEndian64(header, 0x50);
  const quint64 size = quint64(file.size());
  if (!fitsIn(size, 0, directory, directoryLength) || !file.seek(qint64(directory)))
    return false;
  const QByteArray itsp = file.read(0x54);
  if (itsp.size() < 0x54)
    return false;
  const quint64 headerLength = littleEndian32(itsp, 8);
  const quint64 blockLength = littleEndian32(itsp, 16);
  if (headerLength > directoryLength || blockLength == 0 || blockLength > directoryLength - headerLength)
    return false;
  const quint64 chunks = (directoryLength - headerLength) / blockLength;
  QList<bool> seen(qsizetype(chunks), false);
  for (qint32 chunk = qint32(littleEndian32(itsp, 32)); chunk != -1;) {
    if (chunk < 0 || quint64(chunk) >= chunks || seen.at(chunk))
      return false;
    seen[chunk] = true;
    if (!file.seek(qint64(directory + headerLength + quint64(chunk) * blockLength)))
      return false;
    const QByteArray chunkHeader = file.read(20);
    if (chunkHeader.size() < 20)
      return false;
    chunk = qint32(littleEndian32(chunkHeader, 16));
  }
  return true;
}

const char* const CompressedContent = "::DataSpace/Storage/MSCompressed/Content";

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
  const quint64 fileSize = quint64(probe.size());
  const quint64 dataOffset = dataOffsetOf(probe);
  if (probe.seek(0) && probe.read(4) != "ITSF") {
    *error = QStringLiteral("%1 is not a compiled HTML Help file").arg(fileName);
    return nullptr;
  }
  if (!isDirectoryChainSound(probe)) {
    *error = QStringLiteral("%1: the directory of the help file is damaged").arg(fileName);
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
  storage->m_fileSize = fileSize;
  storage->m_dataOffset = dataOffset;
  for (const StoredObject& object : storage->m_objects) {
    if (object.space == 0 && object.path == QLatin1String(CompressedContent))
      storage->m_content = &object;
  }
  return storage;
}

bool ChmStorage::isWhole(const StoredObject& object) const
{
  if (object.length == 0)
    return true;
  if (object.space == 0)
    return fitsIn(m_fileSize, m_dataOffset, object.start, object.length);
  return m_content && fitsIn(m_fileSize, m_dataOffset, m_content->start, m_content->length);
}

bool ChmStorage::read(const StoredObject& object, const BlockSink& sink, QString* error) const
{
  if (!isWhole(object)) {
    *error = QStringLiteral("%1: %2 is damaged or truncated (the file ends before its data)")
                 .arg(m_fileName, object.path);
    return false;
  }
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
