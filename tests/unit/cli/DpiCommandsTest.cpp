// The DPI, performance and lighting commands of quillora-cli, run as a user runs them on
// the simulated mouse: exit codes, the JSON object read back, and the change visible in
// a later `settings` run (the mouse is read afresh at every start, so what `settings`
// shows is what the mouse took).

#include <map>
#include <optional>
#include <string>

#include "support/CliRunner.h"
#include "support/JsonValue.h"

namespace quillora::testing {
namespace {

// A JSON object as "key" -> value text, nested objects as "outer.inner" and arrays as
// their element count: enough to compare the command line's objects with stored text.
void Flatten(const JsonValue& value, const std::string& key,
             std::map<std::string, std::string>& out) {
    switch (value.kind) {
        case JsonValue::Kind::Object:
            for (const auto& [name, member] : value.members)
                Flatten(member, key.empty() ? name : key + "." + name, out);
            return;
        case JsonValue::Kind::Array:
            out[key] = std::to_string(value.items.size());
            for (size_t i = 0; i < value.items.size(); ++i)
                Flatten(value.items[i], key + "[" + std::to_string(i) + "]", out);
            return;
        case JsonValue::Kind::String:
            out[key] = value.text;
            return;
        case JsonValue::Kind::Number:
            out[key] = std::to_string(static_cast<long long>(value.number));
            return;
        case JsonValue::Kind::Bool:
            out[key] = value.boolean ? "true" : "false";
            return;
        case JsonValue::Kind::Null:
            out[key] = "null";
            return;
    }
}

std::optional<std::map<std::string, std::string>> ParseFlat(const std::string& text) {
    const std::optional<JsonValue> value = ParseJson(text);
    if (!value || value->kind != JsonValue::Kind::Object)
        return std::nullopt;
    std::map<std::string, std::string> flat;
    Flatten(*value, "", flat);
    return flat;
}

class DpiCommandsTest : public CliTest {
  protected:
    // Runs a command with --json and reads its object back.
    std::map<std::string, std::string> Json(const std::string& arguments, int expectedExit) {
        const CliRun run = Cli("--json " + arguments);
        EXPECT_EQ(run.exitCode, expectedExit) << arguments << "\n" << run.err;
        const auto parsed = ParseFlat(run.out);
        EXPECT_TRUE(parsed.has_value()) << arguments << ": " << run.out;
        return parsed.value_or(std::map<std::string, std::string>{});
    }
    // The current profile's settings as a fresh run reads them.
    std::map<std::string, std::string> Settings(const std::string& simulate = "cable") {
        auto values = Json("--simulate " + simulate + " settings", 0);
        std::map<std::string, std::string> settings;
        for (const auto& [key, value] : values) {
            if (key.rfind("settings.", 0) == 0)
                settings[key.substr(9)] = value;
        }
        return settings;
    }
};

TEST_F(DpiCommandsTest, DpiLevelIsRoundedAndMadeActive) {
    auto json = Json("--simulate cable dpi level 2 12345", 0);
    EXPECT_EQ(json["ok"], "true");
    EXPECT_EQ(json["value"], "12300");
    auto settings = Settings();
    EXPECT_EQ(settings["dpi_group2_value"], "12300");
    EXPECT_EQ(settings["dpi_index"], "2");

    // Sensor 37 keeps whole thousands above 5000.
    json = Json("--simulate cable:sensor=37 dpi level 0 7400", 0);
    EXPECT_EQ(json["value"], "7000");
    EXPECT_EQ(Settings("cable:sensor=37")["dpi_group0_value"], "7000");
}

TEST_F(DpiCommandsTest, DpiCountSelectAndColour) {
    ASSERT_EQ(Json("--simulate cable dpi select 3", 0)["dpi_index"], "3");
    auto json = Json("--simulate cable dpi count 2", 0);
    EXPECT_EQ(json["dpi_index"], "1");
    auto settings = Settings();
    EXPECT_EQ(settings["dpi_count"], "2");
    EXPECT_EQ(settings["dpi_index"], "1");

    // Level 3 is no longer shown.
    json = Json("--simulate cable dpi select 3", 1);
    EXPECT_EQ(json["ok"], "false");
    EXPECT_NE(json["error"].find("not shown"), std::string::npos) << json["error"];

    // #RRGGBB is red, green, blue; the store keeps red + 256 green + 65536 blue.
    json = Json("--simulate cable dpi color 1 '#102030'", 0);
    EXPECT_EQ(json["color"], std::to_string(0x10 + 256 * 0x20 + 65536 * 0x30));
    EXPECT_EQ(Settings()["dpi_group1_rgb"], std::to_string(0x10 + 256 * 0x20 + 65536 * 0x30));
    // Black is the palette's cancel.
    EXPECT_EQ(Json("--simulate cable dpi color 1 '#000000'", 1)["ok"], "false");
    EXPECT_EQ(Settings()["dpi_group1_rgb"], std::to_string(0x10 + 256 * 0x20 + 65536 * 0x30));
}

TEST_F(DpiCommandsTest, DpiResetRestoresTheModelsLevels) {
    Json("--simulate cable dpi level 0 5000", 0);
    Json("--simulate cable dpi reset", 0);
    auto settings = Settings();
    EXPECT_EQ(settings["dpi_group0_value"], "400");
    EXPECT_EQ(settings["dpi_count"], "6");
}

TEST_F(DpiCommandsTest, ReportRateByCapability) {
    EXPECT_EQ(Json("--simulate cable rate 500", 0)["report_rate"], "2");
    EXPECT_EQ(Settings()["report_rate"], "2");
    EXPECT_EQ(Json("--simulate cable rate 8000", 0)["report_rate"], "64");
    EXPECT_EQ(Settings()["report_rate_wireless"], "64");

    // Without the 8000 Hz capability 2000 Hz is not offered; 300 Hz never is.
    Json("--simulate cable:rate_cap=4 rate 2000", 1);
    Json("--simulate cable rate 300", 1);
    EXPECT_EQ(Settings()["report_rate"], "64");
}

TEST_F(DpiCommandsTest, SensorAndPowerOptionsReachTheMouse) {
    struct Case {
        const char* command;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"liftoff 2", "liftoff_height", "2"},      {"sensor-options 0 1 0", "sensor_flag", "8"},
        {"sleep 120", "sleep_light", "120"},       {"wakeup 0", "move_wakeup", "0"},
        {"closelight 1", "move_closelight", "1"},  {"response 25", "button_respondtime", "20"},
        {"response 3", "button_respondtime", "3"},
        // The third option lives only in the profile and survives the next run's read.
        {"sensor-options 1 0 1", "sensor_flag", "20"},
    };
    for (const Case& c : cases) {
        auto json = Json(std::string("--simulate cable ") + c.command, 0);
        EXPECT_EQ(json["ok"], "true") << c.command;
        EXPECT_EQ(Settings()[c.key], c.value) << c.command;
    }
    // A light-off time the list does not have.
    Json("--simulate cable sleep 7", 1);
    EXPECT_EQ(Settings()["sleep_light"], "120");
}

TEST_F(DpiCommandsTest, LightModeBrightnessAndColour) {
    auto json = Json("--simulate cable light mode 2", 0);
    EXPECT_EQ(json["mode"], "2");

    // The next run reads mode 2 back from the mouse and works on it.
    json = Json("--simulate cable light brightness 1", 0);
    EXPECT_EQ(json["mode"], "2");
    EXPECT_EQ(json["brightness"], "1");
    EXPECT_EQ(Json("--simulate cable light speed 3", 0)["brightness"], "1");

    // Mode 2 has seven colour slots; slot 3 takes the colour.
    json = Json("--simulate cable light color '#00FF80' --slot 3", 0);
    EXPECT_EQ(json["color"], std::to_string(256 * 0xFF + 65536 * 0x80));

    // What the mode or the controls do not offer.
    Json("--simulate cable light mode 9", 1);
    Json("--simulate cable light brightness 5", 1);
    Json("--simulate cable light color '#000000'", 1);
    Json("--simulate cable light mode 1", 0);
    Json("--simulate cable light color '#FF0000'", 1);  // mode 1 has no colour section
    Json("--simulate cable light mode 3", 0);
    Json("--simulate cable light color '#FF0000' --slot 2", 1);  // one colour, no slots
    EXPECT_EQ(Json("--simulate cable light color '#0000FF'", 0)["color"],
              std::to_string(65536 * 0xFF));
    EXPECT_EQ(Json("--simulate cable light reset", 0)["ok"], "true");
}

TEST_F(DpiCommandsTest, BadUsageExitsTwo) {
    for (const char* arguments :
         {"dpi", "dpi level 1", "dpi level x 800", "dpi color 1 red", "dpi color 1 #12345", "rate",
          "rate fast", "liftoff 3", "sensor-options 1 0", "sensor-options 1 0 2", "sleep",
          "wakeup yes", "closelight 2", "response 1x", "light", "light mode",
          "light color '#FF0000' --slot 8", "light color '#FF0000' --slot", "light reset now"}) {
        EXPECT_EQ(Cli(std::string("--simulate cable ") + arguments).exitCode, 2) << arguments;
    }
}

TEST_F(DpiCommandsTest, RefusedExchangeExitsThree) {
    for (const char* command : {"rate 1000", "dpi level 0 800", "light mode 1", "response 5"}) {
        auto json = Json(std::string("--simulate cable:nak=1 ") + command, 3);
        EXPECT_EQ(json["ok"], "false") << command;
        EXPECT_EQ(json["exit"], "3") << command;
    }
}

}  // namespace
}  // namespace quillora::testing
