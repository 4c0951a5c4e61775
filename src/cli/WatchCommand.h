#pragma once

#include "cli/CliContext.h"

namespace quillora::cli {

// watch [SECONDS]: the engine kept running, one line (or JSON object) per event.
int RunWatch(CliContext& context);

}  // namespace quillora::cli
