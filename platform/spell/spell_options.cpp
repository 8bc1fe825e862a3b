// Reads and writes the spell checker's per-user options in the settings store. QtCore only.
#include "platform/spell/spell_options.h"

#include "platform/registry/registry.h"

#include <QDir>
#include <QStandardPaths>

namespace qv {
namespace {

// Ties a name in the store to the SpellOptions field it sets. The same table drives both reading
// and writing, so the names cannot differ between them.
struct OptionValue {
  const char* name;
  bool SpellOptions::*field;
};

const OptionValue kValues[] = {
  {"_soLiveSpelling", &SpellOptions::liveSpelling},   {"_soInternet", &SpellOptions::internetAddresses},
  {"_soQuoted", &SpellOptions::quotedText},           {"_soAbbreviations", &SpellOptions::abbreviations},
  {"_soRepeated", &SpellOptions::repeatedWords},      {"_soMixedCase", &SpellOptions::mixedCapitals},
};

} // namespace

QString spellConfigKey(const QString& userName)
{
  return QStringLiteral("Software\\Brightfold\\Quorvale\\") + userName;
}

SpellOptions readSpellOptions(const QString& userName)
{
  SpellOptions options;
  Registry reg;
  const bool open = reg.openKey(spellConfigKey(userName), true);
  for (const OptionValue& value : kValues) {
    const QString name = QString::fromLatin1(value.name);
    const bool isLive = value.field == &SpellOptions::liveSpelling;
    // Only "+" means on; any other stored text reads as off. A missing value, or a key that did
    // not open, gives off for live spelling and on for every other option.
    if (open && reg.valueExists(name))
      options.*value.field = reg.readString(name) == QLatin1String("+");
    else
      options.*value.field = !isLive;
  }
  return options;
}

bool writeSpellOptions(const QString& userName, const SpellOptions& options)
{
  Registry reg;
  if (!reg.openKey(spellConfigKey(userName), true))
    return false;
  // Every option is written as "+" or "-", so a later read never falls back to defaults.
  for (const OptionValue& value : kValues)
    reg.writeString(QString::fromLatin1(value.name), options.*value.field ? QStringLiteral("+") : QStringLiteral("-"));
  reg.closeKey();
  // The caller sees the result of the flush.
  return reg.flush();
}

QString safeUserFileName(const QString& userName)
{
  QString safe;
  for (const QChar c : userName) {
    // A dot is kept only when it is not the first character of the output: "../x" becomes "_._x",
    // while "a.b" stays as it is.
    const bool allowed = c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')
                         || (c == QLatin1Char('.') && !safe.isEmpty());
    safe += allowed ? c : QLatin1Char('_');
  }
  return safe.isEmpty() ? QStringLiteral("default") : safe;
}

QString defaultSpellDataFolder()
{
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
      .filePath(QStringLiteral("Brightfold/Quorvale"));
}

} // namespace qv
