#pragma once

// What the screenshot scenes share: waiting for the running program, drawing a window
// with a window of its own over it, and saving a scene by name.

#include <QPixmap>
#include <functional>

class QWidget;

namespace quillora::ui {

// Saves one scene's picture as <scene>-<language>.png.
using SaveScene = std::function<void(const char* scene, const QPixmap& shot)>;

// Runs the event loop until `done` holds (false when it has not after 15 s).
bool WaitFor(const std::function<bool()>& done);

// The window with `over` (a window of its own) drawn where it stands on the screen.
QPixmap Composite(QWidget& window, QWidget* over);

// Moves `dialog` (shown) to the middle of `window`.
void CentreOver(QWidget& dialog, const QWidget& window);

}  // namespace quillora::ui
