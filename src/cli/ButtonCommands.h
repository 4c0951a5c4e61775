#pragma once

#include "cli/CliContext.h"

namespace quillora::cli {

// `button KEY FUNCTION [ARGS]` and `button reset-all`: assigns a function to a button
// of the current profile as the button page does.
int RunButton(CliContext& context);

// The text of `button --help`.
extern const char* const kButtonHelp;

}  // namespace quillora::cli
