/*
 * Draws the mouse picture centred in the widget and, over it, each hotspot as a line, a dot and an
 * elided name, highlighting the one whose key value equals selected_. Every position is worked out
 * again from Origin() on each paint and click, so a new picture, new hotspots or a resize need
 * only update(). A press on a dot or name calls Select and then emits hotspotClicked; Select
 * called from code sets the highlight without the signal.
 */
#include "ui/MousePictureView.h"

#include <QMouseEvent>
#include <QPainter>

namespace quillora::ui {
namespace {

// The picture's own size when no image is loaded (the skin draws mice at 360 x 400).
constexpr QSize kPictureSize{360, 400};
// Each side of the picture keeps a label column this wide, hence the 2 * kLabelWidth in the
// minimum and hinted widths: 360 + 240 gives 600.
constexpr int kLabelWidth = 120;
constexpr int kLabelHeight = 22;
constexpr int kDotRadius = 5;

}  // namespace

MousePictureView::MousePictureView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mousePictureView"));
    setMinimumSize(kPictureSize.width() + 2 * kLabelWidth, kPictureSize.height());
}

void MousePictureView::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void MousePictureView::SetHotspots(std::vector<Hotspot> hotspots) {
    hotspots_ = std::move(hotspots);
    update();
}

void MousePictureView::Select(int keyValue) {
    // selected_ holds a key value, not an index; it stays -1 unless some hotspot carries that key,
    // and hotspots sharing a key all light up together.
    selected_ = -1;
    for (const Hotspot& hotspot : hotspots_) {
        if (hotspot.keyValue == keyValue)
            selected_ = keyValue;
    }
    update();
}

QSize MousePictureView::sizeHint() const {
    return {kPictureSize.width() + 2 * kLabelWidth, kPictureSize.height()};
}

QPoint MousePictureView::Origin() const {
    // Without a picture the 360 x 400 box is still centred, so hotspots land where they would on a
    // loaded picture; a 600 x 400 widget gives origin (120, 0).
    const QSize size = picture_.isNull() ? kPictureSize : picture_.deviceIndependentSize().toSize();
    return {(width() - size.width()) / 2, (height() - size.height()) / 2};
}

// The dot sits at the end of the line on the mouse; the name beyond the other end.
QPoint MousePictureView::DotPoint(const Hotspot& hotspot) const {
    // Direction 0 puts the name on the left, so the dot takes the other end, x2: with origin (120,
    // 0), x1 50, x2 150 and y 100 the dot is at (270, 100).
    const int x = hotspot.direction == 0 ? hotspot.x2 : hotspot.x1;
    return Origin() + QPoint(x, hotspot.y);
}

QRect MousePictureView::LabelRect(const Hotspot& hotspot) const {
    const QPoint origin = Origin();
    const int y = origin.y() + hotspot.y - kLabelHeight / 2;
    if (hotspot.direction == 0) {
        // The label ends 4 px short of the line's outer end; in the same example its right edge is
        // 166 and its top 89, so it is centred on the line.
        const int right = origin.x() + hotspot.x1 - 4;
        return {right - kLabelWidth, y, kLabelWidth, kLabelHeight};
    }
    return {origin.x() + hotspot.x2 + 4, y, kLabelWidth, kLabelHeight};
}

QPoint MousePictureView::HotspotPoint(int keyValue) const {
    for (const Hotspot& hotspot : hotspots_) {
        if (hotspot.keyValue == keyValue)
            return DotPoint(hotspot);
    }
    return {-1, -1};
}

void MousePictureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!picture_.isNull())
        painter.drawPixmap(Origin(), picture_);
    const QColor accent = palette().color(QPalette::Highlight);
    const QColor line(0x8a, 0x8f, 0x98);
    for (const Hotspot& hotspot : hotspots_) {
        const bool selected = hotspot.keyValue == selected_;
        const QColor colour = selected ? accent : line;
        const QPoint origin = Origin();
        painter.setPen(QPen(colour, 1));
        painter.drawLine(origin + QPoint(hotspot.x1, hotspot.y),
                         origin + QPoint(hotspot.x2, hotspot.y));
        painter.setBrush(colour);
        painter.drawEllipse(DotPoint(hotspot), kDotRadius, kDotRadius);
        painter.setPen(selected ? accent : palette().color(QPalette::WindowText));
        const QRect label = LabelRect(hotspot);
        const Qt::Alignment align =
            (hotspot.direction == 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        painter.drawText(
            label, int(align),
            painter.fontMetrics().elidedText(hotspot.name, Qt::ElideRight, label.width()));
    }
}

void MousePictureView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    for (const Hotspot& hotspot : hotspots_) {
        const QPoint dot = DotPoint(hotspot);
        // A dot hit is generous: anything within 15 px Manhattan distance (three radii) counts,
        // and the first matching hotspot in list order wins.
        const bool onDot = (at - dot).manhattanLength() <= 3 * kDotRadius;
        if (onDot || LabelRect(hotspot).contains(at)) {
            Select(hotspot.keyValue);
            emit hotspotClicked(hotspot.keyValue);
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

}  // namespace quillora::ui
