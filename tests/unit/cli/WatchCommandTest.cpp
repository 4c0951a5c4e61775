// quillora-cli watch as a process of its own: it follows the simulated devices that its
// standard input plugs, pulls and presses, and ends cleanly on a signal or its time.

#include <gtest/gtest.h>

#include "support/CliProcess.h"
#include "support/CliRunner.h"
#include "support/JsonValue.h"

namespace quillora::testing {
namespace {

class WatchCommand : public CliTest {
  protected:
    std::vector<std::string> Arguments(std::vector<std::string> rest) const {
        std::vector<std::string> args = {"--app-dir",    std::string(QUILLORA_SOURCE_DIR) + "/data",
                                         "--data-dir",   dir.Path() + "data",
                                         "--config-dir", dir.Path() + "config"};
        args.insert(args.end(), rest.begin(), rest.end());
        return args;
    }
    std::string ErrFile() const { return dir.Path() + "watch-stderr.txt"; }
};

TEST_F(WatchCommand, SeesArrivalRemovalAndTheDpiButton) {
    CliProcess watch(Arguments({"--simulate", "cable", "watch"}), ErrFile());
    ASSERT_TRUE(watch.Started());
    ASSERT_TRUE(watch.WaitForLine("connection 101 online (cable)"));

    watch.Write("dpi");
    EXPECT_TRUE(watch.WaitForLine("dpi level 2"));

    watch.Write("pull cable");
    EXPECT_TRUE(watch.WaitForLine("removal 1209:0001"));
    EXPECT_TRUE(watch.WaitForLine("connection 101 offline (cable)"));

    watch.Write("plug cable");
    EXPECT_TRUE(watch.WaitForLine("arrival 1209:0001"));
    EXPECT_TRUE(watch.WaitForLine("connection 101 online (cable)"));

    EXPECT_EQ(watch.Stop(SIGTERM), 0);
}

TEST_F(WatchCommand, JsonEventsForTheWirelessMouse) {
    CliProcess watch(Arguments({"--simulate", "receiver", "--json", "watch"}), ErrFile());
    ASSERT_TRUE(watch.Started());
    ASSERT_TRUE(watch.WaitForLine(
        R"({"event":"connection","device_type":101,"online":true,"link":"receiver"})"));

    watch.Write("mouse off");
    EXPECT_TRUE(watch.WaitForLine(R"("online":false,"link":"receiver")"));
    watch.Write("mouse on");
    EXPECT_TRUE(watch.WaitForLine(R"("online":true,"link":"receiver")"));
    watch.Write("battery 42");
    EXPECT_TRUE(watch.WaitForLine(R"({"event":"battery","first":42)"));

    EXPECT_EQ(watch.Stop(SIGINT), 0);
    // Every line is one event object; the battery event carries the level set.
    bool sawBattery = false;
    for (const std::string& line : watch.Lines()) {
        const std::optional<JsonValue> event = ParseJson(line);
        ASSERT_TRUE(event) << line;
        EXPECT_EQ((*event)["event"].kind, JsonValue::Kind::String) << line;
        if ((*event)["event"].text == "battery" && (*event)["first"].Int() == 42)
            sawBattery = true;
    }
    EXPECT_TRUE(sawBattery);
}

TEST_F(WatchCommand, EndsAfterItsTimeAndRefusesBadControlLines) {
    CliProcess watch(Arguments({"--simulate", "cable", "watch", "1"}), ErrFile());
    ASSERT_TRUE(watch.Started());
    watch.Write("pull receiver");
    watch.Write("frobnicate");
    watch.CloseInput();
    EXPECT_EQ(watch.Wait(), 0);
    const std::string err = TempDir::ReadFile(ErrFile());
    EXPECT_NE(err.find("the receiver is not plugged in"), std::string::npos) << err;
    EXPECT_NE(err.find("unknown control \"frobnicate\""), std::string::npos) << err;
}

TEST_F(WatchCommand, BadSecondsAreBadUsage) {
    for (const char* seconds : {"0", "-3", "soon", "1 2"}) {
        EXPECT_EQ(Cli(std::string("--simulate cable watch ") + seconds).exitCode, 2) << seconds;
    }
}

}  // namespace
}  // namespace quillora::testing
