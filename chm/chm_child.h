// The help file read and extracted by `quorvale-cli chm …` in a child process, for the window: chmlib crashes on
// some damaged files, and such a crash must end only the child. A child that crashes or runs past its time limit
// is reported as such. QtCore only.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qv::chm {

// A stream as the child listed it.
struct ListedItem {
  QString name;
  QString path; // folders joined by "\"; empty at the top level
  quint32 size = 0;
  QString caption() const { return path.isEmpty() ? name : path + QLatin1Char('\\') + name; }
};

struct ChildSave {
  bool ok = false;
  QString folder;      // the folder written, as the child reports it
  int count = 0;       // files written
  QStringList refused; // streams refused because their path leaves the folder
  QString error;
};

// The open file and its streams. Opening the file already open runs no child; nothing here throws.
class ChmChildExtractor {
public:
  // `cli`: the quorvale-cli program; by default the one next to the running program.
  explicit ChmChildExtractor(QString cli = defaultCli());

  static QString defaultCli();
  // Time limits in milliseconds: for listing or saving one stream, and for saving every viewable stream.
  void setTimeLimits(int singleMs, int viewableMs);

  bool open(const QString& fileName, QString* error);
  void clear();
  const QString& fileName() const { return m_fileName; }
  const QList<ListedItem>& items() const { return m_items; }
  int walks() const { return m_walks; }

  bool saveItem(int index, const QString& target, QString* error);
  ChildSave saveViewable(const QString& folder);

private:
  struct Run {
    bool ok = false;
    QByteArray out;
    QStringList warnings; // the child's "warning:" lines, without their prefix
    QString error;
  };
  Run run(const QStringList& args, int timeLimitMs) const;

  QString m_cli;
  int m_singleMs = 120'000;
  int m_viewableMs = 900'000;
  QString m_fileName;
  QList<ListedItem> m_items;
  int m_walks = 0;
};

} // namespace qv::chm
