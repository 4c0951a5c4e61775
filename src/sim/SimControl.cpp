/*
 * Turns text control lines and direct calls into actions on a SimBus, for the devices that
 * PlugSimulatedDevices set up. Each action first checks the SimulatedDevices slots: the mouse, the
 * cable and receiver unit ids, and their identities. When a step cannot happen, it returns a
 * reason text and leaves the bus alone; an empty text means the action was done. Plug and pull
 * keep the unit id slots in step with the bus, so later controls find the unit that a link is
 * reached through.
 */
#include "sim/SimControl.h"

#include <charconv>
#include <vector>

#include "app/Words.h"

namespace quillora::sim {
namespace {

// Returns a reference to the slot itself, so callers can fill or reset the unit id of the chosen
// link in place.
std::optional<UnitId>& UnitOf(SimulatedDevices& devices, SimLink link) {
    return link == SimLink::Cable ? devices.cable : devices.receiver;
}

const char* NameOf(SimLink link) {
    return link == SimLink::Cable ? "cable" : "receiver";
}

}  // namespace

// A second plug of a link already plugged is refused. So is a link whose identity the model lacks,
// or a run with no mouse. On success the new unit id from the bus is stored in the slot, so pull
// and the other controls can reach it.
std::string PlugSimulated(SimBus& bus, SimulatedDevices& devices, SimLink link) {
    std::optional<UnitId>& unit = UnitOf(devices, link);
    const std::optional<UsbIdentity>& identity =
        link == SimLink::Cable ? devices.cableIdentity : devices.receiverIdentity;
    if (unit)
        return std::string("the ") + NameOf(link) + " is already plugged in";
    if (!identity || !devices.mouse)
        return std::string("the model has no ") + NameOf(link);
    unit = link == SimLink::Cable ? bus.PlugCable(devices.mouse, *identity)
                                  : bus.PlugReceiver(devices.mouse, *identity);
    return {};
}

// The slot is reset after the bus pull, so a later plug of the same link is accepted again.
std::string PullSimulated(SimBus& bus, SimulatedDevices& devices, SimLink link) {
    std::optional<UnitId>& unit = UnitOf(devices, link);
    if (!unit)
        return std::string("the ") + NameOf(link) + " is not plugged in";
    bus.Pull(*unit);
    unit.reset();
    return {};
}

// Only the receiver unit carries the mouse's on/off switch, so a plugged cable alone does not
// serve here.
std::string SetSimulatedMouseOn(SimBus& bus, SimulatedDevices& devices, bool on) {
    if (!devices.receiver)
        return "the receiver is not plugged in";
    bus.SetMouseOn(*devices.receiver, on);
    return {};
}

std::string PressSimulatedDpiButton(SimBus& bus, SimulatedDevices& devices) {
    // The cable is tried first; the receiver is used only when no cable is plugged.
    const std::optional<UnitId> unit = devices.cable ? devices.cable : devices.receiver;
    if (!unit)
        return "no simulated device is plugged in";
    bus.PressDpiButton(*unit);
    return {};
}

// The mouse's stored settings change first, so the level holds even with nothing plugged. If a
// unit is plugged, a connection report is then sent on it. Here the receiver is preferred over the
// cable, the reverse of the DPI button and faults.
std::string SetSimulatedBattery(SimBus& bus, SimulatedDevices& devices, int level) {
    if (level < 0 || level > 100)
        return "the battery level is 0 to 100";
    if (!devices.mouse)
        return "no simulated mouse";
    MouseSettings settings = devices.mouse->Settings();
    settings.battery_a = static_cast<std::uint8_t>(level);
    devices.mouse->SetSettings(settings);
    const std::optional<UnitId> unit = devices.receiver ? devices.receiver : devices.cable;
    if (unit)
        bus.SendReport(*unit, devices.mouse->ConnectionReport(true));
    return {};
}

// The unit check comes before the count and kind checks, so an unplugged run gets that answer
// first.
std::string InjectSimulatedFault(SimBus& bus, SimulatedDevices& devices, std::string_view kind,
                                 int count) {
    const std::optional<UnitId> unit = devices.cable ? devices.cable : devices.receiver;
    if (!unit)
        return "no simulated device is plugged in";
    if (count < 0)
        return "a fault count is 0 or more";
    // Only the named kind is set in a fresh Faults value, so setting it replaces any faults still
    // due on the unit. For example, "fault drop 3" gives drop 3 with the other kinds left at their
    // defaults.
    Faults faults;
    if (kind == "refuse")
        faults.refuse = count;
    else if (kind == "drop")
        faults.drop = count;
    else if (kind == "garbage")
        faults.garbage = count;
    else if (kind == "late")
        faults.late_ms = count;
    else
        return "the faults are refuse, drop, garbage and late";
    bus.SetFaults(*unit, faults);
    return {};
}

// Matches on the word count and the first word. A line that fits no form falls through to the
// unknown-control answer, which quotes the whole line plus the help text. That includes "plug"
// followed by a word other than cable or receiver.
std::string ApplySimControl(SimBus& bus, SimulatedDevices& devices, std::string_view line) {
    const std::vector<std::string> words = SplitWords(line);
    if (words.empty())
        return {};
    const auto linkOf = [](const std::string& word) -> std::optional<SimLink> {
        if (word == "cable")
            return SimLink::Cable;
        if (word == "receiver")
            return SimLink::Receiver;
        return std::nullopt;
    };
    if (words.size() == 2 && (words[0] == "plug" || words[0] == "pull")) {
        if (const auto link = linkOf(words[1]))
            return words[0] == "plug" ? PlugSimulated(bus, devices, *link)
                                      : PullSimulated(bus, devices, *link);
    }
    if (words.size() == 2 && words[0] == "mouse" && (words[1] == "on" || words[1] == "off"))
        return SetSimulatedMouseOn(bus, devices, words[1] == "on");
    if (words.size() == 1 && words[0] == "dpi")
        return PressSimulatedDpiButton(bus, devices);
    if (words.size() == 2 && words[0] == "battery") {
        int level = -1;
        const std::string& text = words[1];
        // The number must take up the whole word: from_chars stops at the first non-digit, so
        // "50%" leaves end short and is refused. A non-numeric or overflowing word gets the same
        // answer as a level outside 0 to 100, which SetSimulatedBattery checks.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
        if (error == std::errc() && end == text.data() + text.size())
            return SetSimulatedBattery(bus, devices, level);
        return "the battery level is 0 to 100";
    }
    if (words.size() == 3 && words[0] == "fault") {
        int count = -1;
        const std::string& text = words[2];
        // Negative counts parse here and are refused later by InjectSimulatedFault. A word that is
        // not a whole integer gets the same answer.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
        if (error != std::errc() || end != text.data() + text.size())
            return "a fault count is 0 or more";
        return InjectSimulatedFault(bus, devices, words[1], count);
    }
    return "unknown control \"" + std::string(line) + "\" (" + SimControlHelp() + ")";
}

const char* SimControlHelp() {
    return "plug cable|receiver, pull cable|receiver, mouse on|off, dpi, battery N, "
           "fault refuse|drop|garbage|late N";
}

}  // namespace quillora::sim
