// quillora-udev-rule [CONFIG_XML]: prints the udev rule for the mice a config.xml lists
// (by default the installed one), so an added mouse can be given access without root.

#include <cstdio>
#include <cstring>
#include <string>

#include "app/Folders.h"
#include "formats/AppConfig.h"
#include "formats/UdevRule.h"

int main(int argc, char** argv) {
    if (argc > 2 ||
        (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))) {
        std::fprintf(argc > 2 ? stderr : stdout,
                     "usage: quillora-udev-rule [CONFIG_XML]\n"
                     "Prints the udev rule that gives the seat's user access to every mouse\n"
                     "CONFIG_XML lists (default: the installed config.xml).\n");
        return argc > 2 ? 2 : 0;
    }
    const std::string config =
        argc == 2 ? std::string(argv[1]) : quillora::ConfigFilePath(quillora::ApplicationFolder());
    const quillora::CatalogConfig read = quillora::ReadCatalogConfig(config, u"");
    if (!read.loaded) {
        std::fprintf(stderr, "quillora-udev-rule: %s is not a readable config.xml\n",
                     config.c_str());
        return 1;
    }
    if (read.catalog.identities.empty()) {
        std::fprintf(stderr, "quillora-udev-rule: %s lists no mouse\n", config.c_str());
        return 1;
    }
    std::fputs(quillora::UdevRuleFor(read.catalog).c_str(), stdout);
    return 0;
}
