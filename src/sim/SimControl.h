#pragma once

// Driving the simulated devices of a `--simulate` run while the program runs: plugging
// and pulling the cable or the receiver, switching the wireless mouse off and on,
// pressing the mouse's DPI button and setting its battery. The command line's `watch`
// reads these as lines of text; the desktop program's Simulator menu calls them.

#include <string>
#include <string_view>

#include "sim/SimBus.h"
#include "sim/SimulatedDevices.h"

namespace quillora::sim {

enum class SimLink { Cable, Receiver };

// Each answers an empty text when done, else why not ("the cable is not plugged in").
std::string PlugSimulated(SimBus& bus, SimulatedDevices& devices, SimLink link);
std::string PullSimulated(SimBus& bus, SimulatedDevices& devices, SimLink link);
std::string SetSimulatedMouseOn(SimBus& bus, SimulatedDevices& devices, bool on);
// The button on the mouse: through the cable when it is plugged in, else the receiver.
std::string PressSimulatedDpiButton(SimBus& bus, SimulatedDevices& devices);
// The battery level the mouse reports from now on (0-100), sent in a connection report.
std::string SetSimulatedBattery(SimBus& bus, SimulatedDevices& devices, int level);

// What the next exchanges with the mouse suffer, on the unit it is reached through (the
// cable when plugged in, else the receiver): "refuse", "drop" and "garbage" the next N
// commands, "late" every reply by N ms (0 ends it). Each replaces the faults still due.
std::string InjectSimulatedFault(SimBus& bus, SimulatedDevices& devices, std::string_view kind,
                                 int count);

// One control line: "plug cable|receiver", "pull cable|receiver", "mouse on|off",
// "dpi", "battery N", "fault refuse|drop|garbage|late N". Blank lines do nothing.
std::string ApplySimControl(SimBus& bus, SimulatedDevices& devices, std::string_view line);

// The lines ApplySimControl takes, for help texts.
const char* SimControlHelp();

}  // namespace quillora::sim
