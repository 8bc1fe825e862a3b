// quorvale-cli pdf extract-content: the pictures and the page of a PDF through poppler's tools, as Extract from
// PDF makes them. Called by the pdf subcommand.
#pragma once

#include <QStringList>

namespace qv::cli {

inline constexpr char kExtractContentUsage[] =
    "pdf extract-content IN.pdf [--user-password P] [--owner-password P] [--folder DIR]";

// `args` follow "extract-content"; prints {"workFolder", "html", "ppmCount", "images"} and returns the exit code.
int runPdfExtractContent(const QStringList& args);

} // namespace qv::cli
