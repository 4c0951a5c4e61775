#pragma once

// The mouse picture of the button page with one hotspot per button: a line from the
// button on the picture out to its name, on the side the description gives. Clicking a
// hotspot's name or dot selects its button; the selected one is highlighted.

#include <QPixmap>
#include <QWidget>
#include <vector>

namespace quillora::ui {

class MousePictureView : public QWidget {
    Q_OBJECT

  public:
    struct Hotspot {
        QString name;
        int keyValue = 0;
        int x1 = 0;  // the line's two ends and height, in picture coordinates
        int x2 = 0;
        int y = 0;
        int direction = 0;  // 0: the name on the left, 1: on the right
    };

    explicit MousePictureView(QWidget* parent = nullptr);

    void SetPicture(const QPixmap& picture);
    void SetHotspots(std::vector<Hotspot> hotspots);
    int HotspotCount() const { return int(hotspots_.size()); }
    // -1 or an unknown key value clears the selection; no signal.
    void Select(int keyValue);
    int Selected() const { return selected_; }
    // Where the hotspot of a button is drawn (its dot), in widget coordinates.
    QPoint HotspotPoint(int keyValue) const;

    QSize sizeHint() const override;

  signals:
    void hotspotClicked(int keyValue);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QPoint Origin() const;
    QRect LabelRect(const Hotspot& hotspot) const;
    QPoint DotPoint(const Hotspot& hotspot) const;

    QPixmap picture_;
    std::vector<Hotspot> hotspots_;
    int selected_ = -1;
};

}  // namespace quillora::ui
