#pragma once

// The DPI page's two value rules per sensor: what a slider position stands for, and
// what a typed level value becomes. They differ from the device-code rules in
// protocol/Sensor.h: these are what the page shows and stores, the mouse's code is
// derived from the stored value when it is written.

namespace quillora {

// The DPI of slider position `position` with sensor `sensor`, never above the sensor's
// slider maximum nor below its typed minimum (the first position of some sensors would
// otherwise give 0 DPI, which no level can hold).
int DpiOfSliderPosition(int sensor, int position);

// A typed level value rounded down to the sensor's step, then bounded to the sensor's
// typed range.
int RoundTypedDpi(int sensor, int typed);

// The typed range of a sensor.
int TypedDpiMinimum(int sensor);
int TypedDpiMaximum(int sensor);

}  // namespace quillora
