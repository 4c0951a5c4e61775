#pragma once

// The program's scenes for quillora-screenshots: the whole desktop program over the
// simulated mouse (private folders, in one language), drawn at each step a user sees:
// the home page with its tiles, every device tab (ScreenshotDeviceScenes.h) and the
// windows its pages open, the settings page, the profile chooser, a message box, the
// About window and the save indicator.

#include <QString>
#include <string>

namespace quillora::ui {

// Writes OUT_DIR/<scene>-<language>.png for each scene; prints each file written. The
// number of scenes that could not be drawn.
int SaveProgramScenes(const std::string& applicationFolder, int language, const QString& outDir);

}  // namespace quillora::ui
