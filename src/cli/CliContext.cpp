/*
 * Builds a CliContext from the global options in a fixed order: folders from the overrides, the
 * startup config from the application folder, data and config folders named by its product key,
 * then the catalogue, an optional wire log and the HID backend. Any failure returns null and puts
 * the reason in error.
 */
#include "cli/CliContext.h"

#include "app/Utf8.h"
#include "device/HidapiBackend.h"
#include "sim/CatalogIdentities.h"
#include "sim/SimSetup.h"

namespace quillora::cli {

std::unique_ptr<CliContext> MakeCliContext(const CliOptions& options, std::string& error) {
    auto context = std::make_unique<CliContext>();
    context->options = options;
    context->folders = FolderOverrides{options.appDir, options.dataDir, options.configDir};
    context->applicationFolder = ApplicationFolder(context->folders);
    const std::string configPath = ConfigFilePath(context->applicationFolder);
    context->startup = ReadStartupConfig(configPath);
    const StartupConfig& startup = context->startup;
    // The data and config folders depend on startup.productKeyName, so nothing further is built
    // when the file could not be read.
    if (!startup.loaded) {
        error = "cannot read " + configPath;
        return nullptr;
    }
    context->dataFolder = ApplicationDataFolder(startup.productKeyName, context->folders);
    context->configFolder = ConfigFolder(startup.productKeyName, context->folders);
    context->config = ReadCatalogConfig(configPath, u"");

    if (!options.wireLog.empty()) {
        context->wireLog = std::make_unique<FileWireLog>(options.wireLog);
        if (!context->wireLog->Ok()) {
            error = "cannot write the wire log " + options.wireLog;
            return nullptr;
        }
    }

    if (options.simulate) {
        const sim::SimSetupResult setup = sim::ParseSimSetup(*options.simulate);
        if (!setup.setup) {
            error = "--simulate: " + setup.error;
            return nullptr;
        }
        context->simSetup = *setup.setup;
        context->simBus = std::make_unique<sim::SimBus>();
        // The data folder is created before the simulated devices are plugged in, because they are
        // given that folder.
        CreateFolder(context->dataFolder);
        context->simulated = sim::PlugSimulatedDevices(
            *context->simBus, *setup.setup, sim::SimIdentitiesOf(context->config.catalog),
            context->dataFolder);
        if (!context->simulated.error.empty()) {
            error = "--simulate: " + context->simulated.error;
            return nullptr;
        }
        // api points into simBus or hidapi, both of which the context owns, so it stays valid for
        // as long as the context does.
        context->api = context->simBus.get();
    } else {
        context->hidapi = std::make_unique<HidapiBackend>();
        context->api = context->hidapi.get();
    }
    return context;
}

}  // namespace quillora::cli
