// The editing control's event plumbing; formats and files live elsewhere.
#include "platform/editor/rich_view_edit.h"

#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace qv::editor {

RichViewEdit::RichViewEdit(QWidget* parent) : QTextEdit(parent)
{
  setAcceptRichText(true);
  setTabChangesFocus(false);
  viewport()->setMouseTracking(true);
  connect(document(), &QTextDocument::modificationChanged, this, [this](bool modified) {
    if (modified)
      Q_EMIT change();
  });
  connect(this, &QTextEdit::textChanged, this, [this] {
    if (document()->isModified())
      Q_EMIT change();
  });
}

bool RichViewEdit::isModified() const
{
  return document()->isModified();
}

void RichViewEdit::setModified(bool modified)
{
  document()->setModified(modified);
}

void RichViewEdit::clearDocument()
{
  const QSignalBlocker block(this);
  document()->clear();
  document()->clearUndoRedoStacks();
  document()->setModified(false);
  m_lastLink = -1;
}

int RichViewEdit::linkIdAt(const QPoint& viewportPos) const
{
  if (anchorAt(viewportPos).isEmpty())
    return -1;
  const QTextCursor c = cursorForPosition(viewportPos);
  const QTextBlock block = c.block();
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment f = it.fragment();
    if (c.position() >= f.position() && c.position() <= f.position() + f.length() && f.charFormat().isAnchor())
      return f.position();
  }
  return -1;
}

QString RichViewEdit::linkTarget(int linkId) const
{
  if (linkId < 0)
    return {};
  const QTextBlock block = document()->findBlock(linkId);
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment f = it.fragment();
    if (f.position() <= linkId && linkId < f.position() + f.length())
      return f.charFormat().anchorHref();
  }
  return {};
}

void RichViewEdit::mouseMoveEvent(QMouseEvent* e)
{
  QTextEdit::mouseMoveEvent(e);
  reportLink(linkIdAt(e->position().toPoint()));
}

void RichViewEdit::leaveEvent(QEvent* e)
{
  QTextEdit::leaveEvent(e);
  reportLink(-1);
}

void RichViewEdit::reportLink(int linkId)
{
  if (linkId == m_lastLink)
    return;
  m_lastLink = linkId;
  viewport()->setCursor(linkId < 0 ? Qt::IBeamCursor : Qt::PointingHandCursor);
  highlightLink(linkId);
  Q_EMIT mouseMoveOverLink(linkId);
}

// The link under the mouse turns red (an extra selection, so the document itself is not changed).
void RichViewEdit::highlightLink(int linkId)
{
  QList<ExtraSelection> selections;
  const QTextBlock block = linkId < 0 ? QTextBlock() : document()->findBlock(linkId);
  for (auto it = block.begin(); block.isValid() && !it.atEnd(); ++it) {
    const QTextFragment f = it.fragment();
    if (f.position() != linkId)
      continue;
    ExtraSelection hover;
    hover.cursor = QTextCursor(document());
    hover.cursor.setPosition(f.position());
    hover.cursor.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
    hover.format.setForeground(Qt::red);
    selections.append(hover);
  }
  setExtraSelections(selections);
}

} // namespace qv::editor
