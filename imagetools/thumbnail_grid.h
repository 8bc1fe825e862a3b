// The gallery window's thumbnail grid: per thumbnail the picture's full name, a top caption (the mark, "-" or
// "Selected"), a bottom caption (the file name, on light cyan) and an info caption (empty). Thumbnails fit a
// square of thumbnailSize(); as many columns as fit. The mouse scrolls and clicks; keys do nothing.
#pragma once

#include <QImage>
#include <QListWidget>

namespace qv::imagetools {

class ThumbnailGrid : public QListWidget {
  Q_OBJECT
public:
  enum Role { PathRole = Qt::UserRole, TopCaptionRole, InfoCaptionRole, ThumbnailRole };

  explicit ThumbnailGrid(QWidget* parent = nullptr);
  int thumbnailSize() const { return m_size; }
  void setThumbnailSize(int size);

  // A thumbnail for `path` at the end, still without its picture; its index.
  int appendPicture(const QString& path);
  void setThumbnail(int index, const QImage& image);
  QImage thumbnail(int index) const;
  QString path(int index) const;
  QString topCaption(int index) const;
  void setTopCaption(int index, const QString& caption);
  QString bottomCaption(int index) const;
  QString infoCaption(int index) const;

Q_SIGNALS:
  // A thumbnail was clicked.
  void imageSelected(int index);

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  void updateCellSize();
  int m_size = 80;
};

// The bottom caption's background: red 208, green 239, blue 239.
QColor bottomCaptionColor();

} // namespace qv::imagetools
