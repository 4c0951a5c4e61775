#pragma once

// The macro editor's recorder: turns the key events of one recording into event rows,
// with the delays between them as the delay mode asks. Time is passed in (milliseconds
// on the engine clock), so the rules can be driven without waiting.

#include <optional>
#include <vector>

#include "pages/KeyCapture.h"
#include "pages/MacroEvents.h"

namespace quillora {

// Delay modes of the macro header.
inline constexpr int kDelayNone = 0;
inline constexpr int kDelayRecorded = 1;
inline constexpr int kDelayFixed = 2;

// A recording ends by itself once the list holds this many rows.
inline constexpr int kMaxRecordedRows = 30;
// Longer pauses between two recorded keys are shortened to this.
inline constexpr int kMaxRecordedDelay = 31000;

enum class RecordOutcome {
    Ignored,  // not recording, or not a usable key event
    Added,    // the event's rows were added
    Full,     // rows were added and the list is full: the recording has ended
    TooLong,  // the event would take the macro stream past its limit: nothing was
              // added and the recording has ended
};

class MacroRecorder {
  public:
    // Starts a recording in `delayType` mode; `fixedDelay` is used in fixed mode.
    // `firstStamp` is the time-stamp counter's start: rows take the values after it.
    void Start(int delayType, int fixedDelay, int firstStamp);
    bool Recording() const { return recording_; }

    // Adds the rows of one key event to `rows`.
    RecordOutcome Record(const KeyEvent& key, long long now, std::vector<MacroRow>& rows);

    // Ends the recording (if it was still running) and gives the closing delay row,
    // which the editor appends once the recorded rows are saved.
    std::optional<MacroRow> Stop(long long now, const std::vector<MacroRow>& rows);

  private:
    void Add(MacroRow row, std::vector<MacroRow>& rows);
    bool Full(const std::vector<MacroRow>& rows) const;
    // The delay row due before an event (or at the end) at `now`, if any.
    std::optional<int> DelayBefore(long long now, const std::vector<MacroRow>& rows) const;

    bool recording_ = false;
    // The recording ended because a delay row filled the list; that row already
    // covers the time up to the end.
    bool endedOnDelay_ = false;
    int delayType_ = kDelayRecorded;
    int fixedDelay_ = 10;
    int stamp_ = 0;
    std::optional<long long> lastEvent_;
};

}  // namespace quillora
