/*
 * Turns leading decimal text into an int for both narrow and UTF-16 strings through one template,
 * and writes an int back as UTF-16 decimal text.
 */
#include "app/Decimal.h"

#include <climits>
#include <string>

namespace quillora {
namespace {

template <typename Char>
int Convert(std::basic_string_view<Char> text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Stopping once value passes INT_MAX + 1 keeps value * 10 far inside long long, and the
        // clamps below map it to INT_MAX or INT_MIN. For example, "-2147483648" lands exactly on
        // INT_MIN.
        if (value > static_cast<long long>(INT_MAX) + 1) {
            break;  // saturated; further digits cannot bring it back
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

}  // namespace

int DecimalToInt(std::string_view text) {
    return Convert(text);
}
int DecimalToInt(std::u16string_view text) {
    return Convert(text);
}

std::u16string IntToDecimal(int value) {
    const std::string text = std::to_string(value);
    // The sign and digits from to_string are all ASCII, so each char widens to one char16_t
    // unchanged.
    return std::u16string(text.begin(), text.end());
}

}  // namespace quillora
