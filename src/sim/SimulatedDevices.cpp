/*
 * Picks a model from the catalogue identities, builds one mouse whose settings carry that model's
 * code, and plugs it into the bus. It uses the cable and/or receiver that the setup asks for. Any
 * gap in the catalogue is reported in the result's error, with no mouse created and nothing
 * plugged.
 */
#include "sim/SimulatedDevices.h"

namespace quillora::sim {
namespace {

constexpr int kDefaultDeviceType = 101;

// Returns the first match in catalogue order as a pointer into the vector, so it is valid only
// while identities lives.
const SimIdentity* FirstOf(const std::vector<SimIdentity>& identities, const std::string& model,
                           int linkKind) {
    for (const SimIdentity& identity : identities) {
        if (identity.modelAttr == model && identity.linkKind == linkKind)
            return &identity;
    }
    return nullptr;
}

UsbIdentity UsbOf(const SimIdentity& identity, const char16_t* product) {
    UsbIdentity usb;
    usb.vendor_id = identity.vendorId;
    usb.product_id = identity.productId;
    usb.product = product;
    return usb;
}

}  // namespace

SimulatedDevices PlugSimulatedDevices(SimBus& bus, const SimSetup& setup,
                                      const std::vector<SimIdentity>& identities,
                                      const std::string& persistFolder) {
    SimulatedDevices devices;
    devices.modelAttr = setup.model;
    // An empty setup model falls back to the first identity of the default device type. If no
    // identity has that type, the model stays empty and the lookups below find nothing.
    if (devices.modelAttr.empty()) {
        for (const SimIdentity& identity : identities) {
            if (identity.deviceType == kDefaultDeviceType) {
                devices.modelAttr = identity.modelAttr;
                break;
            }
        }
    }
    const SimIdentity* cable = FirstOf(identities, devices.modelAttr, 0);
    const SimIdentity* receiver = FirstOf(identities, devices.modelAttr, 1);
    if (cable == nullptr && receiver == nullptr) {
        devices.error = "no catalogued model \"" + devices.modelAttr + "\"";
        return devices;
    }
    // These checks all run before anything is plugged. They are what make the dereferences of
    // cableIdentity and receiverIdentity below hold: a requested link always has its identity set.
    if (setup.cable && cable == nullptr) {
        devices.error = "model \"" + devices.modelAttr + "\" has no cable identity";
        return devices;
    }
    if (setup.receiver && receiver == nullptr) {
        devices.error = "model \"" + devices.modelAttr + "\" has no receiver identity";
        return devices;
    }

    devices.mouse = std::make_shared<SimMouse>();
    if (!persistFolder.empty()) {
        std::string folder = persistFolder;
        if (folder.back() != '/')
            folder += '/';
        devices.mouse->PersistIn(folder + "simulated-" + devices.modelAttr + ".mouse");
    }
    MouseSettings settings = devices.mouse->Settings();
    // The mouse reports the model code its catalogue identity expects.
    const SimIdentity& named = cable != nullptr ? *cable : *receiver;
    std::u16string code = named.modelCode;
    // The code comes from the cable identity when there is one. A code shorter than four
    // characters is replaced by the receiver's code when the receiver has one; the result is then
    // padded with '0' or cut to four. Example: cable code "7A" and no receiver code gives "7A00".
    // Each character keeps only its low byte.
    if (code.size() < 4 && receiver != nullptr && !receiver->modelCode.empty()) {
        code = receiver->modelCode;
    }
    code.resize(4, u'0');
    for (size_t i = 0; i < 4; ++i) {
        settings.model_code[i] = static_cast<std::uint8_t>(code[i]);
    }
    // The setup's identity keys are applied last, after the model code, just before the settings
    // are stored in the mouse.
    ApplySetupIdentity(setup, settings);
    devices.mouse->SetSettings(settings);

    // A zero or negative delay leaves the bus's report delay as it was.
    if (setup.delay.count() > 0) {
        bus.SetReportDelay(setup.delay);
    }
    if (cable != nullptr)
        devices.cableIdentity = UsbOf(*cable, u"Quillora simulated mouse");
    if (receiver != nullptr)
        devices.receiverIdentity = UsbOf(*receiver, u"Quillora simulated receiver");
    if (setup.cable) {
        devices.cable = bus.PlugCable(devices.mouse, *devices.cableIdentity);
    }
    if (setup.receiver) {
        devices.receiver =
            bus.PlugReceiver(devices.mouse, *devices.receiverIdentity, setup.mouse_on);
    }
    return devices;
}

}  // namespace quillora::sim
