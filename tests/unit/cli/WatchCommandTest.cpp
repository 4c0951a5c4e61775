// quillora-cli watch as a process of its own: it follows the simulated devices that its
// standard input plugs, pulls and presses, and ends cleanly on a signal or its time.

#include <gtest/gtest.h>

#include <filesystem>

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

// The page lines store a change and send it to the running mouse, and answer how that
// went; a fault line makes the mouse's next replies go wrong (the simulated mouse still
// takes a change whose reply it refuses or drops). Afterwards the store is read with the
// mouse switched off (no full read), and the mouse's own value by a run that reads it in.
TEST_F(WatchCommand, PageLinesReachTheStoreAndTheMouse) {
    struct Case {
        const char* fault;   // control line sent before the page line, or ""
        const char* answer;  // the page line's answer
    };
    const Case cases[] = {
        {"", "page dpi level 1 2400: done"},
        {"fault garbage 2", "page dpi level 1 2400: done"},
        {"fault late 30", "page dpi level 1 2400: done"},
        {"fault refuse 1", "page dpi level 1 2400: failed: the mouse did not accept"},
        {"fault drop 1", "page dpi level 1 2400: failed: the mouse did not accept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        std::filesystem::remove_all(dir.Path() + "data");
        ASSERT_EQ(Cli("--simulate cable dpi level 1 1000").exitCode, 0);

        CliProcess watch(Arguments({"--simulate", "cable", "watch"}), ErrFile());
        ASSERT_TRUE(watch.Started());
        ASSERT_TRUE(watch.WaitForLine("connection 101 online (cable)"));
        if (*c.fault)
            watch.Write(c.fault);
        watch.Write("page dpi level 1 2400");
        EXPECT_TRUE(watch.WaitForLine(c.answer));
        EXPECT_EQ(watch.Stop(SIGTERM), 0);

        const CliRun stored = Cli("--simulate receiver:mouse=off get dpi_group1_value");
        EXPECT_EQ(stored.out, "2400\n") << stored.err;
        const CliRun mouse = Cli("--simulate cable get dpi_group1_value");
        EXPECT_EQ(mouse.out, "2400\n") << mouse.err;
    }
}

TEST_F(WatchCommand, PageLinesAnswerEvenWhenNothingIsSent) {
    CliProcess watch(Arguments({"--simulate", "receiver", "--json", "watch"}), ErrFile());
    ASSERT_TRUE(watch.Started());
    ASSERT_TRUE(watch.WaitForLine(R"("online":true,"link":"receiver")"));
    watch.Write("page dpi level 9 2400");
    EXPECT_TRUE(watch.WaitForLine(R"("result":"refused","error":"level not shown (levels 0 to)"));
    watch.Write("page dpi frobnicate");
    EXPECT_TRUE(watch.WaitForLine(R"("result":"refused","error":"usage: page dpi level)"));
    watch.Write("mouse off");
    ASSERT_TRUE(watch.WaitForLine(R"("online":false,"link":"receiver")"));
    watch.Write("page dpi level 0 1200");
    EXPECT_TRUE(watch.WaitForLine(
        R"({"event":"page","control":"page dpi level 0 1200","ok":false,"result":"stored")"));
    watch.Write("fault late x");
    // Lines are taken in order: once this one is answered, the fault line has been read.
    watch.Write("page dpi select 0");
    EXPECT_TRUE(watch.WaitForLine(R"("control":"page dpi select 0")"));
    EXPECT_EQ(watch.Stop(SIGTERM), 0);
    EXPECT_NE(TempDir::ReadFile(ErrFile()).find("a fault count is 0 or more"), std::string::npos);
}

TEST_F(WatchCommand, BadSecondsAreBadUsage) {
    for (const char* seconds : {"0", "-3", "soon", "1 2"}) {
        EXPECT_EQ(Cli(std::string("--simulate cable watch ") + seconds).exitCode, 2) << seconds;
    }
}

}  // namespace
}  // namespace quillora::testing
