/*
 * Builds the udev rule text from the catalogue: a fixed comment header, then one hidraw line per
 * vendor and product id pair. A set of the pairs already written drops repeats, so a pair listed
 * twice yields one line, at its first position.
 */
#include "formats/UdevRule.h"

#include <cstdio>
#include <set>
#include <utility>

namespace quillora {

namespace {

std::string Hex4(int value) {
    char text[8];
    // Only the low 16 bits are kept, printed as four lowercase hex digits with leading zeros, so
    // 4660 becomes "1234".
    std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(value) & 0xFFFFu);
    return text;
}

}  // namespace

std::string UdevRuleFor(const DeviceCatalog& catalog) {
    std::string rule =
        "# Gives the seat's user access to the hidraw nodes of the mice config.xml lists.\n"
        "# Made from config.xml by quillora-udev-rule; after adding a mouse there, run\n"
        "#   quillora-udev-rule > /etc/udev/rules.d/70-quillora.rules\n"
        "#   udevadm control --reload && udevadm trigger\n";
    std::set<std::pair<int, int>> written;
    for (const CatalogIdentity& identity : catalog.identities) {
        if (!written.insert({identity.vendorId, identity.productId}).second) {
            continue;
        }
        rule += "KERNEL==\"hidraw*\", ATTRS{idVendor}==\"" + Hex4(identity.vendorId) +
                "\", ATTRS{idProduct}==\"" + Hex4(identity.productId) + "\", TAG+=\"uaccess\"\n";
    }
    return rule;
}

}  // namespace quillora
