#pragma once

// The colour choice shared by the palette window of the DPI levels and the colour
// section of the lighting page: a palette control, a row of fixed colour buttons and
// three channel edits that keep each other and the preview in step. Colours are
// 0x00BBGGRR integers (red + 256 green + 65536 blue), as the store and the mouse keep
// them.

#include <cstdint>
#include <optional>
#include <vector>

namespace quillora {

enum class ColourChannel { Red, Green, Blue };

constexpr std::uint32_t MakeColour(int red, int green, int blue) {
    return static_cast<std::uint32_t>(red) + 256u * static_cast<std::uint32_t>(green) +
           65536u * static_cast<std::uint32_t>(blue);
}
constexpr int RedOf(std::uint32_t colour) {
    return static_cast<int>(colour & 0xFF);
}
constexpr int GreenOf(std::uint32_t colour) {
    return static_cast<int>((colour >> 8) & 0xFF);
}
constexpr int BlueOf(std::uint32_t colour) {
    return static_cast<int>((colour >> 16) & 0xFF);
}

// The fixed colour buttons of the palette window, in button order.
std::vector<std::uint32_t> PaletteWindowFixedColours();

// What the window draws after an event: the colour, the three edits and which fixed
// button is checked (none after the palette or an edit changed the colour).
struct PaletteState {
    std::uint32_t colour = 0;
    int red = 0;
    int green = 0;
    int blue = 0;
    std::optional<int> checkedFixed;
};

// The channel edit's answer to a committed value: the bounded value and whether the
// edit has to show it instead of what was typed.
struct ChannelEdit {
    int value = 0;
    bool writeBack = false;
};

class PaletteModel {
  public:
    PaletteModel(std::uint32_t start, std::vector<std::uint32_t> fixedColours);

    const PaletteState& State() const { return state_; }
    const std::vector<std::uint32_t>& FixedColours() const { return fixed_; }

    // A fixed colour button clicked; false (nothing changes) for a button that is not there.
    bool FixedColourClicked(int index);
    // The palette control moved to `colour`: every fixed button is unchecked.
    void PaletteChanged(std::uint32_t colour);
    // A channel edit committed with `typed`: bounded to 0-255, the colour follows.
    ChannelEdit ChannelCommitted(ColourChannel channel, int typed);
    // The colour the program placed (a slot chosen, a mode shown): edits follow, no
    // fixed button is checked.
    void SetColour(std::uint32_t colour);

    // The window's OK button: the colour chosen. Its close button gives 0 (cancel).
    std::uint32_t Ok() const { return state_.colour; }
    static constexpr std::uint32_t Close() { return 0; }

  private:
    void Take(std::uint32_t colour);

    std::vector<std::uint32_t> fixed_;
    PaletteState state_;
};

}  // namespace quillora
