// MainWindow's editing commands: font boxes and list buttons following the caret, date and time insertion, word
// count, delimited tables, keys (auto-correct, automatic links) and hyperlinks. Rules live in platform/text,
// platform/spell and merge/; here they are applied to the editor.
#include "app/main_window.h"
#include "platform/text/edit_block.h"

#include "merge/csv_import_dialog.h"
#include "merge/csv_text.h"
#include "merge/delimited_table.h"
#include "platform/document/document.h"
#include "platform/editor/bridge_format.h"
#include "platform/editor/document_bridge.h"
#include "platform/editor/rich_view_edit.h"
#include "platform/editor/rv_actions.h"
#include "platform/spell/document_spelling.h"
#include "platform/spell/spell_checker.h"
#include "platform/text/address_detection.h"
#include "platform/text/date_time_format.h"
#include "platform/text/word_count.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDropEvent>
#include <QMimeData>
#include <QFontComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextList>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace qv::app {

// The key code a font box's Enter press is handed on with (the Return key's virtual-key code).
constexpr int kReturnKeyCode = 13;

namespace {

// Reports every widget that is hidden anywhere in the application.
class DialogHideFilter : public QObject {
public:
  DialogHideFilter(std::function<void(QWidget*)> hidden, QObject* parent) : QObject(parent), m_hidden(std::move(hidden)) {}

protected:
  bool eventFilter(QObject* watched, QEvent* e) override
  {
    if (e->type() == QEvent::Hide && watched->isWidgetType())
      m_hidden(static_cast<QWidget*>(watched));
    return false;
  }

private:
  std::function<void(QWidget*)> m_hidden;
};


// Menu items D0–D17 and D23 under "Date", D18–D22 under "Time"; the number is the item's tag.
constexpr int kTimeKinds[] = {18, 19, 20, 21, 22};

bool isTimeKind(int kind)
{
  return kind >= 18 && kind <= 22;
}

bool isNumberedListType(qv::doc::ListType type)
{
  using qv::doc::ListType;
  switch (type) {
  case ListType::Decimal:
  case ListType::LowerAlpha:
  case ListType::UpperAlpha:
  case ListType::LowerRoman:
  case ListType::UpperRoman:
  case ListType::ImageListCounter:
    return true;
  case ListType::Bullet:
  case ListType::Picture:
  case ListType::ImageList:
  case ListType::UnicodeBullet:
    return false;
  }
  return false;
}

bool isNumberedQtStyle(QTextListFormat::Style style)
{
  return style != QTextListFormat::ListDisc && style != QTextListFormat::ListCircle
         && style != QTextListFormat::ListSquare;
}

// The numbered state of each level of the caret paragraph's list: from the model's list style when the
// paragraph came with a marker, otherwise from the editor's own list (one level).
QList<bool> listLevelsNumbered(const QTextBlock& block)
{
  const QTextList* list = block.textList();
  if (!list)
    return {};
  const QVariant marker = block.blockFormat().property(qv::editor::BridgeProperty::BlockItem);
  if (marker.canConvert<qv::doc::Item>()) {
    const auto item = marker.value<qv::doc::Item>();
    const auto styles = qv::editor::documentShell(*block.document()).styles.listStyles;
    if (item.kind == qv::doc::ItemKind::Marker && item.listNo >= 0 && item.listNo < styles.size()
        && !styles[item.listNo].levels.isEmpty()) {
      QList<bool> numbered;
      for (const auto& level : styles[item.listNo].levels)
        numbered << isNumberedListType(level.listType);
      return numbered;
    }
  }
  return {isNumberedQtStyle(list->format().style())};
}

bool isLinkFormat(const QTextCharFormat& f)
{
  return f.isAnchor() && !f.anchorHref().isEmpty();
}

} // namespace

void MainWindow::connectEditingCommands()
{
  using T = MainWindow;
  const auto hook = [this](const char* name, void (T::*handler)()) {
    QAction* a = item(QLatin1String(name));
    a->setEnabled(true);
    connect(a, &QAction::triggered, this, handler);
  };
  hook("WordCount1", &T::countWords);
  hook("DelimitedTable1", &T::insertDelimitedTable);
  hook("SpellCheck1", &T::checkSpelling);
  hook("Thesarus1", &T::lookUpThesaurus);
  hook("TBItem18", &T::lookUpThesaurus);
  hook("SpellCheckOptions1", &T::editSpellCheckOptions);
  hook("TBItem63", &T::toggleLiveSpelling);
  hook("TBSubmenuItem2", &T::insertStandardDateTime);

  QMenu* dateMenu = findChild<QMenu*>(QStringLiteral("Date1"));
  QMenu* timeMenu = findChild<QMenu*>(QStringLiteral("ime1"));
  for (int kind = 0; kind < qv::kStandardDateTimeKind; ++kind) {
    auto* a = new QAction(qv::dateTimeFormatOfKind(kind), this);
    a->setObjectName(QStringLiteral("D%1").arg(kind));
    a->setData(kind);
    connect(a, &QAction::triggered, this, &T::insertDateTime);
    (isTimeKind(kind) ? timeMenu : dateMenu)->addAction(a);
  }
  QMenu* dropDown = item(QStringLiteral("TBSubmenuItem2"))->menu();
  connect(dropDown, &QMenu::aboutToShow, this, &T::refreshDateTimeMenu);
  if (auto* button = qobject_cast<QToolButton*>(m_operationsBar->widgetForAction(item(QStringLiteral("TBSubmenuItem2")))))
    button->setPopupMode(QToolButton::MenuButtonPopup);

  m_fontBox->setInsertPolicy(QComboBox::NoInsert);
  m_fontSizeBox->setInsertPolicy(QComboBox::NoInsert);
  m_fontBox->lineEdit()->installEventFilter(this);
  m_fontSizeBox->lineEdit()->installEventFilter(this);
  m_editor->installEventFilter(this);
  m_editor->viewport()->installEventFilter(this);
  // Every dialog closing passes here (an application-wide filter of its own, so that the editor's events are
  // not seen twice).
  auto* dialogs = new DialogHideFilter([this](QWidget* hidden) { returnFocusAfterDialog(hidden); }, this);
  qApp->installEventFilter(dialogs);
  connect(m_editor, &QTextEdit::cursorPositionChanged, this, &T::updateListButtons);
  m_openUrl = [](const QString& target) { return QDesktopServices::openUrl(QUrl::fromUserInput(target)); };
}

// Keys reach the editor and the font boxes through here before they take effect.
bool MainWindow::eventFilter(QObject* watched, QEvent* e)
{
  if (e->type() == QEvent::Paint && watched == m_editor->viewport() && !m_paintingMarks)
    return paintSpellingMarks(e);
  if (e->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(e);
    if (watched == m_fontBox->lineEdit() || watched == m_fontSizeBox->lineEdit()) {
      const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
      if (enter)
        fontBoxKeyPress(watched, kReturnKeyCode);
      return enter;
    }
    if (watched == m_editor && !m_editor->isReadOnly()) {
      const int k = key->key();
      if (k == Qt::Key_Tab || k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space)
        editorKeyDown(k == Qt::Key_Enter ? Qt::Key_Return : k);
      if (key->text().size() == 1)
        editorKeyPress(key->text().at(0));
    }
  }
  if (e->type() == QEvent::Drop && watched == m_editor->viewport() && dropAddresses(static_cast<QDropEvent*>(e)))
    return true;
  if (e->type() == QEvent::MouseButtonRelease && watched == m_editor->viewport()) {
    auto* mouse = static_cast<QMouseEvent*>(e);
    if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ControlModifier)) {
      const int link = m_editor->linkIdAt(mouse->position().toPoint());
      if (link >= 0) {
        followLink(link);
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, e);
}

// A dialog of this window closed: the editor takes the keys again, so the window's shortcuts work at once
// instead of after a click into the text.
void MainWindow::returnFocusAfterDialog(QWidget* hidden)
{
  auto* dialog = qobject_cast<QDialog*>(hidden);
  if (!dialog || !dialog->parentWidget() || dialog->parentWidget()->window() != this)
    return;
  QTimer::singleShot(0, this, [this] {
    if (!isVisible() || QApplication::activeModalWidget() || QApplication::activePopupWidget())
      return;
    activateWindow();
    m_editor->setFocus(Qt::OtherFocusReason);
  });
}

void MainWindow::fontBoxKeyPress(QObject* box, int key)
{
  if (key != kReturnKeyCode)
    return;
  if (box == m_fontBox->lineEdit())
    applyFontBox();
  else
    applyFontSizeBox();
}

void MainWindow::updateListButtons()
{
  const QList<bool> numbered = listLevelsNumbered(m_editor->textCursor().block());
  const bool bullets = !numbered.isEmpty() && !numbered.contains(true);
  const bool numbering = !numbered.isEmpty() && !numbered.contains(false);
  m_updatingStyleControls = true;
  const std::pair<const char*, bool> buttons[] = {{"rvActionParaBullets1", bullets},
                                                    {"rvActionParaNumbering1", numbering}};
  for (const auto& [name, on] : buttons) {
    QAction* a = rv(QLatin1String(name));
    a->setCheckable(true);
    a->setChecked(on);
  }
  m_updatingStyleControls = false;
}

// Inserted at the caret as if typed: one undo step, in the caret's current text style.
void MainWindow::insertTypedText(const QString& text)
{
  QTextCursor c = m_editor->textCursor();
  c.insertText(text, m_editor->currentCharFormat());
  m_editor->setTextCursor(c);
}

void MainWindow::insertDateTime()
{
  auto* a = qobject_cast<QAction*>(sender());
  if (!a)
    return;
  insertTypedText(qv::FormatDateTimeByKind(a->data().toInt(), m_clock()) + QLatin1Char(' '));
}

void MainWindow::insertStandardDateTime()
{
  insertTypedText(qv::FormatDateTimeByKind(qv::kStandardDateTimeKind, m_clock()) + QLatin1Char(' '));
}

void MainWindow::refreshDateTimeMenu()
{
  const QDateTime now = m_clock();
  for (int kind = 0; kind < qv::kStandardDateTimeKind; ++kind) {
    if (QAction* a = findChild<QAction*>(QStringLiteral("D%1").arg(kind), Qt::FindDirectChildrenOnly))
      a->setText(qv::FormatDateTimeByKind(kind, now).replace(QLatin1Char('&'), QStringLiteral("&&")));
  }
}

// The editor is read-only meanwhile, so the pending messages processed every 500 words cannot change the
// document under the count; closing the window is refused (closeEvent).
void MainWindow::countWords()
{
  if (m_countingWords)
    return;
  m_countingWords = true;
  const bool wasReadOnly = m_editor->isReadOnly();
  m_editor->setReadOnly(true);
  const qv::WordCountResult result = qv::countWordsAndCharacters(*m_editor->document(), [](qint64) {
    QCoreApplication::processEvents();
    return true;
  });
  m_editor->setReadOnly(wasReadOnly);
  m_countingWords = false;
  m_prompts->showMessage(qv::wordCountMessage(result.words, result.characters));
}

void MainWindow::insertDelimitedTable()
{
  qv::CsvImportDialog dialog(this);
  dialog.setMessageSink([this](const QString& text) { m_prompts->showMessage(text); });
  if (m_prompts->runDialog(dialog) != QDialog::Accepted)
    return;
  dialog.ClearPreview();
  const qv::TextFileLines file = qv::readTextFileLines(dialog.fileName(), qv::kDefaultAnsiCodePage);
  if (!file.ok)
    return; // an unreadable file inserts nothing and says nothing
  const std::optional<qv::doc::Table> table =
      qv::BuildDelimitedTable(file.lines, dialog.lineCount(), dialog.skipHeaderRow(), dialog.delimiter());
  if (!table)
    return;
  qv::doc::Document insert = qv::editor::documentShell(*m_editor->document());
  qv::doc::Item item;
  item.kind = qv::doc::ItemKind::Table;
  item.name = QStringLiteral("Table");
  item.table = qv::doc::Boxed<qv::doc::Table>(*table);
  item.setStartsParagraph();
  insert.items.push_back(std::move(item));
  QTextCursor c = m_editor->textCursor();
  {
    const qv::EditBlock step(c);
    qv::editor::insertItems(c, insert);
  }
  m_editor->setTextCursor(c);
}

void MainWindow::editorKeyDown(int key)
{
  if (key != Qt::Key_Tab && key != Qt::Key_Return && key != Qt::Key_Space)
    return;
  autoCorrectBeforeCaret();
  detectAddressBeforeCaret();
  leaveLinkAtCaret();
}

void MainWindow::editorKeyPress(QChar key)
{
  const bool apostrophe = key == QLatin1Char('\'') || key == QChar(0x2019);
  if (apostrophe || (key != QLatin1Char(' ') && qv::isWordDelimiter(key)))
    autoCorrectBeforeCaret();
}

void MainWindow::autoCorrectBeforeCaret()
{
  if (!m_spellChecker || qv::isSymbolCharFormat(m_editor->currentCharFormat()))
    return;
  QTextCursor c = m_editor->textCursor();
  if (qv::autoCorrectBeforeCursor(c, *m_spellChecker))
    m_editor->setTextCursor(c);
}

// The address before the caret becomes a link in the hyperlink variant of its style (blue, underlined).
void MainWindow::detectAddressBeforeCaret()
{
  QTextCursor c = m_editor->textCursor();
  if (c.hasSelection())
    return;
  const QTextBlock block = c.block();
  const QString before = block.text().left(c.position() - block.position());
  const qv::DetectedAddress address = qv::detectAddressBeforeCaret(before);
  if (!address.isAddress())
    return;
  QTextCursor link(c);
  link.setPosition(block.position() + address.start);
  link.setPosition(block.position() + address.start + address.length, QTextCursor::KeepAnchor);
  if (isLinkFormat(link.charFormat()) && link.charFormat().anchorHref() == address.target)
    return;
  QTextCharFormat f;
  f.setAnchor(true);
  f.setAnchorHref(readHyperlink(address.target, /*addressDropped=*/false));
  f.setForeground(QColor(0, 0, 255));
  f.setFontUnderline(true);
  link.mergeCharFormat(f);
}

// At the end of a link the typing style goes back to the style without the link, so the key does not
// lengthen it.
void MainWindow::leaveLinkAtCaret()
{
  QTextCursor c = m_editor->textCursor();
  if (c.hasSelection() || !isLinkFormat(c.charFormat()))
    return;
  QTextCursor next(c);
  if (next.movePosition(QTextCursor::NextCharacter) && next.block() == c.block()
      && next.charFormat().anchorHref() == c.charFormat().anchorHref())
    return; // inside the link, not at its end
  QTextCharFormat plain = c.charFormat();
  plain.setAnchor(false);
  plain.clearProperty(QTextFormat::AnchorHref);
  plain.clearProperty(QTextFormat::AnchorName);
  plain.clearForeground();
  plain.setFontUnderline(false);
  c.setCharFormat(plain);
  m_editor->setTextCursor(c);
  m_editor->setCurrentCharFormat(plain);
}

// Dropped addresses (a link dragged from a browser or a file manager) arrive as links in the hyperlink
// variant of the style at the drop point.
bool MainWindow::dropAddresses(QDropEvent* e)
{
  const QMimeData* data = e->mimeData();
  if (m_editor->isReadOnly() || !data->hasUrls() || data->hasHtml())
    return false;
  QTextCursor c = m_editor->cursorForPosition(e->position().toPoint());
  {
    const qv::EditBlock step(c);
    for (const QUrl& url : data->urls()) {
      const QString target = readHyperlink(url.toString(), /*addressDropped=*/true);
      QTextCharFormat f = m_editor->currentCharFormat();
      f.setAnchor(true);
      f.setAnchorHref(target);
      f.setForeground(QColor(0, 0, 255));
      f.setFontUnderline(true);
      c.insertText(url.isLocalFile() ? url.toLocalFile() : url.toString(), f);
      c.insertText(QStringLiteral(" "), m_editor->currentCharFormat());
    }
  }
  m_editor->setTextCursor(c);
  e->acceptProposedAction();
  return true;
}

void MainWindow::followLink(int linkId)
{
  const QString target = linkUrl(linkId);
  if (target.isEmpty())
    return;
  if (m_openUrl && m_openUrl(target))
    return;
  m_prompts->showWarning(QStringLiteral("Error"), QStringLiteral("Cannot navigate to \"%1\"").arg(target));
}

QString MainWindow::readHyperlink(const QString& target, bool)
{
  QString t = target;
  t.remove(QLatin1Char('\r'));
  t.remove(QLatin1Char('\n'));
  return t;
}

QString MainWindow::writeHyperlink(int linkId) const
{
  return m_editor->linkTarget(linkId);
}

QString MainWindow::linkUrl(int linkId) const
{
  return m_editor->linkTarget(linkId);
}

} // namespace qv::app
