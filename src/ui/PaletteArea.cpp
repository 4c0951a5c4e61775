/*
 * Shows a hue and saturation field, built pixel by pixel into image_ on each resize, with a marker
 * moved by clicks and drags and the colour under it emitted on release. ColourAt maps a point to a
 * colour and SetColour maps a colour back to the marker, so the two formulas must stay inverse of
 * each other. The marker starts at -1 and no ring is drawn until Place or SetColour sets it.
 */
#include "ui/PaletteArea.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace quillora::ui {

PaletteArea::PaletteArea(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("paletteArea"));
    setMinimumSize(160, 80);
    setCursor(Qt::CrossCursor);
}

QColor PaletteArea::ColourAt(const QPoint& point) const {
    const int w = std::max(width() - 1, 1);
    const int h = std::max(height() - 1, 1);
    const int x = std::clamp(point.x(), 0, w);
    const int y = std::clamp(point.y(), 0, h);
    // Hue spans the width and saturation the height at full value: in a 240 x 120 area x 120 gives
    // hue 180, y 0 gives saturation 255 and y 119 gives 0, which is white.
    const int hue = std::min(359, x * 360 / (w + 1));
    const int saturation = 255 - y * 255 / h;
    return QColor::fromHsv(hue, saturation, 255);
}

void PaletteArea::SetColour(const QColor& colour) {
    const int w = std::max(width() - 1, 1);
    const int h = std::max(height() - 1, 1);
    // Grey colours report hue -1, which is placed as hue 0 at the left edge.
    const int hue = std::max(colour.hsvHue(), 0);
    marker_ = QPoint(hue * (w + 1) / 360, (255 - colour.hsvSaturation()) * h / 255);
    update();
}

void PaletteArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    image_ = QImage(size(), QImage::Format_RGB32);
    for (int y = 0; y < height(); ++y) {
        for (int x = 0; x < width(); ++x)
            image_.setPixel(x, y, ColourAt({x, y}).rgb());
    }
}

void PaletteArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
    if (marker_.x() < 0)
        return;
    // The ring is drawn whole: at an edge of the area it stands just inside it.
    const QSize ringSize = ring_.isNull() ? QSize(14, 14) : ring_.deviceIndependentSize().toSize();
    const int halfWidth = ringSize.width() / 2;
    const int halfHeight = ringSize.height() / 2;
    // The ring's centre is clamped half a ring inside each edge: with the 14 px fallback a marker
    // at x 0 is drawn centred on x 7.
    const QPoint centre(
        std::clamp(marker_.x(), halfWidth, std::max(halfWidth, width() - 1 - halfWidth)),
        std::clamp(marker_.y(), halfHeight, std::max(halfHeight, height() - 1 - halfHeight)));
    if (ring_.isNull()) {
        painter.setPen(QPen(Qt::white, 2));
        painter.drawEllipse(centre, 6, 6);
        return;
    }
    painter.drawPixmap(centre - QPoint(halfWidth, halfHeight), ring_);
}

void PaletteArea::Place(const QPoint& point) {
    marker_ = QPoint(std::clamp(point.x(), 0, width() - 1), std::clamp(point.y(), 0, height() - 1));
    update();
}

void PaletteArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        Place(event->position().toPoint());
}

void PaletteArea::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        Place(event->position().toPoint());
}

// The colour is taken when the button is let go, so a drag sends one change to the
// mouse rather than one per pointer move.
void PaletteArea::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    Place(event->position().toPoint());
    emit colourPicked(ColourAt(marker_));
}

}  // namespace quillora::ui
