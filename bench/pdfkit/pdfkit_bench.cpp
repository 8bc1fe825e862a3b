// Merging 20 ten-page PDF files: our toolkit called directly, `quorvale-cli pdf merge`, and qpdf's own command
// line `qpdf --empty --pages … -- out.pdf`, side by side in one run (wall-clock time; the two command lines
// include their process start).
#include "bench/support/offscreen_bench_main.h"
#include "pdftools/pdf_operations.h"
#include "platform/pdfwriter/pdf_paint_device.h"

#include <QCoreApplication>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// 20 files of 10 pages each, so every merge concatenates 200 pages.
constexpr int kFiles = 20;
constexpr int kPagesPerFile = 10;

struct Inputs {
  QTemporaryDir dir;
  QStringList files;
  // Builds every input once. The painter lives in an inner block so painting has ended before save
  // is called; a file whose save fails is left out of files, and the merges then see fewer inputs.
  Inputs()
  {
    for (int f = 0; f < kFiles; ++f) {
      qv::pdfwriter::PdfPaintDevice device(qv::pdfwriter::PdfWriterOptions(), {595, 842}, 72);
      {
        QPainter painter(&device);
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPixelSize(11);
        painter.setFont(font);
        for (int p = 0; p < kPagesPerFile; ++p) {
          if (p > 0)
            device.newPage();
          for (int line = 0; line < 60; ++line)
            painter.drawText(QPointF(60, 60 + line * 12),
                             QStringLiteral("File %1, page %2, line %3: the quick brown fox jumps over the lazy dog")
                                 .arg(f)
                                 .arg(p)
                                 .arg(line));
        }
      }
      const QString path = dir.filePath(QStringLiteral("in%1.pdf").arg(f));
      if (device.save(path))
        files << path;
    }
  }
};

const Inputs& inputs()
{
  // Shared by all three benchmarks and created by whichever runs first, before its timed loop; the
  // temporary folder lasts until the program exits.
  static const Inputs in;
  return in;
}

bool runProcess(const QString& program, const QStringList& args)
{
  QProcess process;
  process.start(program, args);
  // Success needs the process to finish within 300000 ms (five minutes), exit normally and return
  // 0; a program that cannot start also counts as a failure, since waitForFinished then returns
  // false.
  return process.waitForFinished(300000) && process.exitStatus() == QProcess::NormalExit
         && process.exitCode() == 0;
}

void BM_MergeToolkit(benchmark::State& state)
{
  const Inputs& in = inputs();
  const QString out = in.dir.filePath(QStringLiteral("toolkit.pdf"));
  for (auto _ : state) {
    if (!qv::pdftools::mergePdfFiles(in.files, out, {}).ok)
      state.SkipWithError("merge failed");
  }
}
BENCHMARK(BM_MergeToolkit)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MergeQuorvaleCli(benchmark::State& state)
{
  const Inputs& in = inputs();
  // The command line is looked for in a bin folder beside the folder holding the benchmark binary.
  const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/quorvale-cli");
  const QStringList args = QStringList{QStringLiteral("pdf"), QStringLiteral("merge"), in.dir.filePath(QStringLiteral("cli.pdf"))} + in.files;
  for (auto _ : state) {
    if (!runProcess(cli, args))
      state.SkipWithError("quorvale-cli pdf merge failed");
  }
}
BENCHMARK(BM_MergeQuorvaleCli)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MergeQpdfCli(benchmark::State& state)
{
  const Inputs& in = inputs();
  // qpdf starts from an empty PDF, appends the pages of every input in order and writes the file
  // named after --.
  QStringList args{QStringLiteral("--empty"), QStringLiteral("--pages")};
  args += in.files;
  args << QStringLiteral("--") << in.dir.filePath(QStringLiteral("qpdf.pdf"));
  for (auto _ : state) {
    if (!runProcess(QStringLiteral("qpdf"), args))
      state.SkipWithError("qpdf failed");
  }
}
BENCHMARK(BM_MergeQpdfCli)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
  return qv::bench::runOffscreenBenchmarks(argc, argv);
}
