#pragma once

// The restore-defaults button of the window frame, the device information page and the
// settings page: one rule for all three.

#include "pages/PageContext.h"

namespace quillora {

inline constexpr int kTextNeedsConnectedMouse = 576;
inline constexpr int kTextMouseOffline = 57;
inline constexpr int kTextRestoreDefaultsTitle = 570;
inline constexpr int kTextRestoreDefaultsQuestion = 571;

// Offline: refused with the message box (title 576, message 57). Online: asks (570,
// 571); on OK the set of models read is emptied, so the next read of the mouse is a full
// one, task 20 is queued and the save indicator shows. Cancel changes nothing.
PageEffects RestoreDefaults(const PageContext& context);

}  // namespace quillora
