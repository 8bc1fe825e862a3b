// qpdf's writer into a QSaveFile. QtCore and qpdf.
#include "platform/pdfkit/qpdf_output.h"

#include <QSaveFile>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>

namespace qv::pdfkit {

namespace {

// Last stage of qpdf's output pipeline, handing each byte the writer produces to the save file; a
// short write throws, so writePdfFile's catch cancels the file instead of committing a truncated
// one.
class SaveFilePipeline : public Pipeline {
public:
  explicit SaveFilePipeline(QSaveFile& file) : Pipeline("save file", nullptr), m_file(file) {}
  void write(unsigned char const* data, size_t length) override
  {
    if (m_file.write(reinterpret_cast<const char*>(data), qint64(length)) != qint64(length))
      throw std::runtime_error(m_file.errorString().toStdString());
  }
  void finish() override {}

private:
  QSaveFile& m_file;
};

} // namespace

bool writePdfFile(QPDF& pdf, const QString& path, const std::function<void(int)>& progress, QString* error)
{
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
    return false;
  }
  try {
    SaveFilePipeline pipeline(file);
    QPDFWriter writer(pdf);
    writer.setOutputPipeline(&pipeline);
    // The saved file is unencrypted even when the loaded document was encrypted.
    writer.setPreserveEncryption(false);
    writer.setMinimumPDFVersion("1.4");
    // Without a progress handler no reporter is registered.
    if (progress)
      writer.registerProgressReporter(std::make_shared<QPDFWriter::FunctionProgressReporter>(progress));
    writer.write();
  } catch (const std::exception& e) {
    // Discards the temporary file, so the target keeps whatever it held before.
    file.cancelWriting();
    *error = QStringLiteral("Cannot write %1: %2").arg(path, QString::fromUtf8(e.what()));
    return false;
  }
  // Only a successful commit puts the written bytes in place of the target.
  if (!file.commit()) {
    *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
    return false;
  }
  return true;
}

} // namespace qv::pdfkit
