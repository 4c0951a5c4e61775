// The DPI value rules of the DPI page, one row per sensor of each table, and the
// palette window's colour logic.

#include <gtest/gtest.h>

#include "pages/DpiRules.h"
#include "pages/PaletteModel.h"

namespace quillora {
namespace {

struct DpiCase {
    int sensor;
    int input;
    int expected;
};

TEST(DpiRules, TypedValueIsRoundedDownToTheStepThenBounded) {
    const DpiCase cases[] = {
        // The worked examples.
        {25, 12345, 12300},
        {99, 40, 50},
        {150, 99999, 32000},
        {37, 12345, 10000},
        {37, 7400, 7000},
        // Sensor 17: steps of 50 up to 10000, of 100 above.
        {17, 9975, 9950},
        {17, 10000, 10000},
        {17, 10075, 10000},
        {17, 11190, 11100},
        {17, 60, 100},
        {17, 13000, 12000},
        {5, 1275, 1250},
        {5, 20, 50},
        {5, 12049, 12000},
        {25, 150, 100},
        {25, 31000, 30000},
        {37, 4999, 4900},
        {37, 5000, 5000},
        {37, 5999, 5000},
        {37, 50, 100},
        {38, 150, 200},
        {38, 9999, 9900},
        {4, 4550, 4500},
        {4, 8100, 8000},
        {149, 1275, 1250},
        {149, 75, 100},
        {149, 26075, 26000},
        {150, 32049, 32000},
        {16, 4850, 4800},
        {18, 1299, 1200},
        {18, 99, 100},
        {53, 15999, 15900},
        {53, 16100, 16000},
        {0, 1275, 1250},
        {0, 26100, 26000},
        // What cannot be typed as a DPI still ends inside the range.
        {25, -500, 100},
        {0, 0, 50},
    };
    for (const DpiCase& c : cases) {
        EXPECT_EQ(RoundTypedDpi(c.sensor, c.input), c.expected)
            << "sensor " << c.sensor << ", typed " << c.input;
    }
}

TEST(DpiRules, SliderPositionGivesTheSensorsValue) {
    const DpiCase cases[] = {
        {17, 100, 5000},  {17, 199, 9950},   {17, 200, 10000},  // both rules give 10000 at 200
        {17, 210, 11000}, {17, 230, 12000},                     // past the slider's maximum
        {5, 128, 6400},   {5, 129, 6500},    {5, 184, 12000},   // split at 128
        {25, 159, 15900}, {25, 160, 16000},  {25, 174, 30000},  {25, 180, 30000},  // split at 16000
        {37, 50, 5000},   {37, 51, 5500},    {37, 60, 10000},  // split above 5000
        {38, 0, 200},  // (0 + 1) * 100 is below the sensor's minimum
        {38, 10, 1100},   {38, 49, 5000},    {38, 50, 5500},    {38, 59, 10000},  // split at 5000
        {4, 45, 4500},    {4, 90, 8000},                         // plain steps of 100 ...
        {149, 100, 5000}, {149, 600, 26000}, {150, 640, 32000},  // ... and of 50
        {16, 30, 3000},   {18, 60, 4800},    {53, 150, 15000},  {53, 170, 16000},  // steps of 100
        {0, 1, 50},       {0, 100, 5000},    {0, 600, 26000},  // any other sensor
        {25, 0, 100},     {0, -3, 50},                         // the first position and below
    };
    for (const DpiCase& c : cases) {
        EXPECT_EQ(DpiOfSliderPosition(c.sensor, c.input), c.expected)
            << "sensor " << c.sensor << ", position " << c.input;
    }
}

TEST(PaletteModel, StartsAtTheGivenColourAndKeepsEditsInStep) {
    PaletteModel palette(MakeColour(10, 20, 30), PaletteWindowFixedColours());
    EXPECT_EQ(palette.State().red, 10);
    EXPECT_EQ(palette.State().green, 20);
    EXPECT_EQ(palette.State().blue, 30);

    ASSERT_TRUE(palette.FixedColourClicked(1));
    EXPECT_EQ(palette.State().colour, MakeColour(0, 0, 255));
    EXPECT_EQ(palette.State().blue, 255);
    EXPECT_EQ(palette.State().checkedFixed, 1);
    EXPECT_FALSE(palette.FixedColourClicked(8));
    EXPECT_EQ(palette.State().checkedFixed, 1);

    palette.PaletteChanged(MakeColour(1, 2, 3));
    EXPECT_FALSE(palette.State().checkedFixed.has_value());
    EXPECT_EQ(palette.State().green, 2);

    const ChannelEdit red = palette.ChannelCommitted(ColourChannel::Red, 300);
    EXPECT_EQ(red.value, 255);
    EXPECT_TRUE(red.writeBack);
    const ChannelEdit green = palette.ChannelCommitted(ColourChannel::Green, -4);
    EXPECT_EQ(green.value, 0);
    EXPECT_TRUE(green.writeBack);
    EXPECT_FALSE(palette.ChannelCommitted(ColourChannel::Blue, 128).writeBack);
    EXPECT_EQ(palette.Ok(), MakeColour(255, 0, 128));
    EXPECT_EQ(PaletteModel::Close(), 0u);
}

}  // namespace
}  // namespace quillora
