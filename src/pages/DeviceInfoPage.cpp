/*
 * Builds the device information page's two firmware rows and the About window's version line from
 * the USB release numbers of the open HID interfaces. Refresh reads the selected interface kind's
 * release number, keeps its upper-case hexadecimal text in the session and formats it through
 * ReleaseVersionLine into the row of that kind. The upgrade buttons and the firmware notice each
 * return PageEffects holding either a queued device task or a refusal box.
 */
#include "pages/DeviceInfoPage.h"

#include <cstdio>

#include "device/DeviceTask.h"
#include "device/HidDeviceLink.h"

namespace quillora {
namespace {

// Writes the bits of `number` as unsigned hexadecimal with no prefix or padding, e.g. 3002 gives
// "BBA" or "bba"; the ASCII text is then widened character by character to UTF-16.
std::u16string Hex(int number, bool upper) {
    char text[16];
    std::snprintf(text, sizeof text, upper ? "%X" : "%x", static_cast<unsigned>(number));
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

}  // namespace

std::u16string ReleaseVersionLine(std::u16string_view caption, std::u16string_view prefix,
                                  std::u16string_view hexText) {
    std::u16string digits(hexText);
    // Padding to three digits keeps the first digit and the last two apart: "5" becomes "005".
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), u'0');
    std::u16string line(caption);
    line += u": ";
    line += prefix;
    line += digits.substr(0, 1);
    line += u'.';
    line += digits.substr(digits.size() - 2);
    return line;
}

std::u16string AboutVersionText(std::u16string_view caption, std::optional<int> release) {
    if (!release)
        return std::u16string(caption);
    return ReleaseVersionLine(caption, u"v", Hex(*release, false));
}

DeviceInfoPage::DeviceInfoPage(const PageContext& context) : context_(context) {}

DeviceInfoView DeviceInfoPage::Refresh() {
    DeviceInfoView view;
    view.rows[0].caption = context_.text(kTextMouseFirmwareRow);
    view.rows[1].caption = context_.text(kTextReceiverFirmwareRow);

    HidDeviceLink& link = context_.device.link;
    const int kind = link.GetSelectedKind();
    int release = 0;
    // A negative kind means no interface is selected; then, or when the read fails, both rows keep
    // their bare captions and disabled buttons.
    if (kind < 0 || !link.GetReleaseNumber(release, kind))
        return view;
    const std::u16string version = Hex(release, true);
    // Any kind other than the receiver's is stored as the cable version and shown in row 0.
    const bool receiver = kind == kLinkReceiver;
    context_.device.session.Update(
        [&](DeviceState& s) { (receiver ? s.receiverVersion : s.cableVersion) = version; });
    DeviceInfoRow& shown = view.rows[receiver ? 1 : 0];
    shown.caption = ReleaseVersionLine(shown.caption, u"V", version);
    shown.status = context_.text(kTextLatestVersion);
    shown.upgradeEnabled = true;
    return view;
}

PageEffects DeviceInfoPage::UpgradeMouseFirmware() {
    PageEffects effects;
    // With no firmware address in the current description there is nothing to check against, so
    // the refusal box replaces the check task.
    if (CurrentDescription(context_).firmwareUrl.empty()) {
        Refuse(effects, kTextMouseFirmwareRow, kTextLatestVersion);
        return effects;
    }
    QueueTask(context_, effects, kTaskCheckFirmwareVersion);
    return effects;
}

PageEffects DeviceInfoPage::UpgradeReceiverFirmware() {
    PageEffects effects;
    Refuse(effects, kTextReceiverFirmwareRow, kTextLatestVersion);
    return effects;
}

PageEffects DeviceInfoPage::AcceptFirmwareNotice() {
    PageEffects effects;
    // The upgrade is queued only while the session's firmware update state is exactly 1; any other
    // state gets the refusal box.
    if (context_.device.session.Snapshot().firmwareUpdateState != 1) {
        Refuse(effects, kTextMouseFirmwareRow, kTextLatestVersion);
        return effects;
    }
    QueueTask(context_, effects, kTaskUpgradeFirmware);
    return effects;
}

std::u16string DeviceInfoPage::AboutVersionLine() const {
    int release = 0;
    const bool cable = context_.device.link.GetReleaseNumber(release, kLinkCable);
    return AboutVersionText(context_.text(kTextDeviceVersion),
                            cable ? std::optional<int>(release) : std::nullopt);
}

}  // namespace quillora
