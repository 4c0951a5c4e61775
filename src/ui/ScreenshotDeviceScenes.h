#pragma once

// The screenshot scenes of an opened device: the main window on each device tab, and
// the windows the device pages open (DPI notice, palette, key window, download and
// upgrade progress).

#include "ui/ScreenshotSupport.h"

namespace quillora::ui {

class DesktopProgram;

// The device is open on its first tab when this is called.
void SaveDevicePageScenes(DesktopProgram& program, const SaveScene& save);
void SaveDeviceDialogScenes(DesktopProgram& program, const SaveScene& save);

}  // namespace quillora::ui
