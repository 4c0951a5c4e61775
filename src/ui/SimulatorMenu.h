#pragma once

// The "Simulator" menu of a --simulate run: a title bar button whose menu plugs and pulls
// the simulated cable and receiver, switches the wireless mouse off and on, presses the
// mouse's DPI button and sets its battery. The simulated bus reports what changes as a
// real one would, so the program reacts exactly as to the hardware.

#include <QToolButton>
#include <string>

#include "sim/SimBus.h"
#include "sim/SimulatedDevices.h"

class QMenu;

namespace quillora::ui {

class SimulatorMenu : public QToolButton {
    Q_OBJECT

  public:
    SimulatorMenu(sim::SimBus& bus, sim::SimulatedDevices& devices, QWidget* parent = nullptr);

    // One control line, as the command line's watch takes them ("plug cable", "mouse off",
    // "dpi", "battery 40"). Empty when done, else why not.
    std::string Apply(const std::string& line);
    QMenu* Menu() const { return menu_; }

  private:
    sim::SimBus& bus_;
    sim::SimulatedDevices& devices_;
    QMenu* menu_;
};

}  // namespace quillora::ui
