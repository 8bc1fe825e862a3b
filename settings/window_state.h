// The main window's stored state under Software\Brightfold\Quorvale: the toolbar layout ("Toolbars": Qt's
// state blob, and per toolbar its dock, visibility and floating), the window placement ("Form") and the
// Clipping option ("Options"). Reads and writes registry values only; the window applies them. QtCore only.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>

#include <optional>

namespace qv {

enum class ToolbarDock { Top, Left, Right, Bottom };

// One toolbar as stored beside the blob, readable by hand and the fall-back when the blob does not restore.
struct StoredToolbar {
  QString name; // the toolbar's object name, its sub-key
  bool visible = true;
  std::optional<ToolbarDock> dock; // nothing: not stored
  bool floating = false;
};

struct ToolbarLayout {
  QByteArray state; // Qt's QMainWindow::saveState blob; empty when none is stored
  QList<StoredToolbar> toolbars;
};

// The stored layout; `names` are the toolbars whose sub-keys are read (missing sub-keys are left out).
ToolbarLayout readToolbarLayout(const QStringList& names);
void writeToolbarLayout(const ToolbarLayout& layout);

struct WindowPlacement {
  QRect geometry;
  bool maximized = false;
};

// Nothing when no placement was stored yet (the window then takes its default size, centred).
std::optional<WindowPlacement> readWindowPlacement();
void writeWindowPlacement(const WindowPlacement& placement);

// Clip Print Margins; nothing when the value does not exist.
std::optional<bool> readClipping();
void writeClipping(bool clip);

} // namespace qv
