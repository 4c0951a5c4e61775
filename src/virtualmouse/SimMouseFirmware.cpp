// The firmware the installed quillora-virtual-mouse serves when the simulated mouse
// model is part of the build: the same SimMouse that --simulate and the integration
// tests use, with the receiver's behaviour while its mouse is off, and the same
// upgrade target that checks and reassembles a firmware image.

#include <cstdio>

#include "app/Trace.h"
#include "device/ReportFrame.h"
#include "protocol/CommandCatalogue.h"
#include "sim/SimMouse.h"
#include "sim/SimUpgradeTarget.h"
#include "virtualmouse/VirtualMouseMain.h"

namespace quillora::virtualmouse {
namespace {

class SimMouseFirmware final : public VirtualFirmware {
  public:
    explicit SimMouseFirmware(const FirmwareOptions& options)
        : receiver_(options.kind == DeviceKind::Receiver),
          mouseOn_(options.mouseOn),
          upgradeImagePath_(options.upgradeImagePath) {
        if (!options.statePath.empty())
            mouse_.PersistIn(options.statePath);
        if (options.modelCode.size() == 4) {
            sim::MouseSettings settings = mouse_.Settings();
            for (size_t i = 0; i < 4; ++i)
                settings.model_code[i] = static_cast<std::uint8_t>(options.modelCode[i]);
            mouse_.SetSettings(settings);
        }
    }

    std::optional<std::vector<std::uint8_t>> Handle(
        std::span<const std::uint8_t> outputReport) override {
        if (outputReport.empty())
            return std::nullopt;
        if (outputReport[request::kReportId] == kUpgradeReportId)
            return TakeUpgradeReport(outputReport);
        // Only the configuration collection (report ID 0) carries commands.
        if (outputReport[request::kReportId] != 0)
            return std::nullopt;
        if (receiver_ && !mouseOn_) {
            // The receiver still answers who it is, with the connection flag clear.
            if (outputReport.size() > request::kCommand &&
                outputReport[request::kCommand] == cmd::kGetDeviceInfo)
                return mouse_.DeviceInfoReply(false);
            return std::nullopt;
        }
        return mouse_.Handle(outputReport);
    }

    std::vector<std::uint8_t> ConnectionReport(bool connected) override {
        mouseOn_ = connected;
        return mouse_.ConnectionReport(connected);
    }

    std::vector<std::uint8_t> PressDpiButton() override { return mouse_.PressDpiButton(); }

  private:
    static constexpr std::uint8_t kUpgradeReportId = 0x05;

    // The upgrade target answers only a report taken after a refused write; the
    // transport puts the collection's report ID in front of the answer again.
    std::optional<std::vector<std::uint8_t>> TakeUpgradeReport(
        std::span<const std::uint8_t> report) {
        const bool wasEnded = upgrade_.Record().ended;
        upgrade_.Take(report);
        const sim::UpgradeRecord record = upgrade_.Record();
        if (record.ended && !wasEnded)
            WriteUpgradeImage(record);
        std::optional<std::vector<std::uint8_t>> answer = upgrade_.TakeAnswer();
        if (answer && !answer->empty())
            answer->erase(answer->begin());
        return answer;
    }

    void WriteUpgradeImage(const sim::UpgradeRecord& record) const {
        Trace(TraceLevel::Info, "upgrade: image of %zu bytes, %d bad checks, %d bad numbers",
              record.image.size(), record.bad_checks, record.bad_numbers);
        if (upgradeImagePath_.empty())
            return;
        std::FILE* file = std::fopen(upgradeImagePath_.c_str(), "wb");
        if (file == nullptr)
            return;
        const bool ok =
            std::fwrite(record.image.data(), 1, record.image.size(), file) == record.image.size();
        if (std::fclose(file) != 0 || !ok)
            Trace(TraceLevel::Warning, "upgrade: cannot write %s", upgradeImagePath_.c_str());
    }

    sim::SimMouse mouse_;
    sim::SimUpgradeTarget upgrade_;
    bool receiver_;
    bool mouseOn_;
    std::string upgradeImagePath_;
};

}  // namespace

std::unique_ptr<VirtualFirmware> MakeDefaultFirmware(const FirmwareOptions& options) {
    return std::make_unique<SimMouseFirmware>(options);
}

}  // namespace quillora::virtualmouse
