/*
 * Builds a title bar button whose menu turns each choice into a text control line and hands it to
 * sim::ApplySimControl with the bus and devices given at construction. Fixed items carry their
 * line as the action's data, and the battery item asks for a level first. Apply is public, so the
 * same lines can come from elsewhere, and every outcome is traced.
 */
#include "ui/SimulatorMenu.h"

#include <QInputDialog>
#include <QMenu>

#include "app/Trace.h"
#include "sim/SimControl.h"

namespace quillora::ui {

SimulatorMenu::SimulatorMenu(sim::SimBus& bus, sim::SimulatedDevices& devices, QWidget* parent)
    : QToolButton(parent), bus_(bus), devices_(devices), menu_(new QMenu(this)) {
    setObjectName(QStringLiteral("simulatorButton"));
    // The style sheet hides the menu indicator, so the triangle in the text takes its place.
    setText(QStringLiteral("Simulator \u25be"));
    setStyleSheet(
        QStringLiteral("QToolButton { color: #bdbdbd; padding: 0 8px; }"
                       "QToolButton:hover { color: #ffffff; }"
                       "QToolButton::menu-indicator { image: none; width: 0; }"));
    setToolTip(QStringLiteral("Simulated devices"));
    // InstantPopup opens the menu on any click, since the button has no action of its own.
    setPopupMode(QToolButton::InstantPopup);
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    setMenu(menu_);
    // Pairs of menu caption and the control line it sends.
    const std::pair<const char*, const char*> items[] = {
        {"Plug in the cable", "plug cable"},       {"Pull out the cable", "pull cable"},
        {"Plug in the receiver", "plug receiver"}, {"Pull out the receiver", "pull receiver"},
        {"Switch the mouse off", "mouse off"},     {"Switch the mouse on", "mouse on"},
        {"Press the mouse's DPI button", "dpi"},
    };
    for (const auto& [caption, line] : items) {
        // Copied into a std::string so that each lambda captures its own line by value.
        const std::string command = line;
        QAction* action = menu_->addAction(QString::fromUtf8(caption));
        // Kept as data so that code holding the QAction can read which line it sends.
        action->setData(QString::fromStdString(command));
        connect(action, &QAction::triggered, this, [this, command] { Apply(command); });
    }
    QAction* battery = menu_->addAction(QStringLiteral("Set the battery level..."));
    battery->setData(QStringLiteral("battery"));
    connect(battery, &QAction::triggered, this, [this] {
        bool ok = false;
        const int level =
            QInputDialog::getInt(window(), QStringLiteral("Simulator"),
                                 QStringLiteral("Battery level (0-100)"), 50, 0, 100, 1, &ok);
        if (ok) {
            Apply("battery " + std::to_string(level));
        }
    });
}

std::string SimulatorMenu::Apply(const std::string& line) {
    const std::string refused = sim::ApplySimControl(bus_, devices_, line);
    // An empty answer means the line was taken; anything else is the reason, traced as a warning
    // and returned unchanged.
    if (refused.empty()) {
        Trace(TraceLevel::Info, "simulator: %s", line.c_str());
    } else {
        Trace(TraceLevel::Warning, "simulator: %s: %s", line.c_str(), refused.c_str());
    }
    return refused;
}

}  // namespace quillora::ui
