// The help file's streams as items (name, folder, size) and saving them: one stream to a file, or every
// viewable one under a folder, never outside it. Runs chmlib in this process, so the program calls it only
// from quorvale-cli (see chm_child.h). No widgets.
#pragma once

#include "platform/chm/chm_storage.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace qv::chm {

// "Error creating folder": the message that ends a save of all viewable files.
extern const QString ErrorCreatingFolder;

// A stream of the help file. `path` is the folder inside the help file, its storages joined by "\" (empty at the
// top level). The item keeps its storage open.
struct ChmItem {
  QString name;
  QString path;
  quint32 size = 0; // the low 32 bits of the stored length
  StoredObject object;
  std::shared_ptr<const ChmStorage> storage;

  // "images\logo.gif", or just the name at the top level.
  QString caption() const;
  // Writes the stream's bytes to `target` atomically: on any failure, *error says why and an existing target
  // is left as it was.
  bool saveToFile(const QString& target, QString* error) const;
};

using ChmItems = std::vector<ChmItem>;

// The extension (from the last ".", letter case as stored) occurs in ".htm;.html;.gif;.css;.xml;.jpg;.png;.bmp".
bool isViewable(const QString& name);

// Why writing the item under a folder would leave that folder (a ".." step, an absolute path, a drive), or
// empty when it stays inside.
QString unsafePathReason(const ChmItem& item);

struct ViewableSave {
  bool ok = false;
  QString folder;      // absolute, ending in "/"
  int saved = 0;
  QStringList refused; // one message per item whose path would leave the folder
  QString error;       // ErrorCreatingFolder, or the write failure that ended the save
};

// Saves each viewable item, in order, to folder/Path/Name, creating folders with their parents. Items that
// are not viewable are skipped; an item that would land outside the folder is refused and the save goes on; a
// folder that cannot be created or a failed write ends it (files saved before stay).
ViewableSave saveViewable(const ChmItems& items, const QString& folder);

// Holds the open help file and its items. Opening the file already open does nothing.
class ChmExtractor {
public:
  // On failure *error says why, and the extractor holds no file.
  bool open(const QString& fileName, QString* error);
  void clear();
  const QString& fileName() const { return m_fileName; }
  const ChmItems& items() const { return m_items; }
  // How many times a file was walked; opening the open file again walks nothing.
  int walks() const { return m_walks; }

private:
  void addStorage(const std::shared_ptr<const ChmStorage>& storage);

  QString m_fileName;
  ChmItems m_items;
  int m_walks = 0;
};

} // namespace qv::chm
