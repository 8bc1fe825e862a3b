// libFuzzer target for help files: the input is opened and walked, every stream read to the end, one saved on
// its own and every viewable one saved under a folder, which must then hold all that was written. chmlib runs
// in this process here (the program runs it in a child). Depends on qv_chm.
#include "chm/chm_extractor.h"
#include "fuzz/fuzz_work_folder.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>

namespace {

// Nothing may appear beside `inside` in `folder` but the named entries.
void expectOnly(const QString& folder, const QStringList& names)
{
  const QStringList found = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  for (const QString& name : found) {
    if (!names.contains(name))
      std::abort(); // a stream was written outside the folder it was saved into
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const qv::fuzz::WorkFolder work(QStringLiteral("qv-chm-fuzz"));
  // A stream written relative to the current folder would land beside what the fuzzer was started in.
  static const QStringList startedIn = QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  const QString input = work.path + QStringLiteral("/input.chm");
  const QString nest = work.path + QStringLiteral("/nest");
  const QString out = nest + QStringLiteral("/out");
  if (!qv::fuzz::writeInput(input, data, size))
    return 0;
  qv::chm::ChmExtractor extractor;
  QString error;
  if (!extractor.open(input, &error))
    return 0;
  qint64 total = 0;
  for (const qv::chm::ChmItem& item : extractor.items()) {
    item.storage->read(
        item.object, [&](const char*, qint64 n) { return (total += n) < (64 << 20); }, &error);
  }
  if (!extractor.items().empty())
    extractor.items().front().saveToFile(work.path + QStringLiteral("/one"), &error);
  qv::chm::saveViewable(extractor.items(), out);
  expectOnly(work.path, {QStringLiteral("input.chm"), QStringLiteral("nest"), QStringLiteral("one")});
  expectOnly(nest, {QStringLiteral("out")});
  expectOnly(QDir::currentPath(), startedIn);
  QDir(nest).removeRecursively();
  return 0;
}
