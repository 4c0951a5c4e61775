#pragma once

// Colours as the store and the mouse keep them (0x00BBGGRR) and as Qt draws them.

#include <QColor>
#include <cstdint>

namespace quillora::ui {

inline QColor ToQColor(std::uint32_t colour) {
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

inline std::uint32_t FromQColor(const QColor& colour) {
    return std::uint32_t(colour.red()) + 256u * std::uint32_t(colour.green()) +
           65536u * std::uint32_t(colour.blue());
}

}  // namespace quillora::ui
