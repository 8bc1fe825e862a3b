// Command-line rules; the platform difference is only what counts as a switch.
#include "app/command_line.h"

#include <QFileInfo>

namespace qv::app {

bool isSwitch(const QString& parameter)
{
#ifdef Q_OS_WIN
  // On Windows a parameter counts as a switch when it contains "/" anywhere, not only at the
  // start.
  return parameter.contains(QLatin1Char('/'));
#else
  return parameter.startsWith(QLatin1Char('-'));
#endif
}

QString commandLineFileName(const QStringList& parameters)
{
  if (parameters.isEmpty())
    return {};
  QString name = parameters.first();
  // The first parameter is kept even when it looks like a switch. For example, on Linux {"My",
  // "-x", "Letter.qvd"} becomes "My Letter.qvd".
  for (qsizetype i = 1; i < parameters.size(); ++i) {
    if (!isSwitch(parameters.at(i)))
      name += QLatin1Char(' ') + parameters.at(i);
  }
  return name;
}

CommandLineRequest interpretCommandLine(const QStringList& parameters,
                                        const std::function<bool(const QString&)>& fileExists)
{
  if (parameters.isEmpty())
    return {CommandLineKind::NewDocument, {}};
  const QString name = commandLineFileName(parameters);
  // The existence check runs on the rejoined name, so a path the shell split at blanks is found
  // again.
  if (!fileExists(name))
    return {CommandLineKind::Missing, name};
  const QString suffix = QFileInfo(name).suffix();
  // Upper-casing makes the comparison ignore case, so "a.qvd" and "a.QvD" both give ".QVD". Only
  // the last suffix counts, so "x.qvd.rtf" gives ".RTF".
  const QString ext = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix.toUpper();
  if (ext == QLatin1String(".QVD"))
    return {CommandLineKind::OpenNative, name};
  if (ext == QLatin1String(".RTF"))
    return {CommandLineKind::OpenRtf, name};
  return {CommandLineKind::OtherType, name};
}

QString missingFileMessage(const QString& fileName)
{
  return QStringLiteral("File: ") + fileName + QLatin1Char('\n') + QStringLiteral(" does not exist!");
}

} // namespace qv::app
