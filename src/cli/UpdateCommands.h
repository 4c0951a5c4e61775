#pragma once

// quillora-cli firmware check|upgrade, update check|install and restore-defaults,
// through the device information and settings page controllers.

#include "cli/CliContext.h"

namespace quillora::cli {

extern const char* const kFirmwareHelp;
extern const char* const kUpdateHelp;
extern const char* const kRestoreDefaultsHelp;

int RunFirmware(CliContext& context);
int RunUpdate(CliContext& context);
int RunRestoreDefaults(CliContext& context);

}  // namespace quillora::cli
