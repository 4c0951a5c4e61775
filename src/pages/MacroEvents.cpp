/*
 * Builds the rows of the macro editor's event list and the few edits made to them. DelayRow,
 * KeyRow and ButtonRow each set a row's type, value and time stamp, and also the text the list
 * shows, so that text always matches the value. RowsFromEvents and EventsFromRows convert between
 * stored events and rows: timeStamp goes into delay_time, text into desc, and the position in the
 * list becomes record_index. The two Rewrite functions find a key's or button's rows by their
 * shared stamp and rebuild them through the same constructors.
 */
#include "pages/MacroEvents.h"

#include <algorithm>

#include "app/Decimal.h"

namespace quillora {
namespace {

// Two blanks between the arrow and the name, as the list has always shown them.
constexpr std::u16string_view kDownPrefix = u"\u2193  ";
constexpr std::u16string_view kUpPrefix = u"\u2191  ";

// Only the two down types get the down arrow. Any other type gets the up arrow, so callers pass
// only key and button types.
std::u16string ArrowText(int type, std::u16string_view name) {
    const bool down = type == kMacroKeyDown || type == kMacroButtonDown;
    return std::u16string(down ? kDownPrefix : kUpPrefix) + std::u16string(name);
}

}  // namespace

MacroRow DelayRow(int milliseconds, int timeStamp) {
    // A delay's text is its number plus the unit, e.g. 250 gives "250 ms".
    return {kMacroDelay, milliseconds, timeStamp, IntToDecimal(milliseconds) + u" ms"};
}

MacroRow KeyRow(int type, int code, std::u16string_view name, int timeStamp) {
    return {type, code, timeStamp, ArrowText(type, name)};
}

MacroRow ButtonRow(int type, int buttonBits, int timeStamp) {
    // The name comes from the whole bit value. A value of 3 (left and right together) has no name,
    // so the text is the arrow alone.
    return {type, buttonBits, timeStamp, ArrowText(type, MouseButtonName(buttonBits))};
}

std::u16string MouseButtonName(int buttonBits) {
    switch (buttonBits) {
        case kMouseLeft:
            return u"LB";
        case kMouseRight:
            return u"RB";
        case kMouseMiddle:
            return u"MB";
        case kMouseForward:
            return u"Forward";
        case kMouseBackward:
            return u"Backward";
        default:
            return {};
    }
}

bool IsStreamEvent(int type) {
    // Relies on the four key and button types being the consecutive values 2 to 5. Delays (1) fall
    // outside the range.
    return type >= kMacroKeyDown && type <= kMacroButtonUp;
}

int CountStreamEvents(const std::vector<MacroRow>& rows) {
    return static_cast<int>(std::count_if(rows.begin(), rows.end(),
                                          [](const MacroRow& r) { return IsStreamEvent(r.type); }));
}

std::vector<MacroRow> RowsFromEvents(const std::vector<MacroEventRecord>& events) {
    std::vector<MacroRow> rows;
    rows.reserve(events.size());
    for (const MacroEventRecord& event : events)
        rows.push_back({event.type, event.value, event.delay_time, event.desc});
    return rows;
}

std::vector<MacroEventRecord> EventsFromRows(int macroId, const std::vector<MacroRow>& rows) {
    std::vector<MacroEventRecord> events;
    events.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        MacroEventRecord& event = events.emplace_back();
        event.macro_id = macroId;
        event.type = rows[i].type;
        // record_index is the list position, so storing the rows and reading them back keeps the
        // shown order.
        event.record_index = static_cast<int>(i);
        event.value = rows[i].value;
        event.delay_time = rows[i].timeStamp;
        event.desc = rows[i].text;
    }
    return events;
}

void MoveRow(std::vector<MacroRow>& rows, int from, int to) {
    if (from == to)
        return;
    const auto first = rows.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
}

int RewriteButtonRows(std::vector<MacroRow>& rows, int timeStamp, int buttonBits) {
    int changed = 0;
    for (MacroRow& row : rows) {
        // A row must match both the stamp and the kind. Key rows that share the stamp are left
        // alone, and the count is 0 when nothing matches.
        if (row.timeStamp != timeStamp ||
            (row.type != kMacroButtonDown && row.type != kMacroButtonUp))
            continue;
        // ButtonRow keeps each row's own down or up type and its stamp, so only the value and the
        // text change.
        row = ButtonRow(row.type, buttonBits, timeStamp);
        ++changed;
    }
    return changed;
}

int RewriteKeyRows(std::vector<MacroRow>& rows, int timeStamp, int code, std::u16string_view name) {
    int changed = 0;
    for (MacroRow& row : rows) {
        if (row.timeStamp != timeStamp || (row.type != kMacroKeyDown && row.type != kMacroKeyUp))
            continue;
        row = KeyRow(row.type, code, name, timeStamp);
        ++changed;
    }
    return changed;
}

}  // namespace quillora
