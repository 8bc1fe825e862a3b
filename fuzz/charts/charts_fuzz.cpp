// libFuzzer target for ".tee" chart files: any input reads or is refused with a reason, without crashing, and
// a chart that reads writes back to bytes that read as the same chart. Depends on qv_chartfile only.
#include "charts/chart_file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const qv::charts::ChartReadResult read = qv::charts::chartFromJson(bytes);
  if (!read.ok) {
    if (read.error.isEmpty())
      std::abort();
    return 0;
  }
  const qv::charts::ChartReadResult again = qv::charts::chartFromJson(qv::charts::chartToJson(read.chart));
  if (!again.ok || !(again.chart == read.chart))
    std::abort();
  return 0;
}
