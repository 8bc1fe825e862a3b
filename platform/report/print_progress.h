// Progress of formatting and printing, reported page by page, and the status texts shown for it.
// QtCore only.
#pragma once

#include <QString>

#include <functional>

namespace qv {

enum class ProgressStep { Starting, PageDone, Finished };

// pageCompleted is the 1-based page just done (PageDone), 0 otherwise.
using ProgressCallback = std::function<void(int pageCompleted, ProgressStep step)>;

// "Formatting...", "Formatting (n)", then empty (the panel cleared).
QString formattingProgressText(int pageCompleted, ProgressStep step);
// "Starting...", "Printing (n)", then empty.
QString printingProgressText(int pageCompleted, ProgressStep step);

} // namespace qv
