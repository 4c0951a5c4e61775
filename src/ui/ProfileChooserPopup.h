#pragma once

// The profile chooser's window: a pop-up list of the profiles above the profile button,
// with the import and export buttons. A click on an entry switches to its profile, a
// double click edits its name; the window hands every event's requests, in order, to
// the main window and closes when the chooser says so (a click elsewhere too).

#include <QWidget>
#include <functional>
#include <vector>

#include "pages/ProfileChooser.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace quillora::ui {

class ProfileChooserPopup : public QWidget {
    Q_OBJECT

  public:
    using Carry = std::function<void(const std::vector<ChooserRequest>& requests)>;

    ProfileChooserPopup(const PageContext& context, Carry carry, QWidget* parent = nullptr);

    // Covers the anchor's left and right edges (at least 240 px wide), from 210 px above
    // its top to 5 px above.
    void ShowAbove(const QWidget& anchor);

    QListWidget* List() const { return list_; }
    QPushButton* ImportButton() const { return import_; }
    QPushButton* ExportButton() const { return export_; }
    const ProfileChooser& Chooser() const { return chooser_; }

  protected:
    void hideEvent(QHideEvent* event) override;

  private:
    void Fill();
    void Handle(const ChooserEvent& event);

    ProfileChooser chooser_;
    Carry carry_;
    QListWidget* list_;
    QPushButton* import_;
    QPushButton* export_;
    bool filling_ = false;
};

}  // namespace quillora::ui
