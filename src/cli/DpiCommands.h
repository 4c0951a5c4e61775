#pragma once

#include "cli/CliContext.h"

namespace quillora::cli {

// `dpi level I VALUE`, `dpi count N`, `dpi select I`, `dpi color I #RRGGBB`, `dpi reset`:
// the DPI level control, the level count list and the DPI reset button.
int RunDpi(CliContext& context);
// `rate HZ`: the report-rate control.
int RunRate(CliContext& context);
// `liftoff 1|2`: the lift-off radio buttons (1.0 mm or 2.0 mm).
int RunLiftOff(CliContext& context);
// `sensor-options A B C`: the three sensor check boxes, each 0 or 1.
int RunSensorOptions(CliContext& context);
// `sleep DATA`: the light-off combo box, by its data (tens of seconds).
int RunSleep(CliContext& context);
// `wakeup 0|1` and `closelight 0|1`: the two motion check boxes.
int RunWakeUp(CliContext& context);
int RunCloseLight(CliContext& context);
// `response N`: the button-response-time edit.
int RunResponse(CliContext& context);

}  // namespace quillora::cli
