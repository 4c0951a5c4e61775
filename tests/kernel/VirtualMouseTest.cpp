// Host-side tests of the virtual mouse: the collections as the engine's own descriptor
// reader sees them, how replies become input reports, the command line and the record.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "EchoFirmware.h"
#include "device/ReportDescriptor.h"
#include "virtualmouse/Collections.h"
#include "virtualmouse/ReportRecord.h"
#include "virtualmouse/VirtualMouseOptions.h"
#include "virtualmouse/VirtualMouseServer.h"

namespace {

using namespace quillora::virtualmouse;
using Bytes = std::vector<std::uint8_t>;

// Walks CollectionsOf(kind) in order and returns the first layout whose channel matches. When none
// matches it records a non-fatal failure and still returns the kind's first layout, so the caller
// gets a reference and the test runs on. ADD_FAILURE is used because gtest's fatal macros only
// work in functions that return void.
const CollectionLayout& Find(DeviceKind kind, Channel channel) {
    for (const CollectionLayout& layout : CollectionsOf(kind)) {
        if (layout.channel == channel)
            return layout;
    }
    ADD_FAILURE() << "no such collection";
    return CollectionsOf(kind).front();
}

// For the cable, the configuration channel's report ID 0 asks the descriptor for the unnumbered
// output report, which must be 64 bytes. The layout's own input length must agree with that.
TEST(VirtualMouseCollections, ConfigurationIsVendorCollectionWith64ByteUnnumberedReports) {
    const auto& layout = Find(DeviceKind::Cable, Channel::Configuration);
    const auto top = quillora::TopLevelCollection(layout.descriptor);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->usagePage, 0xFF01);
    EXPECT_EQ(top->usage, 0x10);
    EXPECT_EQ(quillora::OutputReportLength(layout.descriptor, 0), 64u);
    EXPECT_EQ(layout.reportId, 0);
    EXPECT_EQ(layout.inputLength, 64u);
}

// The reader gives 63 for report ID 5 and nothing for ID 0, so the upgrade reports are numbered.
// The descriptor's length leaves out the ID byte, and 63 plus that byte is the 64 bytes in the
// test's name.
TEST(VirtualMouseCollections, UpgradeReportsAre64BytesCountingReportId5) {
    const auto& layout = Find(DeviceKind::Cable, Channel::Upgrade);
    const auto top = quillora::TopLevelCollection(layout.descriptor);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->usagePage, 0xFFEF);
    EXPECT_EQ(top->usage, 0x00);
    EXPECT_EQ(quillora::OutputReportLength(layout.descriptor, 0x05), 63u);
    EXPECT_FALSE(quillora::OutputReportLength(layout.descriptor, 0));
    EXPECT_EQ(layout.reportId, 0x05);
}

// The pointer collection defines no output report under ID 0, which is the check that tells it
// apart from the configuration collection.
TEST(VirtualMouseCollections, PointerIsPlainMouseWithoutOutputReport) {
    const auto& layout = Find(DeviceKind::Cable, Channel::Pointer);
    const auto top = quillora::TopLevelCollection(layout.descriptor);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->usagePage, 0x0001);
    EXPECT_EQ(top->usage, 0x0002);
    EXPECT_FALSE(quillora::OutputReportLength(layout.descriptor, 0));
}

// The receiver's three collections keep a fixed order, with Pointer first and Upgrade last. Its
// configuration collection sits on usage page 0x0001 rather than the cable's vendor page, but it
// keeps the 64-byte unnumbered output report.
TEST(VirtualMouseCollections, ReceiverHasPointerGenericDesktopConfigurationAndUpgrade) {
    const auto receiver = CollectionsOf(DeviceKind::Receiver);
    ASSERT_EQ(receiver.size(), 3u);
    EXPECT_EQ(receiver[0].channel, Channel::Pointer);
    EXPECT_EQ(receiver[2].channel, Channel::Upgrade);
    const auto& config = Find(DeviceKind::Receiver, Channel::Configuration);
    const auto top = quillora::TopLevelCollection(config.descriptor);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->usagePage, 0x0001);
    EXPECT_EQ(top->usage, 0x0000);
    EXPECT_EQ(quillora::OutputReportLength(config.descriptor, 0), 64u);
}

// The pointer collection comes first in the list, so anything that takes the first collection
// would land on the plain mouse.
TEST(VirtualMouseCollections, PlainMouseComesFirstSoDiscoveryMustSkipIt) {
    EXPECT_EQ(CollectionsOf(DeviceKind::Cable).front().channel, Channel::Pointer);
}

// FrameInputReport pads a reply with zeros up to layout.inputLength. Here the 4-byte reply becomes
// 64 bytes: bytes 0 to 3 are the reply and bytes 4 to 63 are 0.
TEST(VirtualMouseFraming, ShortReplyIsZeroFilledToTheInputLength) {
    const Bytes reply = {0xC0, 0x01, 0x74, 0x0E};
    const Bytes report = FrameInputReport(Find(DeviceKind::Cable, Channel::Configuration), reply);
    ASSERT_EQ(report.size(), 64u);
    EXPECT_EQ(Bytes(report.begin(), report.begin() + 4), reply);
    EXPECT_EQ(report[4], 0);
    EXPECT_EQ(report[63], 0);
}

// A reply longer than the input length is cut to it: 80 bytes of 0xAB come out as the first 64.
TEST(VirtualMouseFraming, LongReplyIsCut) {
    const Bytes reply(80, 0xAB);
    EXPECT_EQ(FrameInputReport(Find(DeviceKind::Cable, Channel::Configuration), reply),
              Bytes(64, 0xAB));
}

// For a layout with a report ID, the ID takes byte 0 and the reply moves up by one without the
// length growing. Reply bytes valued 1 to 63 land at positions 1 to 63, and the 64th is dropped.
TEST(VirtualMouseFraming, UpgradeReplyGetsReportIdInFront) {
    Bytes reply(64);
    for (std::size_t i = 0; i < reply.size(); ++i)
        reply[i] = static_cast<std::uint8_t>(i + 1);
    const Bytes report = FrameInputReport(Find(DeviceKind::Cable, Channel::Upgrade), reply);
    ASSERT_EQ(report.size(), 64u);
    EXPECT_EQ(report[0], 0x05);
    EXPECT_EQ(report[1], 1);
    EXPECT_EQ(report[63], 63);  // the reply's 64th byte does not fit
}

// Takes the vector by value so each test can pass a braced list of string literals.
ParsedOptions Parse(std::vector<std::string_view> args) {
    return ParseVirtualMouseOptions(args);
}

// Without --pid the product ID follows the kind: 0x0001 for cable and 0x0002 for receiver. A --pid
// given before the kind still wins, so this does not depend on argument order.
TEST(VirtualMouseOptionsTest, ProductIdFollowsTheKindUnlessGiven) {
    const auto cable = Parse({"cable"});
    ASSERT_TRUE(cable.options);
    EXPECT_EQ(cable.options->productId, 0x0001);
    const auto receiver = Parse({"receiver"});
    ASSERT_TRUE(receiver.options);
    EXPECT_EQ(receiver.options->kind, DeviceKind::Receiver);
    EXPECT_EQ(receiver.options->productId, 0x0002);
    const auto given = Parse({"--pid", "00a1", "receiver"});
    ASSERT_TRUE(given.options);
    EXPECT_EQ(given.options->productId, 0x00A1);
}

// Values are always read as hex, with or without 0x, so "105" for --release becomes 0x0105 and not
// decimal 105.
TEST(VirtualMouseOptionsTest, IdsAreHexWithOrWithoutPrefix) {
    const auto a = Parse({"cable", "--vid", "0x1209", "--release", "105"});
    ASSERT_TRUE(a.options);
    EXPECT_EQ(a.options->vendorId, 0x1209);
    EXPECT_EQ(a.options->release, 0x0105);
    const auto b = Parse({"cable", "--vid", "1209"});
    ASSERT_TRUE(b.options);
    EXPECT_EQ(b.options->vendorId, 0x1209);
}

// Each line must yield no options and a non-empty error. The lines are: no kind, two kinds, a flag
// without its value, five hex digits, a non-hex digit, an empty value, an unknown flag and an
// unknown kind.
TEST(VirtualMouseOptionsTest, BadCommandLinesAreRefusedWithAReason) {
    for (const auto& args : std::vector<std::vector<std::string_view>>{{},
                                                                       {"cable", "receiver"},
                                                                       {"cable", "--vid"},
                                                                       {"cable", "--vid", "12345"},
                                                                       {"cable", "--vid", "12g9"},
                                                                       {"cable", "--pid", ""},
                                                                       {"cable", "--bogus", "1"},
                                                                       {"mouse"}}) {
        const auto parsed = Parse(args);
        EXPECT_FALSE(parsed.options) << "accepted " << args.size() << " arguments";
        EXPECT_FALSE(parsed.error.empty());
    }
}

// Each path flag is kept as given, whatever the argument order. mouseOn is true unless --mouse-off
// appears.
TEST(VirtualMouseOptionsTest, PathsAreKept) {
    const auto p = Parse({"receiver", "--record", "/tmp/r", "--control", "/tmp/c", "--state",
                          "/tmp/s", "--uhid", "/dev/null", "--ready", "/tmp/f"});
    ASSERT_TRUE(p.options);
    EXPECT_EQ(p.options->recordPath, "/tmp/r");
    EXPECT_EQ(p.options->controlPath, "/tmp/c");
    EXPECT_EQ(p.options->statePath, "/tmp/s");
    EXPECT_EQ(p.options->uhidPath, "/dev/null");
    EXPECT_EQ(p.options->readyPath, "/tmp/f");
    EXPECT_TRUE(p.options->mouseOn);
    const auto off = Parse({"receiver", "--mouse-off"});
    ASSERT_TRUE(off.options);
    EXPECT_FALSE(off.options->mouseOn);
}

// Blanks and a carriage return around the word are dropped, but the rest must be a whole command
// word. Inner blanks, a longer word that merely starts with one, and empty input all give no
// command.
TEST(VirtualMouseControl, CommandsAreWholeWordsWithBlanksAndCarriageReturnIgnored) {
    EXPECT_EQ(ParseControlCommand("on"), ControlCommand::MouseOn);
    EXPECT_EQ(ParseControlCommand(" off\r"), ControlCommand::MouseOff);
    EXPECT_EQ(ParseControlCommand("dpi"), ControlCommand::DpiButton);
    EXPECT_EQ(ParseControlCommand("quit"), ControlCommand::Quit);
    EXPECT_FALSE(ParseControlCommand("o n"));
    EXPECT_FALSE(ParseControlCommand("online"));
    EXPECT_FALSE(ParseControlCommand(""));
}

// The line format is direction, channel, decimal byte count, then each byte as two upper-case hex
// digits, all separated by single spaces. With no bytes the line ends at the count "0".
TEST(VirtualMouseRecord, ReportLineHasDirectionChannelLengthAndUpperCaseHex) {
    const Bytes bytes = {0x00, 0xAB, 0x10};
    EXPECT_EQ(FormatReportLine("out", "config", bytes), "out config 3 00 AB 10");
    EXPECT_EQ(FormatReportLine("in", "upgrade", Bytes{}), "in upgrade 0");
}

// Byte 0 of the report is its ID and is not echoed, so reply[i] is report[i + 1]. The exception is
// reply[1], which holds status 0 in place of report[2]. With report bytes 0x80 + i, that gives
// reply[0] = 0x81, reply[2] = 0x83 and reply[63] = 0x80 + 64.
TEST(EchoFirmwareTest, ReplyCarriesCommandStatusAndTheBytesAfterTheStatusPosition) {
    quillora::kerneltest::EchoFirmware echo;
    Bytes report(65);
    for (std::size_t i = 0; i < report.size(); ++i)
        report[i] = static_cast<std::uint8_t>(0x80 + i);
    report[0] = 0;
    const auto reply = echo.Handle(report);
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->size(), 64u);
    EXPECT_EQ((*reply)[0], 0x81);  // the command byte
    EXPECT_EQ((*reply)[1], 0x00);  // status ok
    EXPECT_EQ((*reply)[2], 0x83);
    EXPECT_EQ((*reply)[63], 0x80 + 64);
}

// A 33-byte report fills reply[0] to reply[31], so reply[31] is report[32] = 0x11 and reply[32]
// onward stays 0. A report holding only the ID byte gets no reply.
TEST(EchoFirmwareTest, ShortReportLeavesTheRestZero) {
    quillora::kerneltest::EchoFirmware echo;
    Bytes report(33, 0x11);
    report[0] = 0;
    const auto reply = echo.Handle(report);
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)[31], 0x11);
    EXPECT_EQ((*reply)[32], 0x00);
    EXPECT_FALSE(echo.Handle(Bytes{0}));
}

}  // namespace
