#pragma once

// quillora-cli macro ...: the macro editor page's list, header and macro files from the
// command line. These only touch the store and files, so they work without a device.

#include "cli/CliContext.h"

namespace quillora::cli {

// "macro list|new|rename|delete|show|set|export|import|export-all|import-all ...".
int RunMacro(CliContext& context);

extern const char* const kMacroUsage;
extern const char* const kMacroHelp;

}  // namespace quillora::cli
