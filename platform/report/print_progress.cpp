// Status texts of formatting and printing. QtCore only.
#include "platform/report/print_progress.h"

namespace qv {

// Finished gives an empty text, which clears the status. The final return covers values outside
// the enum.
QString formattingProgressText(int pageCompleted, ProgressStep step)
{
  switch (step) {
  case ProgressStep::Starting:
    return QStringLiteral("Formatting...");
  case ProgressStep::PageDone:
    return QStringLiteral("Formatting (%1)").arg(pageCompleted);
  case ProgressStep::Finished:
    return QString();
  }
  return QString();
}

// This follows the same three steps as formatting, with printing's own words.
QString printingProgressText(int pageCompleted, ProgressStep step)
{
  switch (step) {
  case ProgressStep::Starting:
    return QStringLiteral("Starting...");
  case ProgressStep::PageDone:
    return QStringLiteral("Printing (%1)").arg(pageCompleted);
  case ProgressStep::Finished:
    return QString();
  }
  return QString();
}

} // namespace qv
