// The Convert to PDF choices kept between runs, under HKEY_CURRENT_USER "Software\Brightfold\Quorvale\PDF".
// QtCore only.
#pragma once

#include <QString>

#include <optional>

namespace qv::pdf {

// Each value is what the dialog's control holds: list indexes (−1 when a box selects nothing), the Author
// text and the launch box. A value absent from the key reads as empty.
struct StoredPdfChoices {
  std::optional<int> pageSize;
  std::optional<int> orientation;
  std::optional<int> pageMode;
  std::optional<int> layout;
  std::optional<int> version;
  std::optional<int> embedding;
  std::optional<QString> author;
  std::optional<bool> autoLaunch;
  bool operator==(const StoredPdfChoices&) const = default;
};

QString pdfChoicesKey();
StoredPdfChoices readStoredPdfChoices();
// Writes every value that is set.
void writeStoredPdfChoices(const StoredPdfChoices& choices);

} // namespace qv::pdf
