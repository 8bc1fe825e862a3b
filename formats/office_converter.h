// The Office converter of the import command: LibreOffice run headless turns a word-processor file into RTF,
// which is read into the document model. Started as a process with an argument list; never through a shell.
// No widgets: the caller shows progress and waits on the signal.
#pragma once

#include "platform/document/document_formats.h"

#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <memory>

class QTemporaryDir;

namespace qv::formats {

struct OfficeImportFormat {
  QString description; // "Word Document (*.docx)"
  QString patterns;    // "*.docx;*.docm"
};

class OfficeConverter : public QObject {
  Q_OBJECT
public:
  // `program` empty: looked up as "soffice" (then "libreoffice") on PATH.
  explicit OfficeConverter(QObject* parent = nullptr, const QString& program = {});
  ~OfficeConverter() override;

  static QString findOfficeProgram();
  bool isInstalled() const { return !m_program.isEmpty(); }
  QString program() const { return m_program; }
  // The formats offered for import; none when LibreOffice is missing.
  QList<OfficeImportFormat> importFormats() const;
  // "desc|patterns|desc|patterns" of importFormats(), empty when there are none.
  QString importFilter() const;

  // Starts converting `path` with converter `index` (0-based in importFormats()); importFinished follows, also
  // when the start fails. One import at a time. `tempRoot` holds the private work folder (system's if empty).
  void startImport(const QString& path, int index, const QString& tempRoot = {});
  void cancelImport();
  bool isRunning() const;
  // Seconds after which a silent converter is stopped.
  void setTimeoutSeconds(int seconds) { m_timeoutSeconds = seconds; }

Q_SIGNALS:
  void importFinished(const qv::doc::FormatReadResult& result);

private:
  void finish(doc::FormatReadResult result);
  void collect(int exitCode, QProcess::ExitStatus status);
  QString m_program;
  QString m_source;
  std::unique_ptr<QTemporaryDir> m_work;
  std::unique_ptr<QProcess> m_process;
  int m_timeoutSeconds = 300;
  bool m_cancelled = false;
};

} // namespace qv::formats
