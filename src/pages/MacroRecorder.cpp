/*
 * Start resets the recorder and sets the stamp counter. Record first checks the stream limit, then
 * may add a delay row measured from the previous event, then adds the key row. Each added row
 * takes the next stamp. Full or TooLong ends the recording, and Stop gives the closing delay row,
 * if one is due.
 */
#include "pages/MacroRecorder.h"

#include <algorithm>

#include "exchange/MacroFile.h"

namespace quillora {

void MacroRecorder::Start(int delayType, int fixedDelay, int firstStamp) {
    recording_ = true;
    endedOnDelay_ = false;
    delayType_ = delayType;
    fixedDelay_ = fixedDelay;
    stamp_ = firstStamp;
    lastEvent_.reset();  // the first event has no delay before it, whenever it comes
}

std::optional<int> MacroRecorder::DelayBefore(long long now,
                                              const std::vector<MacroRow>& rows) const {
    // In recorded mode the first event gets no delay because lastEvent_ is empty. A 45000 ms gap
    // is cut to 31000 ms. In fixed mode only an empty list skips the delay. Other modes never add
    // one.
    if (delayType_ == kDelayRecorded && lastEvent_) {
        // A pause of 0 ms is no pause; a long one is shortened rather than dropped.
        const long long gap = std::min<long long>(now - *lastEvent_, kMaxRecordedDelay);
        if (gap > 0)
            return static_cast<int>(gap);
    } else if (delayType_ == kDelayFixed && !rows.empty()) {
        return fixedDelay_;
    }
    return std::nullopt;
}

bool MacroRecorder::Full(const std::vector<MacroRow>& rows) const {
    return static_cast<int>(rows.size()) >= kMaxRecordedRows;
}

void MacroRecorder::Add(MacroRow row, std::vector<MacroRow>& rows) {
    row.timeStamp = ++stamp_;
    rows.push_back(std::move(row));
}

RecordOutcome MacroRecorder::Record(const KeyEvent& key, long long now,
                                    std::vector<MacroRow>& rows) {
    if (!recording_ || key.device != InputDevice::Keyboard || key.name.empty())
        return RecordOutcome::Ignored;
    if (CountStreamEvents(rows) + 1 > kMaxMacroStreamEvents) {
        recording_ = false;
        return RecordOutcome::TooLong;
    }

    const std::optional<int> delay = DelayBefore(now, rows);
    // The time is noted before rows are added, so the next gap is measured from this event.
    lastEvent_ = now;

    if (delay) {
        // The delay row can itself fill the list; the key row is then dropped and Stop adds no
        // closing delay.
        Add(DelayRow(*delay, 0), rows);
        if (Full(rows)) {
            recording_ = false;
            endedOnDelay_ = true;
            return RecordOutcome::Full;
        }
    }
    // Direction 0 records a key press; any other value records a release.
    const int type = key.direction == 0 ? kMacroKeyDown : kMacroKeyUp;
    Add(KeyRow(type, key.code, key.name, 0), rows);
    if (Full(rows)) {
        recording_ = false;
        return RecordOutcome::Full;
    }
    return RecordOutcome::Added;
}

std::optional<MacroRow> MacroRecorder::Stop(long long now, const std::vector<MacroRow>& rows) {
    recording_ = false;
    if (endedOnDelay_)
        return std::nullopt;
    const std::optional<int> delay = DelayBefore(now, rows);
    if (!delay)
        return std::nullopt;
    MacroRow row = DelayRow(*delay, 0);
    row.timeStamp = ++stamp_;
    return row;
}

}  // namespace quillora
