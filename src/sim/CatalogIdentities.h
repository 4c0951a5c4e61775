#pragma once

// The catalogue's USB identities as the simulated devices are plugged with them.

#include <vector>

#include "formats/DeviceCatalog.h"
#include "sim/SimulatedDevices.h"

namespace quillora::sim {

// Every identity of `catalog`, in catalogue order.
std::vector<SimIdentity> SimIdentitiesOf(const DeviceCatalog& catalog);

}  // namespace quillora::sim
