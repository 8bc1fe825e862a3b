// The document named on the program's command line: rejoining a path the shell split, dropping switches,
// and which way the file opens. Pure logic, no widgets and no file access beyond the given predicate.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace qv::app {

enum class CommandLineKind {
  NewDocument,  // no parameters
  Missing,      // the named file does not exist
  OpenNative,   // ".QVD", format code 0
  OpenRtf,      // ".RTF", format code 1
  OtherType,    // exists but is of another type: an empty "Untitled" document
};

struct CommandLineRequest {
  CommandLineKind kind = CommandLineKind::NewDocument;
  QString fileName;
};

// A switch is dropped: on Linux a parameter beginning with "-" (paths contain "/"), on Windows one that
// contains "/" anywhere.
bool isSwitch(const QString& parameter);
// Parameter 1 unchanged, then every later non-switch parameter after one blank. Empty without parameters.
QString commandLineFileName(const QStringList& parameters);
CommandLineRequest interpretCommandLine(const QStringList& parameters,
                                        const std::function<bool(const QString&)>& fileExists);
// "File: " + name + line break + " does not exist!"
QString missingFileMessage(const QString& fileName);

} // namespace qv::app
