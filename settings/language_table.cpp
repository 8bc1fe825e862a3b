// The numbered interface texts of every registered language and the switch between them. QtCore/QtGui only.
#include "settings/language_table.h"

#include <QFile>

#include <algorithm>
#include <mutex>

// Q_INIT_RESOURCE cannot be used inside a namespace, which is why this function sits outside qv.
// std::call_once makes the registration happen once, even when several threads call it.
static void initLanguageResources()
{
  // The tables live in a static library; its resources must be registered by hand.
  static std::once_flag once;
  std::call_once(once, [] { Q_INIT_RESOURCE(language_tables); });
}

namespace qv {

namespace {

// This is the default root of the language tables. The action map is always read from here, even
// when a LanguageTable is given another root.
const QString kResourceRoot = QStringLiteral(":/qv/lang");

QByteArray readAll(const QString& path, bool* ok)
{
  QFile file(path);
  *ok = file.open(QIODevice::ReadOnly);
  // When the file cannot be opened, *ok is false and the result is empty.
  return *ok ? file.readAll() : QByteArray();
}

const ActionMap& actionMap()
{
  // The map is parsed once, on first use, in a function-local static. Q_ASSERT is active only in
  // debug builds. In other builds a missing file gives an empty map, and any parse errors stay in
  // `errors`.
  static const ActionMap map = [] {
    initLanguageResources();
    bool ok = false;
    ActionMap parsed = parseActionMap(readAll(kResourceRoot + QStringLiteral("/actions.tsv"), &ok));
    Q_ASSERT(ok && parsed.errors.isEmpty() && "the compiled-in action map must be readable");
    return parsed;
  }();
  return map;
}

} // namespace

QString shortHint(const QString& hint)
{
  // Only the first '|' splits the hint. For "Open|Opens a file", shortHint gives "Open" and
  // statusHint gives "Opens a file". For "a|b|c", statusHint gives "b|c".
  const qsizetype bar = hint.indexOf(u'|');
  return bar < 0 ? hint : hint.left(bar);
}

QString statusHint(const QString& hint)
{
  const qsizetype bar = hint.indexOf(u'|');
  return bar < 0 ? hint : hint.mid(bar + 1);
}

QFontDatabase::WritingSystem writingSystemForCharset(int charset)
{
  switch (charset) {
  case 128: return QFontDatabase::Japanese;
  case 129: return QFontDatabase::Korean;
  case 134: return QFontDatabase::SimplifiedChinese;
  case 136: return QFontDatabase::TraditionalChinese;
  case 161: return QFontDatabase::Greek;
  case 177: return QFontDatabase::Hebrew;
  case 178: return QFontDatabase::Arabic;
  case 204: return QFontDatabase::Cyrillic;
  case 222: return QFontDatabase::Thai;
  case 163: return QFontDatabase::Vietnamese;
  // Any number not listed above also maps to Latin.
  default: return QFontDatabase::Latin; // 0 ANSI, 162 Turkish, 186 Baltic, 238 East European
  }
}

LanguageTable::LanguageTable(QObject* parent) : LanguageTable(kResourceRoot, parent) {}

// The current language starts as the first registered entry. Resources are registered before any
// ":/" path can be read.
LanguageTable::LanguageTable(const QString& root, QObject* parent)
    : QObject(parent), m_root(root), m_current(registeredLanguages().constFirst())
{
  initLanguageResources();
}

LanguageTable& LanguageTable::shared()
{
  // The instance is created on the first call, has no parent, and lives until the process exits.
  static LanguageTable instance;
  return instance;
}

const QList<InterfaceLanguage>& LanguageTable::registeredLanguages()
{
  // The first entry is the default and the fallback. The constructor, defaultLanguageName and
  // englishText all take constFirst(), so English must stay first. Farsi is the only entry with
  // rightToLeft set.
  static const QList<InterfaceLanguage> languages = {
      {QStringLiteral("English (US)"), 0, QStringLiteral("en-US"), false},
      {QStringLiteral("Byelorussian"), 204, QStringLiteral("be-BY"), false},
      {QStringLiteral("Chinese (Big5)"), 136, QStringLiteral("zh-TW"), false},
      {QStringLiteral("Chinese (Simplified)"), 134, QStringLiteral("zh-CN"), false},
      {QStringLiteral("Czech"), 238, QStringLiteral("cs-CZ"), false},
      {QStringLiteral("Dutch (NL)"), 0, QStringLiteral("nl-NL"), false},
      {QStringLiteral("Farsi"), 178, QStringLiteral("fa-IR"), true},
      {QStringLiteral("Francais"), 0, QStringLiteral("fr-FR"), false},
      {QStringLiteral("German"), 0, QStringLiteral("de-DE"), false},
      {QStringLiteral("Hungarian"), 0, QStringLiteral("hu-HU"), false},
      {QStringLiteral("Italian"), 0, QStringLiteral("it-IT"), false},
      {QStringLiteral("Lithuanian"), 186, QStringLiteral("lt-LT"), false},
      {QStringLiteral("Norsk (Bokmål)"), 0, QStringLiteral("nb-NO"), false},
      {QStringLiteral("Polish"), 238, QStringLiteral("pl-PL"), false},
      {QStringLiteral("Portuguese (Brazilian)"), 0, QStringLiteral("pt-BR"), false},
      {QStringLiteral("Russian"), 204, QStringLiteral("ru-RU"), false},
      {QStringLiteral("Slovak"), 238, QStringLiteral("sk-SK"), false},
      {QStringLiteral("Spanish"), 0, QStringLiteral("es-ES"), false},
      {QStringLiteral("Svenska"), 0, QStringLiteral("sv-SE"), false},
      {QStringLiteral("Turkish"), 162, QStringLiteral("tr-TR"), false},
      {QStringLiteral("Ukrainian"), 204, QStringLiteral("uk-UA"), false},
  };
  return languages;
}

std::optional<InterfaceLanguage> LanguageTable::findLanguage(const QString& name)
{
  const auto& languages = registeredLanguages();
  // Names are compared exactly and with case sensitivity. The match is returned as a copy.
  const auto it = std::find_if(languages.begin(), languages.end(),
                               [&](const InterfaceLanguage& l) { return l.name == name; });
  if (it == languages.end())
    return std::nullopt;
  return *it;
}

QString LanguageTable::defaultLanguageName()
{
  return registeredLanguages().constFirst().name;
}

const LanguageTable::Table& LanguageTable::table(const InterfaceLanguage& language) const
{
  auto it = m_tables.find(language.code);
  if (it != m_tables.end())
    return *it;
  // Tables are cached by language code. An unreadable file is cached too, with readable set to
  // false and a single "cannot read" error, so it is not read again.
  Table loaded;
  const QString path = m_root + QLatin1Char('/') + language.code + QStringLiteral(".lang");
  const QByteArray bytes = readAll(path, &loaded.readable);
  if (loaded.readable)
    loaded.file = parseLanguageFile(bytes);
  else
    loaded.file.errors.append(QStringLiteral("cannot read %1").arg(path));
  return *m_tables.insert(language.code, loaded);
}

LanguageSwitchResult LanguageTable::switchTo(const QString& name)
{
  const std::optional<InterfaceLanguage> language = findLanguage(name);
  if (!language)
    return {false, QStringLiteral("Invalid language: ") + name};
  // The table is loaded before m_current changes, so a language whose file cannot be read is
  // refused and the current language stays as it was.
  if (!table(*language).readable)
    return {false, QStringLiteral("Cannot read the texts of language: ") + name};
  m_current = *language;
  // The signal is sent even when the name is already the current language.
  Q_EMIT languageChanged(m_current.name);
  return {true, {}};
}

QString LanguageTable::text(int number) const
{
  const Table& own = table(m_current);
  const auto it = own.file.entries.constFind(number);
  if (it != own.file.entries.constEnd())
    return *it;
  // For example, if the current table lacks number 57, the English text 57 is returned. If English
  // lacks it too, value() yields an empty string.
  return englishText(number);
}

QString LanguageTable::englishText(int number) const
{
  return table(registeredLanguages().constFirst()).file.entries.value(number);
}

bool LanguageTable::hasOwnText(int number) const
{
  return table(m_current).file.entries.contains(number);
}

QList<int> LanguageTable::numbers(const QString& languageName) const
{
  const std::optional<InterfaceLanguage> language = findLanguage(languageName);
  if (!language)
    return {};
  QList<int> result = table(*language).file.entries.keys();
  // The keys are sorted ascending. LanguageTranslator depends on this order so that the lowest
  // number of a repeated English wording wins.
  std::sort(result.begin(), result.end());
  return result;
}

QStringList LanguageTable::loadErrors(const QString& languageName) const
{
  const std::optional<InterfaceLanguage> language = findLanguage(languageName);
  if (!language)
    return {QStringLiteral("Invalid language: ") + languageName};
  return table(*language).file.errors;
}

QHash<QString, QString> LanguageTable::metadata(const QString& languageName) const
{
  const std::optional<InterfaceLanguage> language = findLanguage(languageName);
  return language ? table(*language).file.metadata : QHash<QString, QString>();
}

QString LanguageTable::caption(const QString& actionName) const
{
  const std::optional<ActionTextNumbers> numbers = actionTextNumbers(actionName);
  // The caption number goes through text(), so it gets the same English fallback.
  return numbers ? text(numbers->caption) : QString();
}

QString LanguageTable::hint(const QString& actionName) const
{
  const std::optional<ActionTextNumbers> numbers = actionTextNumbers(actionName);
  return numbers ? text(numbers->hint) : QString();
}

// This is static because the action map is shared by all instances and does not depend on the
// current language.
std::optional<ActionTextNumbers> LanguageTable::actionTextNumbers(const QString& actionName)
{
  const auto& actions = actionMap().actions;
  const auto it = actions.constFind(actionName);
  if (it == actions.constEnd())
    return std::nullopt;
  return *it;
}

QStringList LanguageTable::actionNames()
{
  // The names come in file order, not in QHash order.
  return actionMap().order;
}

} // namespace qv
