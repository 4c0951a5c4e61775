#pragma once

// quillora-cli profile list|switch|rename|export|import, through the profile
// controllers the main window uses.

#include "cli/CliContext.h"

namespace quillora::cli {

extern const char* const kProfileHelp;

int RunProfile(CliContext& context);

}  // namespace quillora::cli
