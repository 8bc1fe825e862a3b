// Runs the built quorvale-cli with an argument list and collects what it printed.
#pragma once

#include <QJsonDocument>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace qv::test {

struct CliResult {
  int exitCode = -1;
  QByteArray out;
  QByteArray err;
  QJsonDocument json() const { return QJsonDocument::fromJson(out); }
};

inline CliResult runCli(const QStringList& args, int timeoutMs = 120000)
{
  QProcess p;
  p.start(qEnvironmentVariable("QV_BIN_DIR") + QStringLiteral("/quorvale-cli"), args);
  CliResult r;
  if (!p.waitForFinished(timeoutMs))
    return r;
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = p.readAllStandardOutput();
  r.err = p.readAllStandardError();
  return r;
}

} // namespace qv::test
