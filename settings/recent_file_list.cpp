// Recent-files list and its two storage layouts. The INI file is read and written here rather than with
// QSettings, which would escape the blank in "[MRU List]" and so not share the file with other programs.
#include "settings/recent_file_list.h"

#include "platform/registry/registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace qv {

namespace {

const QString kIniSection = QStringLiteral("MRU List");
const QString kRegistryValuePrefix = QStringLiteral("MRU");

bool isSectionLine(const QString& trimmed)
{
  return trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'));
}

bool isSection(const QString& trimmed, const QString& name)
{
  return isSectionLine(trimmed) && trimmed.mid(1, trimmed.size() - 2).trimmed().compare(name, Qt::CaseInsensitive) == 0;
}

QStringList readIniLines(const QString& path)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

// Values of one section, keys compared without regard to case as in Windows INI files.
QString iniValue(const QStringList& lines, const QString& section, const QString& key)
{
  bool inSection = false;
  for (const QString& raw : lines) {
    const QString line = raw.trimmed();
    if (isSectionLine(line)) {
      inSection = isSection(line, section);
      continue;
    }
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (!inSection || eq < 0 || line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
      continue;
    QString value = line.mid(eq + 1).trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
      value = value.mid(1, value.size() - 2);
    return value;
  }
  return {};
}

// Replaces the section's contents, keeping every other line of the file.
QStringList withSection(const QStringList& lines, const QString& section, const QStringList& body)
{
  QStringList out;
  bool replaced = false;
  bool skipping = false;
  for (const QString& raw : lines) {
    const QString line = raw.trimmed();
    if (isSectionLine(line))
      skipping = false;
    if (isSection(line, section) && !replaced) {
      out << QLatin1Char('[') + section + QLatin1Char(']') << body;
      replaced = skipping = true;
      continue;
    }
    if (!skipping)
      out << raw;
  }
  while (!out.isEmpty() && out.constLast().trimmed().isEmpty())
    out.removeLast();
  if (!replaced)
    out << QLatin1Char('[') + section + QLatin1Char(']') << body;
  return out;
}

} // namespace

void RecentFileList::setMaxFiles(unsigned maxFiles)
{
  m_maxFiles = std::clamp(maxFiles, 1u, kMaxFilesLimit);
}

int RecentFileList::indexOf(const QString& path) const
{
  for (int i = 0; i < m_files.size(); ++i) {
    if (m_files.at(i).compare(path, m_case) == 0)
      return i;
  }
  return -1;
}

bool RecentFileList::addFile(const QString& path)
{
  const int index = indexOf(path);
  if (index == 0)
    return false;
  if (index > 0)
    m_files.removeAt(index);
  m_files.prepend(path);
  while (m_files.size() > qsizetype(m_maxFiles))
    m_files.removeAt(m_maxFiles);
  return true;
}

bool RecentFileList::moveToTop(int index)
{
  if (index <= 0 || index >= m_files.size())
    return false;
  m_files.move(index, 0);
  return true;
}

void RecentFileList::removeAt(int index)
{
  if (index >= 0 && index < m_files.size())
    m_files.removeAt(index);
}

void RecentFileList::loadFromRegistry(const QString& regPath)
{
  // Cleared first, so a missing key loads as an empty list rather than keeping entries from an
  // earlier load.
  m_files.clear();
  Registry reg;
  if (!reg.openKey(regPath, /*canCreate=*/false))
    return;
  // Numbering is 1-based and stops at the first gap, so with MRU1 and MRU3 present but no MRU2
  // only MRU1 is loaded.
  for (unsigned k = 1; k <= m_maxFiles; ++k) {
    const QString name = kRegistryValuePrefix + QString::number(k);
    if (!reg.valueExists(name))
      break;
    const QString value = reg.readString(name);
    // A short value is skipped but the loop goes on, so the empty strings saveToRegistry writes
    // into unused slots never become entries.
    if (value.size() > 2)
      m_files.append(value);
  }
  reg.closeKey();
}

bool RecentFileList::saveToRegistry(const QString& regPath) const
{
  Registry reg;
  if (!reg.openKey(regPath, /*canCreate=*/true))
    return false;
  // Every slot up to maxFiles is written, and QStringList::value gives "" past the end, so with 2
  // files and a limit of 4, MRU3 and MRU4 are overwritten with "" instead of keeping older paths.
  for (unsigned k = 1; k <= m_maxFiles; ++k)
    reg.writeString(kRegistryValuePrefix + QString::number(k), m_files.value(k - 1));
  // The flush result is what the caller gets; the key is closed whichever way it went.
  const bool written = reg.flush();
  reg.closeKey();
  return written;
}

void RecentFileList::loadFromIni(const QString& iniPath)
{
  m_files.clear();
  if (!QFileInfo::exists(iniPath))
    return;
  const QStringList lines = readIniLines(iniPath);
  for (unsigned k = 1; k <= m_maxFiles; ++k) {
    // Each key rescans every line, at most kMaxFilesLimit (8) scans; unlike the registry layout an
    // empty value ends the list.
    const QString value = iniValue(lines, kIniSection, QString::number(k));
    if (value.isEmpty())
      break;
    m_files.append(value);
  }
}

bool RecentFileList::saveToIni(const QString& iniPath) const
{
  QStringList body;
  // Every slot is written, unused ones as bare "3=", so older entries in the file cannot survive a
  // shorter list.
  for (unsigned k = 1; k <= m_maxFiles; ++k)
    body << QString::number(k) + QLatin1Char('=') + m_files.value(k - 1);
  // The existing file is read again so its other sections survive; a missing file yields a file
  // holding only this section.
  const QStringList lines = withSection(readIniLines(iniPath), kIniSection, body);
  // QSaveFile writes beside the target and replaces it only on commit, so a failed write leaves
  // the old file whole.
  QSaveFile file(iniPath);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
  return file.commit();
}

QString RecentFileList::resolveIniPath(const QString& iniFile)
{
  // The program's name with its last suffix swapped for ".ini": "/opt/app/viewer" gives
  // "/opt/app/viewer.ini".
  if (iniFile.isEmpty()) {
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return program.dir().filePath(program.completeBaseName() + QStringLiteral(".ini"));
  }
  // Any separator makes it a path used as given, relative ones included; only a bare name is
  // placed in the program folder.
  if (iniFile.contains(QLatin1Char('/')) || iniFile.contains(QDir::separator()))
    return iniFile;
  return QDir(QCoreApplication::applicationDirPath()).filePath(iniFile);
}

QString RecentFileList::menuCaption(int number, const QString& path, bool fullPath)
{
  // "/docs/a&b.qvd" as number 2 without the full path gives "&2  a&&b.qvd", shown as "2  a&b.qvd"
  // with 2 underlined.
  QString shown = fullPath ? path : QFileInfo(path).fileName();
  // An ampersand in a name would otherwise turn the next letter into an accelerator.
  shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return QStringLiteral("&%1  %2").arg(number).arg(shown);
}

} // namespace qv
