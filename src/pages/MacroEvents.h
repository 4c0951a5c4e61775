#pragma once

// The rows of the macro editor's event list and the edits made to them. A row is what
// the list shows and what the store keeps per event; rows inserted together share one
// time stamp, which is how the editor finds the down and up rows of one key or button.

#include <string>
#include <vector>

#include "store/Records.h"

namespace quillora {

// Event types as the store and the macro stream know them.
inline constexpr int kMacroDelay = 1;
inline constexpr int kMacroKeyDown = 2;
inline constexpr int kMacroKeyUp = 3;
inline constexpr int kMacroButtonDown = 4;
inline constexpr int kMacroButtonUp = 5;

// Mouse button values of the button rows.
inline constexpr int kMouseLeft = 1;
inline constexpr int kMouseRight = 2;
inline constexpr int kMouseMiddle = 4;
inline constexpr int kMouseBackward = 8;
inline constexpr int kMouseForward = 16;

struct MacroRow {
    int type = kMacroDelay;
    int value = 0;      // ms for a delay, key code, or mouse button bits
    int timeStamp = 0;  // stored in the event's delay_time column
    std::u16string text;

    bool operator==(const MacroRow&) const = default;
};

MacroRow DelayRow(int milliseconds, int timeStamp);
// A key-down or key-up row with the key's name.
MacroRow KeyRow(int type, int code, std::u16string_view name, int timeStamp);
// A button-down or button-up row; the name follows from the button bits.
MacroRow ButtonRow(int type, int buttonBits, int timeStamp);

// "LB", "RB", "MB", "Forward", "Backward"; empty for other values.
std::u16string MouseButtonName(int buttonBits);

// Rows that the macro stream sends as input events (key and mouse-button rows).
bool IsStreamEvent(int type);
int CountStreamEvents(const std::vector<MacroRow>& rows);

// The stored events of a macro as rows, and the rows as the events to store, numbered
// 0, 1, 2... in list order.
std::vector<MacroRow> RowsFromEvents(const std::vector<MacroEventRecord>& events);
std::vector<MacroEventRecord> EventsFromRows(int macroId, const std::vector<MacroRow>& rows);

// Moves row `from` to position `to` (both valid indexes), keeping the others in order.
void MoveRow(std::vector<MacroRow>& rows, int from, int to);

// Rewrites the button-down and button-up rows that share `timeStamp` for `buttonBits`;
// the number of rows changed.
int RewriteButtonRows(std::vector<MacroRow>& rows, int timeStamp, int buttonBits);
// Rewrites the key-down and key-up rows that share `timeStamp` for the key; the number
// of rows changed.
int RewriteKeyRows(std::vector<MacroRow>& rows, int timeStamp, int code, std::u16string_view name);

}  // namespace quillora
