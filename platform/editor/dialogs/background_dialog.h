// Background: the document's background colour and picture with its position style (BackgroundValues).
// Widgets only.
#pragma once

#include <QColor>
#include <QDialog>
#include <QImage>

class QComboBox;
class QLabel;

namespace qv::editor {

class ColorButton;

struct BackgroundValues {
  QColor color;  // invalid: the window colour
  QImage picture;
  int style = 0; // doc::BackgroundStyle: none, stretched, tiled, tiled and scrolled, centred, four corners
  bool operator==(const BackgroundValues&) const = default;
};

class BackgroundDialog : public QDialog {
  Q_OBJECT
public:
  explicit BackgroundDialog(QWidget* parent = nullptr);
  void setValues(const BackgroundValues& v);
  BackgroundValues values() const;
  // Loads a picture file into the dialog; false when it is not a picture.
  bool loadPicture(const QString& path);

private:
  void showPicture();
  ColorButton* m_color;
  QComboBox* m_style;
  QLabel* m_preview;
  QImage m_picture;
};

} // namespace qv::editor
