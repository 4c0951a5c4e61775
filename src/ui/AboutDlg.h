#pragma once

// The About window: a modal, frameless 500 x 300 window centred over the main window,
// filled with RGB 26, 26, 26 inside a border of RGB 150, 150, 150. It shows the logo, the
// device version line in the middle and the product link (text 2) at the bottom, all
// centred; its close button (tooltip text 5) and Escape close it.

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QToolButton;

namespace quillora::ui {

class SkinImages;

inline constexpr int kAboutWidth = 500;
inline constexpr int kAboutHeight = 300;

class AboutDlg : public QDialog {
    Q_OBJECT

  public:
    struct Content {
        QString versionLine;   // text 16 with the cable's release, see AboutVersionText
        QString linkText;      // text 2
        QString closeToolTip;  // text 5
        QString websiteUrl;    // empty: the link opens nothing
    };

    AboutDlg(const SkinImages& skin, const Content& content, QWidget* parent = nullptr);

    QString VersionLine() const;
    QToolButton* CloseButton() const { return close_; }
    QPushButton* LinkButton() const { return link_; }

  private:
    QToolButton* close_;
    QLabel* version_;
    QPushButton* link_;
};

}  // namespace quillora::ui
