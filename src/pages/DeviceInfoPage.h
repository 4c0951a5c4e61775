#pragma once

// The device information page: the firmware row of the mouse and the receiver's row,
// each with its version line, status and upgrade button, and the About window's
// version line, which also comes from the USB release number.

#include <array>
#include <optional>
#include <string>

#include "pages/PageContext.h"

namespace quillora {

inline constexpr int kTextMouseFirmwareRow = 551;
inline constexpr int kTextReceiverFirmwareRow = 552;
inline constexpr int kTextLatestVersion = 580;
inline constexpr int kTextUpgradeButton = 578;
inline constexpr int kTextDeviceVersion = 16;

struct DeviceInfoRow {
    std::u16string caption;
    std::u16string status;
    bool upgradeEnabled = false;
    bool operator==(const DeviceInfoRow&) const = default;
};

// Row 0 is the mouse's firmware (text 551), row 1 the receiver's (text 552).
struct DeviceInfoView {
    std::array<DeviceInfoRow, 2> rows;
};

// The version line of a release number written in hexadecimal: "<caption>: V<first
// character>.<last two characters>", so 0x105 reads "V1.05". A release number of fewer
// than three digits is written with leading zeros (0x5 reads "V0.05"), so no digit is
// shown twice.
std::u16string ReleaseVersionLine(std::u16string_view caption, std::u16string_view prefix,
                                  std::u16string_view hexText);

// The About window's line from a cable interface's USB release number, written in
// lower-case hexadecimal: "<caption>: v<first digit>.<last two digits>" (0x105 reads
// "v1.05", 0x1 "v0.01", 0 "v0.00"). Without a release number (no cable interface) the
// caption stands alone, with no version after it.
std::u16string AboutVersionText(std::u16string_view caption, std::optional<int> release);

class DeviceInfoPage {
  public:
    explicit DeviceInfoPage(const PageContext& context);

    // The refresh after a read of the mouse. The row of the selected model's link kind
    // (the cable's, unless the model is reached only through a receiver) shows the
    // version of its first interface of that kind with status 580 and an enabled
    // upgrade button; the other row shows its plain caption and a disabled button. The
    // version text is kept in the session as the cable or receiver version. With no
    // interface open both rows show their captions only.
    DeviceInfoView Refresh();

    // The first row's upgrade button: the firmware check (task 24) when the description
    // gives a firmware address, else the message box (551, 580).
    PageEffects UpgradeMouseFirmware();
    // The second row's upgrade button: always the message box (552, 580).
    PageEffects UpgradeReceiverFirmware();
    // The notice of a newer firmware accepted: the upgrade (task 27), only while the
    // last check found a newer firmware.
    PageEffects AcceptFirmwareNotice();

    // The About window's line: "<16>: v<a>.<bc>" from the first cable interface's
    // release number in lower-case hexadecimal; text 16 alone when there is none.
    std::u16string AboutVersionLine() const;

  private:
    const PageContext& context_;
};

}  // namespace quillora
