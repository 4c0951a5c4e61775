#pragma once

// The lighting page's palette: every hue from left to right, from the full colour at
// the top to white at the bottom. A click, or the end of a drag, picks the colour under
// the pointer; the ring marks the colour shown.

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace quillora::ui {

class PaletteArea : public QWidget {
    Q_OBJECT

  public:
    explicit PaletteArea(QWidget* parent = nullptr);

    void SetRing(const QPixmap& ring) { ring_ = ring; }
    // Places the ring on the colour's hue and saturation; no signal.
    void SetColour(const QColor& colour);
    // The colour at a point of the area.
    QColor ColourAt(const QPoint& point) const;

    QSize sizeHint() const override { return {240, 120}; }

  signals:
    void colourPicked(const QColor& colour);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Place(const QPoint& point);

    QImage image_;
    QPixmap ring_;
    QPoint marker_{-1, -1};
};

}  // namespace quillora::ui
