#pragma once

// The udev rule that lets the logged-in user reach the catalogued mice. hidraw nodes are
// root-only by default; the rule tags the hidraw node of every catalogued vendor and
// product id with "uaccess", so the seat's user gets read and write access and no part of
// the program ever needs root.

#include <string>

#include "formats/DeviceCatalog.h"

namespace quillora {

// One rule line per distinct vendor and product id of the catalogue, in document order,
// after a comment that says where the list comes from and how to make it again.
std::string UdevRuleFor(const DeviceCatalog& catalog);

}  // namespace quillora
