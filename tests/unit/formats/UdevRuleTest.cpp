// The udev rule made from the catalogue: one line per vendor and product id, in the
// catalogue's order, with the lower-case four-digit hexadecimal udev compares against.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "formats/AppConfig.h"
#include "formats/UdevRule.h"

namespace quillora {
namespace {

// Builds a catalogue entry from its vendor and product ids; linkKind defaults to 0 so most cases
// need not name it.
CatalogIdentity Identity(int vendorId, int productId, int linkKind = 0) {
    CatalogIdentity identity;
    identity.vendorId = vendorId;
    identity.productId = productId;
    identity.linkKind = linkKind;
    return identity;
}

// Splits the generated text at newlines and keeps only non-empty lines not starting with '#', so
// the tests compare rule lines alone, whatever header comment comes with them.
std::vector<std::string> RuleLines(const std::string& rule) {
    std::vector<std::string> lines;
    std::istringstream in(rule);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    }
    return lines;
}

// The exact line expected for one identity; vid and pid are passed already in lower-case
// four-digit form, so a match also checks the formatting.
std::string Line(const char* vid, const char* pid) {
    return std::string("KERNEL==\"hidraw*\", ATTRS{idVendor}==\"") + vid +
           "\", ATTRS{idProduct}==\"" + pid + "\", TAG+=\"uaccess\"";
}

TEST(UdevRule, OneLinePerIdentityInOrderWithRepeatsOnce) {
    DeviceCatalog catalog;
    // (0x1209, 0x0002) and (0x1209, 0x0001) each appear twice and must yield one line each, placed
    // where each first appears; 0xABCD and 0x00EF must come out as abcd and 00ef.
    catalog.identities = {Identity(0x1209, 0x0002, 1), Identity(0x1209, 0x0001),
                          Identity(0x1209, 0x0002, 1), Identity(0xABCD, 0x00EF),
                          Identity(0x1209, 0x0001)};
    EXPECT_EQ(RuleLines(UdevRuleFor(catalog)),
              (std::vector<std::string>{Line("1209", "0002"), Line("1209", "0001"),
                                        Line("abcd", "00ef")}));
}

TEST(UdevRule, EmptyCatalogueGivesOnlyTheComment) {
    const std::string rule = UdevRuleFor(DeviceCatalog{});
    EXPECT_TRUE(RuleLines(rule).empty());
    // rfind from position 0 can only match at the start, so this checks that the text begins with
    // '#'.
    EXPECT_EQ(rule.rfind('#', 0), 0u);
}

TEST(UdevRule, ShippedCatalogueCoversEveryIdentity) {
    const CatalogConfig config =
        ReadCatalogConfig(ConfigFilePath(std::string(QUILLORA_SOURCE_DIR) + "/data/"), u"device/");
    // Stops here when the file did not load, rather than checking whatever catalogue the failed
    // read left behind.
    ASSERT_TRUE(config.loaded);
    const std::vector<std::string> lines = RuleLines(UdevRuleFor(config.catalog));
    for (const CatalogIdentity& identity : config.catalog.identities) {
        char vid[8];
        char pid[8];
        // %04x gives the lower-case, zero-padded four digits Line expects, e.g. 0x1209 gives 1209.
        std::snprintf(vid, sizeof vid, "%04x", static_cast<unsigned>(identity.vendorId));
        std::snprintf(pid, sizeof pid, "%04x", static_cast<unsigned>(identity.productId));
        EXPECT_NE(std::find(lines.begin(), lines.end(), Line(vid, pid)), lines.end())
            << vid << ":" << pid;
    }
}

}  // namespace
}  // namespace quillora
