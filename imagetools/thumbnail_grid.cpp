// Draws each cell: the mark above, the thumbnail in a black frame, the file name on light cyan below, and the
// current thumbnail framed in red.
#include "imagetools/thumbnail_grid.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace qv::imagetools {

namespace {

constexpr int kPadding = 4;

// Lays out each cell from top to bottom as mark line, square box of thumbnailSize() and name line,
// reading the size from the grid on each call so a size change needs no new delegate.
class CellDelegate : public QStyledItemDelegate {
public:
  explicit CellDelegate(ThumbnailGrid* grid)
      : QStyledItemDelegate(grid), m_grid(grid) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
  {
    const int line = option.fontMetrics.height();
    // With size 80 and a 16-pixel line this gives 88 by 128; the grid cell adds 2 to each side,
    // and paint shrinks the cell by 1 on every edge to leave a gap.
    return {m_grid->thumbnailSize() + 2 * kPadding, m_grid->thumbnailSize() + 2 * line + 4 * kPadding};
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
  {
    const QRect cell = option.rect.adjusted(1, 1, -1, -1);
    const int line = option.fontMetrics.height();
    const int size = m_grid->thumbnailSize();
    p->save();
    p->fillRect(cell, option.palette.base());
    const QRect top(cell.left(), cell.top() + kPadding / 2, cell.width(), line);
    p->setPen(option.palette.text().color());
    p->drawText(top, Qt::AlignCenter, index.data(ThumbnailGrid::TopCaptionRole).toString());
    const QRect box(cell.left() + (cell.width() - size) / 2, top.bottom() + kPadding, size, size);
    const QImage image = index.data(ThumbnailGrid::ThumbnailRole).value<QImage>();
    if (!image.isNull()) {
      // The thumbnail is drawn at its own size, not scaled, and centred in the box.
      const QRect shown(box.left() + (size - image.width()) / 2, box.top() + (size - image.height()) / 2,
                        image.width(), image.height());
      p->drawImage(shown, image);
      p->setPen(Qt::black);
      p->drawRect(shown.adjusted(-1, -1, 0, 0));
    }
    const QRect bottom(cell.left(), box.bottom() + kPadding, cell.width(), line);
    p->fillRect(bottom, bottomCaptionColor());
    p->setPen(Qt::black);
    // Long names are shortened in the middle to the cell width.
    p->drawText(bottom, Qt::AlignCenter,
                option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle, cell.width()));
    // State_Selected is the view's single current item, separate from the "Selected" mark in the
    // top caption.
    if (option.state & QStyle::State_Selected) {
      p->setPen(QPen(Qt::red, 2));
      p->setBrush(Qt::NoBrush);
      p->drawRect(cell.adjusted(1, 1, -1, -1));
    }
    p->restore();
  }

private:
  ThumbnailGrid* m_grid;
};

} // namespace

QColor bottomCaptionColor()
{
  return QColor(208, 239, 239);
}

ThumbnailGrid::ThumbnailGrid(QWidget* parent)
    : QListWidget(parent)
{
  setViewMode(QListView::IconMode);
  // Static movement with Adjust keeps cells in place and re-flows them into as many columns as the
  // width allows on each resize.
  setMovement(QListView::Static);
  setResizeMode(QListView::Adjust);
  setWrapping(true);
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setItemDelegate(new CellDelegate(this));
  // The grid size depends on the font height, so it is set here and again whenever the thumbnail
  // size changes.
  updateCellSize();
  connect(this, &QListWidget::clicked, this, [this](const QModelIndex& index) { Q_EMIT imageSelected(index.row()); });
}

void ThumbnailGrid::setThumbnailSize(int size)
{
  // Sizes below 1 become 1.
  m_size = qMax(1, size);
  updateCellSize();
}

void ThumbnailGrid::updateCellSize()
{
  const int line = fontMetrics().height();
  setGridSize(QSize(m_size + 2 * kPadding + 2, m_size + 2 * line + 4 * kPadding + 2));
}

int ThumbnailGrid::appendPicture(const QString& path)
{
  // The display text is what follows the last slash: "/a/b/c.jpg" shows "c.jpg"; the full path
  // goes to PathRole and the mark starts unmarked.
  auto* item = new QListWidgetItem(path.section(QLatin1Char('/'), -1), this);
  item->setData(PathRole, path);
  item->setData(TopCaptionRole, QStringLiteral("-"));
  item->setData(InfoCaptionRole, QString());
  return row(item);
}

void ThumbnailGrid::setThumbnail(int index, const QImage& image)
{
  // index must be an existing row, here and in the accessors below.
  item(index)->setData(ThumbnailRole, image);
}

QImage ThumbnailGrid::thumbnail(int index) const
{
  return item(index)->data(ThumbnailRole).value<QImage>();
}

QString ThumbnailGrid::path(int index) const
{
  return item(index)->data(PathRole).toString();
}

QString ThumbnailGrid::topCaption(int index) const
{
  return item(index)->data(TopCaptionRole).toString();
}

void ThumbnailGrid::setTopCaption(int index, const QString& caption)
{
  item(index)->setData(TopCaptionRole, caption);
}

QString ThumbnailGrid::bottomCaption(int index) const
{
  // The file name set by appendPicture, kept as the item's display text.
  return item(index)->text();
}

QString ThumbnailGrid::infoCaption(int index) const
{
  return item(index)->data(InfoCaptionRole).toString();
}

void ThumbnailGrid::keyPressEvent(QKeyEvent* event)
{
  // Ignoring the event passes every key to the parent, so the keyboard never moves the current
  // item.
  event->ignore();
}

} // namespace qv::imagetools
