// A compiled HTML Help file opened with chmlib: its stored objects in stored order and their bytes, read in
// 4096-byte blocks with the length checked. QtCore and chmlib only. chmlib can crash on corrupt compressed data:
// the program calls this from a child process (quorvale-cli chm …), never inside the editor.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

struct chmFile;

namespace qv::chm {

// One object as chmlib's directory lists it: "/images/logo.gif", "/images/" (a folder), "/#SYSTEM",
// "::DataSpace/Storage/MSCompressed/Content".
struct StoredObject {
  QString path;
  quint64 start = 0;
  quint64 length = 0;
  int space = 0;
  bool isFolder() const { return path.endsWith(QLatin1Char('/')); }
};

// Receives the bytes of a stream block by block; returning false stops the read (the sink's own failure).
using BlockSink = std::function<bool(const char* data, qint64 size)>;

// Owns the chmlib handle; shared by the items read from it, so it lives as long as any of them.
class ChmStorage {
public:
  static constexpr qint64 BlockSize = 4096;

  // nullptr and *error set when the file cannot be opened as a help file.
  static std::shared_ptr<ChmStorage> open(const QString& fileName, QString* error);
  ~ChmStorage();
  ChmStorage(const ChmStorage&) = delete;
  ChmStorage& operator=(const ChmStorage&) = delete;

  const QString& fileName() const { return m_fileName; }
  // Every object of the directory, folders included, in stored order (chm_enumerate with CHM_ENUMERATE_ALL).
  const std::vector<StoredObject>& objects() const { return m_objects; }

  // Hands the object's bytes to `sink` in blocks of BlockSize until a read returns fewer. Fails, with *error
  // naming the object, when fewer bytes than its length could be read (a truncated or damaged file) or the
  // sink refuses a block; what the sink already received stays with it.
  bool read(const StoredObject& object, const BlockSink& sink, QString* error) const;

private:
  ChmStorage(chmFile* handle, const QString& fileName);
  // Whether the file holds every byte the object's data needs. chmlib cannot tell: from a compressed section
  // cut short it returns zeros of the full length.
  bool isWhole(const StoredObject& object) const;

  chmFile* m_handle;
  QString m_fileName;
  std::vector<StoredObject> m_objects;
  quint64 m_fileSize = 0;
  quint64 m_dataOffset = 0;              // where the uncompressed section's data starts
  const StoredObject* m_content = nullptr; // the compressed section's data, an object of the uncompressed one
};

} // namespace qv::chm
