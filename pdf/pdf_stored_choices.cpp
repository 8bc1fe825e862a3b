// Stored choices through the registry layer: open the key (creating it), read what exists, write all.
#include "pdf/pdf_stored_choices.h"

#include "platform/registry/registry.h"

#include <iterator>

namespace qv::pdf {

namespace {

// Names of the six integer values, in the same order as kIndexFields; both loops pair the name and
// the field at the same index, so a new choice must be added to both arrays at the same position.
const char* const kIndexNames[] = {"PageSize", "Orientation", "PageMode", "Layout", "Version", "Embedding"};

// Member pointers to the optional integer fields, so one loop reads or writes each of them through
// stored.*kIndexFields[i].
std::optional<int> StoredPdfChoices::*const kIndexFields[] = {
    &StoredPdfChoices::pageSize, &StoredPdfChoices::orientation, &StoredPdfChoices::pageMode,
    &StoredPdfChoices::layout,   &StoredPdfChoices::version,     &StoredPdfChoices::embedding};

} // namespace

QString pdfChoicesKey()
{
  return QStringLiteral("Software\\Brightfold\\Quorvale\\PDF");
}

StoredPdfChoices readStoredPdfChoices()
{
  StoredPdfChoices stored;
  Registry registry;
  // The key is opened with creation asked for; if that fails, every field of the result stays
  // empty.
  if (!registry.openKey(pdfChoicesKey(), true))
    return stored;
  for (size_t i = 0; i < std::size(kIndexNames); ++i) {
    const QString name = QLatin1String(kIndexNames[i]);
    // Only values present in the key are set; an absent value leaves its field as nullopt.
    if (registry.valueExists(name))
      stored.*kIndexFields[i] = qint32(registry.readInteger(name)); // a DWORD; −1 is stored as 0xFFFFFFFF
  }
  if (registry.valueExists(QStringLiteral("Author")))
    stored.author = registry.readString(QStringLiteral("Author"));
  if (registry.valueExists(QStringLiteral("AutoLaunch")))
    stored.autoLaunch = registry.readBool(QStringLiteral("AutoLaunch"));
  return stored;
}

void writeStoredPdfChoices(const StoredPdfChoices& choices)
{
  Registry registry;
  if (!registry.openKey(pdfChoicesKey(), true))
    return;
  for (size_t i = 0; i < std::size(kIndexNames); ++i)
    if (const std::optional<int>& value = choices.*kIndexFields[i])
      registry.writeInteger(QLatin1String(kIndexNames[i]), quint32(*value));
  if (choices.author)
    registry.writeString(QStringLiteral("Author"), *choices.author);
  if (choices.autoLaunch)
    registry.writeBool(QStringLiteral("AutoLaunch"), *choices.autoLaunch);
  registry.flush();
}

} // namespace qv::pdf
