// Runs the built quillora-cli as a user would, on the simulated mouse.

#include <gtest/gtest.h>

#include <string>

#include "support/CliRunner.h"

namespace {

using quillora::testing::CliRun;
using quillora::testing::TempDir;

// Unlike Cli, the calls here put Folders() in front of the arguments and send stderr to a file in
// the temporary folder.
class CliProgram : public quillora::testing::CliTest {
  protected:
    CliRun RunCli(const std::string& arguments) const {
        return quillora::testing::RunCliCommand(arguments, dir.Path() + "stderr.txt");
    }
};

TEST_F(CliProgram, ProbeListsConfigurationInterfacesAndSkipsDecoys) {
    const CliRun run = RunCli(Folders() + " --simulate cable+receiver --json probe");
    EXPECT_EQ(run.exitCode, 0);
    // The cable's vendor collection and the receiver's collection, nothing else: the
    // plain mouse collections and the upgrade interface are not configuration ones.
    EXPECT_NE(run.out.find("\"pid\":\"0001\",\"path\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"pid\":\"0002\",\"path\""), std::string::npos) << run.out;
    // The plain mouse collections and the upgrade interface must not show up in the listing.
    EXPECT_EQ(run.out.find("\"usage\":\"0002\""), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("\"usage_page\":\"FFEF\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"model_code\":\"QH01\""), std::string::npos) << run.out;
    // rfind with position 0 matches only at the start, so this checks that the output begins with
    // the ok member.
    EXPECT_EQ(run.out.rfind("{\"ok\":true,", 0), 0u) << run.out;
}

TEST_F(CliProgram, ProbeReportsWhatTheSetupSays) {
    const CliRun run =
        RunCli(Folders() + " --simulate receiver:mouse=off,sensor=53,battery=42 --json probe");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("\"sensor\":53"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"battery\":42"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"online\":false"), std::string::npos) << run.out;
}

TEST_F(CliProgram, WireLogShowsTheQueryAsSent) {
    const std::string log = dir.Path() + "wire.log";
    const CliRun run = RunCli(Folders() + " --simulate cable --wire-log " + log + " probe");
    EXPECT_EQ(run.exitCode, 0);
    const std::string text = TempDir::ReadFile(log);
    // Report id 0, command 0x10, 33 bytes in all.
    ASSERT_GE(text.size(), 3u + 33 * 3 - 1);
    EXPECT_EQ(text.substr(0, 9), "W 0 00 10");
    EXPECT_EQ(text.find('\n'), 4u + 33 * 3 - 1) << text.substr(0, 120);
    // The mouse's answer follows as a line marked R.
    EXPECT_NE(text.find("\nR 0 10 00"), std::string::npos);
}

TEST_F(CliProgram, BadUsageExitsTwo) {
    // An empty command, an unknown command, an unknown option and an unknown simulation name all
    // exit 2.
    for (const char* arguments : {"", "bogus", "--frobnicate probe", "--simulate nothing probe"}) {
        EXPECT_EQ(RunCli(Folders() + " " + arguments).exitCode, 2) << arguments;
    }
    // Help is asked for without Folders(), and both top-level and per-command help print the
    // program's usage line.
    EXPECT_EQ(RunCli("--help").exitCode, 0);
    EXPECT_NE(RunCli("probe --help").out.find("usage: quillora-cli"), std::string::npos);
}

}  // namespace
