// TForm3's stored and derived state: toolbar layout and window placement in the registry, clip margins,
// text width and the view toggles.
#include "app/main_window.h"

#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_ruler.h"
#include "platform/registry/registry.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPageSize>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

namespace qv::app {

namespace {

const QString kToolbarsKey = QStringLiteral("Software\\Brightfold\\Quorvale\\Toolbars");
const QString kFormKey = QStringLiteral("Software\\Brightfold\\Quorvale\\Form");
constexpr int kLayoutVersion = 1;

QString areaName(Qt::ToolBarArea area)
{
  switch (area) {
  case Qt::LeftToolBarArea:
    return QStringLiteral("Left");
  case Qt::RightToolBarArea:
    return QStringLiteral("Right");
  case Qt::BottomToolBarArea:
    return QStringLiteral("Bottom");
  default:
    return QStringLiteral("Top");
  }
}

Qt::ToolBarArea areaFromName(const QString& name)
{
  if (name == QLatin1String("Left"))
    return Qt::LeftToolBarArea;
  if (name == QLatin1String("Right"))
    return Qt::RightToolBarArea;
  if (name == QLatin1String("Bottom"))
    return Qt::BottomToolBarArea;
  return Qt::TopToolBarArea;
}

} // namespace

QList<QToolBar*> TForm3::toolbars() const
{
  return {OperationsTB, FontTB, FormattingTB, EditorTB, TableTB, TableBdrTB};
}

// The whole layout (rows, positions, floating) as Qt's state blob; dock and visibility per toolbar as well,
// readable by hand and the fall-back when the blob does not restore.
void TForm3::saveToolbarLayout()
{
  qv::Registry reg;
  if (!reg.openKey(kToolbarsKey, /*canCreate=*/true))
    return;
  reg.writeString(QStringLiteral("State"), QString::fromLatin1(saveState(kLayoutVersion).toBase64()));
  for (QToolBar* bar : toolbars()) {
    qv::Registry sub;
    if (!sub.openKey(kToolbarsKey + QLatin1Char('\\') + bar->objectName(), /*canCreate=*/true))
      continue;
    sub.writeBool(QStringLiteral("Visible"), !bar->isHidden());
    sub.writeString(QStringLiteral("Dock"), areaName(toolBarArea(bar)));
    sub.writeBool(QStringLiteral("Floating"), bar->isFloating());
  }
  reg.flush();
}

void TForm3::loadToolbarLayout()
{
  qv::Registry reg;
  if (!reg.openKey(kToolbarsKey, /*canCreate=*/true))
    return;
  const QByteArray state = QByteArray::fromBase64(reg.readString(QStringLiteral("State")).toLatin1());
  if (!state.isEmpty() && restoreState(state, kLayoutVersion))
    return;
  for (QToolBar* bar : toolbars()) {
    qv::Registry sub;
    if (!sub.keyExists(kToolbarsKey + QLatin1Char('\\') + bar->objectName())
        || !sub.openKey(kToolbarsKey + QLatin1Char('\\') + bar->objectName(), /*canCreate=*/false))
      continue;
    if (sub.valueExists(QStringLiteral("Dock")))
      addToolBar(areaFromName(sub.readString(QStringLiteral("Dock"))), bar);
    bar->setVisible(sub.readBool(QStringLiteral("Visible"), true));
  }
}

void TForm3::restorePlacement()
{
  qv::Registry reg;
  const bool stored = reg.openKey(kFormKey, /*canCreate=*/false) && reg.valueExists(QStringLiteral("Width"));
  if (!stored) {
    resize(681, 426 + menuBar()->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
    return;
  }
  const QRect r(int(reg.readInteger(QStringLiteral("Left"))), int(reg.readInteger(QStringLiteral("Top"))),
                int(reg.readInteger(QStringLiteral("Width"))), int(reg.readInteger(QStringLiteral("Height"))));
  resize(r.size().expandedTo(QSize(200, 150)));
  move(r.topLeft());
  if (reg.readBool(QStringLiteral("Maximized")))
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TForm3::savePlacement()
{
  qv::Registry reg;
  if (!reg.openKey(kFormKey, /*canCreate=*/true))
    return;
  const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
  // Integers are unsigned in the store; a window left of the first screen keeps its two's-complement value.
  reg.writeInteger(QStringLiteral("Left"), quint32(r.x()));
  reg.writeInteger(QStringLiteral("Top"), quint32(r.y()));
  reg.writeInteger(QStringLiteral("Width"), quint32(r.width()));
  reg.writeInteger(QStringLiteral("Height"), quint32(r.height()));
  reg.writeBool(QStringLiteral("Maximized"), isMaximized());
  reg.flush();
}

QToolBar* TForm3::toolbarForTag(int tag) const
{
  switch (tag) {
  case 21:
    return OperationsTB;
  case 22:
    return TableTB;
  case 23:
    return TableBdrTB;
  case 24:
    return FontTB;
  case 25:
    return FormattingTB;
  case 26:
    return EditorTB;
  default:
    return nullptr;
  }
}

void TForm3::ToolBarCheck()
{
  item(QStringLiteral("StatusBar2"))->setChecked(!statusBar()->isHidden());
  for (const char* name : {"FileOperations1", "Table1", "TableBorders1", "Font2", "Formatting1", "Editor1"}) {
    QAction* a = item(QLatin1String(name));
    a->setChecked(!toolbarForTag(a->data().toInt())->isHidden());
  }
}

void TForm3::ToggleViewable()
{
  auto* a = qobject_cast<QAction*>(sender());
  if (!a)
    return;
  const int tag = a->data().toInt();
  QWidget* bar = tag == 20 ? static_cast<QWidget*>(statusBar()) : toolbarForTag(tag);
  if (!bar)
    return;
  bar->setVisible(bar->isHidden());
  a->setChecked(!bar->isHidden());
}

void TForm3::ReadClipping()
{
  qv::Registry reg;
  if (!reg.openKey(QStringLiteral("Software\\Brightfold\\Quorvale\\Options"), /*canCreate=*/true)
      || !reg.valueExists(QStringLiteral("Clipping")))
    return;
  m_clipMargins = reg.readBool(QStringLiteral("Clipping"));
  item(QStringLiteral("ClipPrintMargins"))->setChecked(m_clipMargins);
}

void TForm3::ClipPrintMarginsClick()
{
  m_clipMargins = item(QStringLiteral("ClipPrintMargins"))->isChecked();
  qv::Registry reg;
  if (!reg.openKey(QStringLiteral("Software\\Brightfold\\Quorvale\\Options"), /*canCreate=*/true))
    return;
  reg.writeBool(QStringLiteral("Clipping"), m_clipMargins);
  reg.flush();
}

void TForm3::TBItem63Click()
{
  applyLiveSpelling();
}

} // namespace qv::app
