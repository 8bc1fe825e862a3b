// Registry keys and value names of the window's state; each access opens its key as the rest of the program does.
#include "settings/window_state.h"

#include "platform/registry/registry.h"

namespace qv {

namespace {

const QString kToolbarsKey = QStringLiteral("Software\\Brightfold\\Quorvale\\Toolbars");
const QString kFormKey = QStringLiteral("Software\\Brightfold\\Quorvale\\Form");
const QString kOptionsKey = QStringLiteral("Software\\Brightfold\\Quorvale\\Options");

const struct {
  ToolbarDock dock;
  const char* name;
} kDockNames[] = {{ToolbarDock::Top, "Top"}, {ToolbarDock::Left, "Left"}, {ToolbarDock::Right, "Right"},
                  {ToolbarDock::Bottom, "Bottom"}};

QString dockName(ToolbarDock dock)
{
  for (const auto& d : kDockNames)
    if (d.dock == dock)
      return QLatin1String(d.name);
  // Not reachable for the four declared docks; it matches dockFromName's default.
  return QStringLiteral("Top");
}

// Anything unknown docks at the top.
ToolbarDock dockFromName(const QString& name)
{
  for (const auto& d : kDockNames)
    if (name == QLatin1String(d.name))
      return d.dock;
  return ToolbarDock::Top;
}

std::optional<StoredToolbar> readToolbar(const QString& name)
{
  const QString key = kToolbarsKey + QLatin1Char('\\') + name;
  Registry sub;
  // keyExists is checked first so a missing sub-key is reported as absent instead of being opened.
  if (!sub.keyExists(key) || !sub.openKey(key, /*canCreate=*/false))
    return std::nullopt;
  StoredToolbar bar;
  bar.name = name;
  // Dock is set only when stored, so an absent value stays nullopt and the window can tell "not
  // stored" from Top.
  if (sub.valueExists(QStringLiteral("Dock")))
    bar.dock = dockFromName(sub.readString(QStringLiteral("Dock")));
  bar.visible = sub.readBool(QStringLiteral("Visible"), true);
  bar.floating = sub.readBool(QStringLiteral("Floating"), false);
  return bar;
}

} // namespace

ToolbarLayout readToolbarLayout(const QStringList& names)
{
  ToolbarLayout layout;
  Registry reg;
  // Opened with canCreate true, so a first read creates the Toolbars key.
  if (!reg.openKey(kToolbarsKey, /*canCreate=*/true))
    return layout;
  // The blob is stored as base64 text; a missing value decodes to an empty blob, which
  // ToolbarLayout treats as no state.
  layout.state = QByteArray::fromBase64(reg.readString(QStringLiteral("State")).toLatin1());
  for (const QString& name : names)
    if (const std::optional<StoredToolbar> bar = readToolbar(name))
      layout.toolbars << *bar;
  return layout;
}

void writeToolbarLayout(const ToolbarLayout& layout)
{
  Registry reg;
  if (!reg.openKey(kToolbarsKey, /*canCreate=*/true))
    return;
  reg.writeString(QStringLiteral("State"), QString::fromLatin1(layout.state.toBase64()));
  for (const StoredToolbar& bar : layout.toolbars) {
    Registry sub;
    // A sub-key that cannot be opened is skipped, and the other toolbars are still written.
    if (!sub.openKey(kToolbarsKey + QLatin1Char('\\') + bar.name, /*canCreate=*/true))
      continue;
    sub.writeBool(QStringLiteral("Visible"), bar.visible);
    // A toolbar without a dock is stored as Top.
    sub.writeString(QStringLiteral("Dock"), dockName(bar.dock.value_or(ToolbarDock::Top)));
    sub.writeBool(QStringLiteral("Floating"), bar.floating);
  }
  reg.flush();
}

std::optional<WindowPlacement> readWindowPlacement()
{
  Registry reg;
  // Width serves as the marker of a stored placement; the other values are read without checking
  // whether they exist.
  if (!reg.openKey(kFormKey, /*canCreate=*/false) || !reg.valueExists(QStringLiteral("Width")))
    return std::nullopt;
  // Integers are unsigned in the store; a window left of the first screen comes back negative.
  WindowPlacement p;
  // Through the int cast, a stored Left of 4294967286 comes back as -10.
  p.geometry = QRect(int(reg.readInteger(QStringLiteral("Left"))), int(reg.readInteger(QStringLiteral("Top"))),
                     int(reg.readInteger(QStringLiteral("Width"))), int(reg.readInteger(QStringLiteral("Height"))));
  p.maximized = reg.readBool(QStringLiteral("Maximized"));
  return p;
}

void writeWindowPlacement(const WindowPlacement& placement)
{
  Registry reg;
  if (!reg.openKey(kFormKey, /*canCreate=*/true))
    return;
  const QRect& r = placement.geometry;
  // Integers are unsigned in the store; a window left of the first screen keeps its two's-complement value.
  reg.writeInteger(QStringLiteral("Left"), quint32(r.x()));
  reg.writeInteger(QStringLiteral("Top"), quint32(r.y()));
  reg.writeInteger(QStringLiteral("Width"), quint32(r.width()));
  reg.writeInteger(QStringLiteral("Height"), quint32(r.height()));
  reg.writeBool(QStringLiteral("Maximized"), placement.maximized);
  reg.flush();
}

std::optional<bool> readClipping()
{
  Registry reg;
  // Only Clipping's presence decides the result; the key is created when missing.
  if (!reg.openKey(kOptionsKey, /*canCreate=*/true) || !reg.valueExists(QStringLiteral("Clipping")))
    return std::nullopt;
  return reg.readBool(QStringLiteral("Clipping"));
}

void writeClipping(bool clip)
{
  Registry reg;
  if (!reg.openKey(kOptionsKey, /*canCreate=*/true))
    return;
  reg.writeBool(QStringLiteral("Clipping"), clip);
  reg.flush();
}

} // namespace qv
