#pragma once

#include "cli/CliContext.h"

namespace quillora::cli {

// `light mode M`, `light brightness B`, `light speed S`, `light color #RRGGBB [--slot K]`,
// `light reset`: the lighting page's mode combo, sliders, palette and reset button.
int RunLight(CliContext& context);

}  // namespace quillora::cli
