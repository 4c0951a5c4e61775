/*
 * Keeps a PaletteState consistent. Every change goes through Take, which stores the colour, splits
 * it into its three channels and clears the checked fixed button. FixedColourClicked sets the
 * checked button again after calling Take.
 */
#include "pages/PaletteModel.h"

#include <algorithm>
#include <utility>

namespace quillora {

std::vector<std::uint32_t> PaletteWindowFixedColours() {
    return {MakeColour(255, 0, 0),   MakeColour(0, 0, 255),    MakeColour(0, 255, 0),
            MakeColour(255, 255, 0), MakeColour(255, 0, 255),  MakeColour(0, 255, 255),
            MakeColour(255, 0, 255), MakeColour(255, 255, 255)};
}

PaletteModel::PaletteModel(std::uint32_t start, std::vector<std::uint32_t> fixedColours)
    : fixed_(std::move(fixedColours)) {
    // Masking drops the top byte; for example, 0xFF0000FF becomes 0x0000FF, pure red.
    Take(start & 0xFFFFFF);
}

bool PaletteModel::FixedColourClicked(int index) {
    if (index < 0 || index >= static_cast<int>(fixed_.size()))
        return false;
    Take(fixed_[index]);
    // This comes after Take, because Take clears the checked button.
    state_.checkedFixed = index;
    return true;
}

void PaletteModel::PaletteChanged(std::uint32_t colour) {
    Take(colour & 0xFFFFFF);
}

ChannelEdit PaletteModel::ChannelCommitted(ColourChannel channel, int typed) {
    const int value = std::clamp(typed, 0, 255);
    int red = state_.red;
    int green = state_.green;
    int blue = state_.blue;
    switch (channel) {
        case ColourChannel::Red:
            red = value;
            break;
        case ColourChannel::Green:
            green = value;
            break;
        case ColourChannel::Blue:
            blue = value;
            break;
    }
    Take(MakeColour(red, green, blue));
    // For example, a typed 300 gives the value 255 with writeBack true, and a typed 120 gives 120
    // with writeBack false.
    return {value, value != typed};
}

void PaletteModel::SetColour(std::uint32_t colour) {
    Take(colour & 0xFFFFFF);
}

void PaletteModel::Take(std::uint32_t colour) {
    state_.colour = colour;
    state_.red = RedOf(colour);
    state_.green = GreenOf(colour);
    state_.blue = BlueOf(colour);
    state_.checkedFixed.reset();
}

}  // namespace quillora
