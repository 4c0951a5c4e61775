/*
 * Turns DPI slider positions and typed DPI values into the values the DPI page stores, with one
 * rule per sensor code. A sensor's typed range comes from a single table. The slider rule supplies
 * the raw DPI and its own upper bound. The typed minimum is the lower bound for both rules. Sensor
 * codes not listed fall back to steps of 50 up to 26000.
 */
#include "pages/DpiRules.h"

#include <algorithm>

namespace quillora {
namespace {

struct TypedRange {
    int minimum;
    int maximum;
};

TypedRange TypedRangeOf(int sensor) {
    switch (sensor) {
        case 5:
            return {50, 12000};
        case 17:
            return {100, 12000};
        case 25:
            return {100, 30000};
        case 37:
            return {100, 10000};
        case 38:
            return {200, 10000};
        case 4:
            return {100, 8000};
        case 149:
            return {100, 26000};
        case 150:
            return {100, 32000};
        case 16:
        case 18:
            return {100, 4800};
        case 53:
            return {100, 16000};
        default:
            return {50, 26000};
    }
}

// Integer division truncates toward zero, so 149 with step 50 gives 100; a negative value goes up
// toward 0 and is then raised by the caller's clamp.
int RoundDown(int value, int step) {
    return value / step * step;
}

// The slider's value before bounding, and the slider's own maximum.
struct SliderValue {
    int dpi;
    int maximum;
};

// Some sensors switch to a coarser step past a threshold: with sensor 17, position 150 gives 7500,
// but position 210 would give 10500, at or above 10000, so it becomes (210 - 100) * 100 = 11000.
SliderValue RawSliderValue(int sensor, int p) {
    switch (sensor) {
        case 17: {
            const int dpi = p * 50;
            return {dpi >= 10000 ? (p - 100) * 100 : dpi, 12000};
        }
        case 5:
            return {p > 128 ? (p - 64) * 100 : p * 50, 12000};
        case 25: {
            const int dpi = p * 100;
            return {dpi >= 16000 ? (p - 144) * 1000 : dpi, 30000};
        }
        case 37: {
            const int dpi = p * 100;
            return {dpi > 5000 ? (p - 40) * 500 : dpi, 10000};
        }
        case 38:
            // This sensor starts one step up: position 0 gives 100, which the caller raises to
            // 200, and position 50 gives (50 - 39) * 500 = 5500.
            return {p * 100 < 5000 ? (p + 1) * 100 : (p - 39) * 500, 10000};
        case 4:
            return {p * 100, 8000};
        case 149:
            return {p * 50, 26000};
        case 150:
            return {p * 50, 32000};
        case 16:
        case 18:
            return {p * 100, 4800};
        case 53:
            return {p * 100, 16000};
        default:
            return {p * 50, 26000};
    }
}

}  // namespace

int DpiOfSliderPosition(int sensor, int position) {
    // Negative positions count as 0. The slider maximum bounds the result from above and the typed
    // minimum from below, so with the default rule position 0 gives 50 instead of 0.
    const SliderValue value = RawSliderValue(sensor, std::max(position, 0));
    return std::clamp(value.dpi, TypedRangeOf(sensor).minimum, value.maximum);
}

int RoundTypedDpi(int sensor, int typed) {
    int rounded = 0;
    switch (sensor) {
        case 17:
            // With sensor 17, 10049 rounds to 10000 and 10149 to 10100.
            rounded = typed <= 10000 ? RoundDown(typed, 50) : RoundDown(typed, 100);
            break;
        case 37:
            // Above 5000 the mouse's levels go in steps of 500, but the page only keeps
            // whole thousands of the excess.
            rounded = typed <= 5000 ? RoundDown(typed, 100) : 5000 + RoundDown(typed - 5000, 1000);
            break;
        case 25:
        case 38:
        case 4:
        case 16:
        case 18:
        case 53:
            rounded = RoundDown(typed, 100);
            break;
        default:
            rounded = RoundDown(typed, 50);
            break;
    }
    // Rounding comes before bounding, so a value past the maximum lands exactly on the maximum.
    const TypedRange range = TypedRangeOf(sensor);
    return std::clamp(rounded, range.minimum, range.maximum);
}

int TypedDpiMinimum(int sensor) {
    return TypedRangeOf(sensor).minimum;
}

int TypedDpiMaximum(int sensor) {
    return TypedRangeOf(sensor).maximum;
}

}  // namespace quillora
