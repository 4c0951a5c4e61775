/*
 * Converts each catalogue identity into a SimIdentity, in catalogue order, with the model
 * attribute turned into UTF-8.
 */
#include "sim/CatalogIdentities.h"

#include "app/Utf8.h"

namespace quillora::sim {

std::vector<SimIdentity> SimIdentitiesOf(const DeviceCatalog& catalog) {
    std::vector<SimIdentity> identities;
    for (const CatalogIdentity& identity : catalog.identities) {
        SimIdentity sim;
        sim.modelAttr = ToUtf8(identity.model.deviceAttr);
        sim.deviceType = identity.model.deviceType;
        sim.linkKind = identity.linkKind;
        // The casts keep only the low 16 bits of each id.
        sim.vendorId = static_cast<std::uint16_t>(identity.vendorId);
        sim.productId = static_cast<std::uint16_t>(identity.productId);
        sim.modelCode = identity.modelCode;
        identities.push_back(std::move(sim));
    }
    return identities;
}

}  // namespace quillora::sim
