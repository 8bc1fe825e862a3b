// The prose the spelling and typing benchmarks share, so their figures stay comparable. Header-only; QtCore.
#pragma once

#include <QString>

namespace qv::bench {

// About 50 words, two misspelled, as typical prose; ten such paragraphs make a page (~500 words).
inline const QString kParagraph = QStringLiteral(
    "The committee met on Tuesday to discuss the budget for the coming year. Several members argued that the "
    "proposed figures were too optimistic, while others beleived the targets could be reached with careful "
    "planning. After a long debate, the chair asked everyone to recieve the revised report by Friday morning.");
constexpr int kPages = 500;
constexpr int kParagraphsPerPage = 10;

} // namespace qv::bench
