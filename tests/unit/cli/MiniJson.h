/*
 * JsonReader::Parse turns one whole text into a Json tree by recursive descent. Value looks at the
 * next character and hands off to Object, Array, String or Number, and these call Value again for
 * nested items. Every step advances the one shared cursor pos_ over the borrowed text, so each one
 * starts where the one before it stopped. A step that fails returns nullopt, and each caller
 * passes that straight up, so one bad character anywhere refuses the whole document. Json is a
 * tagged value: kind says which of its fields carries the data.
 */
#pragma once

// A small JSON reader for checking the command line's --json output: objects, arrays,
// strings (with \uXXXX escapes of the BMP), integers, true, false and null. A document
// that is not well formed gives nothing.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillora::testing {

struct Json {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    // Only the field that matches kind is filled; the others keep their defaults, so reading
    // number on a string value gives 0 rather than failing.
    Kind kind = Kind::Null;
    bool boolean = false;
    long long number = 0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> members;

    // The member `key`; a null value when there is none.
    const Json& operator[](const std::string& key) const {
        // A function-local static, so the returned reference stays valid after the call; a missing
        // key reads as Kind::Null with empty text, items and members, which lets lookups chain, as
        // in json["a"]["b"].
        static const Json none;
        const auto it = members.find(key);
        return it == members.end() ? none : it->second;
    }
    // Tells a missing member from one whose value is an explicit null, which operator[] cannot.
    bool Has(const std::string& key) const { return members.count(key) != 0; }
};

class JsonReader {
  public:
    static std::optional<Json> Parse(std::string_view text) {
        JsonReader reader(text);
        std::optional<Json> value = reader.Value();
        reader.Blanks();
        // Only blanks may follow the value: for "1 2" Value stops after the 1, pos_ ends at 1
        // instead of 3, and the document is refused. An empty or all-blank text already fails in
        // Value.
        if (!value || reader.pos_ != text.size())
            return std::nullopt;
        return value;
    }

  private:
    explicit JsonReader(std::string_view text) : text_(text) {}

    void Blanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' ||
                                       text_[pos_] == '\r' || text_[pos_] == '\t'))
            ++pos_;
    }
    // Skips blanks first, so commas, colons and closing brackets may have whitespace before them;
    // on a mismatch pos_ stays after the blanks.
    bool Take(char c) {
        Blanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool Word(std::string_view word) {
        // substr clamps at the end of the text, so near the end a shorter piece compares unequal
        // instead of reading past the end.
        if (text_.substr(pos_, word.size()) != word)
            return false;
        pos_ += word.size();
        return true;
    }

    std::optional<Json> Value() {
        Blanks();
        if (pos_ >= text_.size())
            return std::nullopt;
        Json value;
        const char c = text_[pos_];
        if (c == '{')
            return Object();
        if (c == '[')
            return Array();
        if (c == '"') {
            std::optional<std::string> s = String();
            if (!s)
                return std::nullopt;
            value.kind = Json::Kind::String;
            value.text = *s;
            return value;
        }
        if (Word("true") || Word("false")) {
            value.kind = Json::Kind::Bool;
            // After "true" the cursor is 4 past 't'; after "false" it is 4 past 'a', with 'f' 5
            // back, so only true gives 't'.
            value.boolean = text_[pos_ - 4] == 't';
            return value;
        }
        if (Word("null"))
            return value;
        // Anything else is tried as a number, which also refuses stray characters, such as the ']'
        // after a trailing comma.
        return Number();
    }

    std::optional<Json> Number() {
        const size_t start = pos_;
        if (pos_ < text_.size() && text_[pos_] == '-')
            ++pos_;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')
            ++pos_;
        // Refuses no digits at all and a lone minus, where pos_ ends at start + 1. Only a sign and
        // digits are read, so in "1.5" the number is 1 and Parse then fails on ".5".
        if (pos_ == start || (pos_ == start + 1 && text_[start] == '-'))
            return std::nullopt;
        Json value;
        value.kind = Json::Kind::Number;
        value.number = std::stoll(std::string(text_.substr(start, pos_ - start)));
        return value;
    }

    // Encodes a code point of at most 16 bits as one, two or three UTF-8 bytes. Example: 0xE9 is
    // below 0x800 and gives C3 A9; 0x20AC gives E2 82 AC.
    static void AppendUtf8(std::string& out, std::uint32_t c) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }

    std::optional<std::string> String() {
        if (!Take('"'))
            return std::nullopt;
        std::string out;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"')
                return out;
            // Raw control characters must be escaped inside JSON strings, so an unescaped newline
            // between quotes refuses the string.
            if (static_cast<unsigned char>(c) < 0x20)
                return std::nullopt;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size())
                return std::nullopt;
            const char e = text_[pos_++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'u': {
                    if (pos_ + 4 > text_.size())
                        return std::nullopt;
                    const std::string hex(text_.substr(pos_, 4));
                    if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                        return std::nullopt;
                    pos_ += 4;
                    AppendUtf8(out, static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16)));
                    break;
                }
                default:
                    return std::nullopt;
            }
        }
        // The text ended before the closing quote.
        return std::nullopt;
    }

    std::optional<Json> Array() {
        // Value has already seen '[', so this only consumes it.
        Take('[');
        Json value;
        value.kind = Json::Kind::Array;
        // An empty array is handled up front because the loop below needs at least one value;
        // "[1,]" therefore fails, since Value finds ']' and Number refuses it.
        if (Take(']'))
            return value;
        do {
            std::optional<Json> item = Value();
            if (!item)
                return std::nullopt;
            value.items.push_back(std::move(*item));
        } while (Take(','));
        if (!Take(']'))
            return std::nullopt;
        return value;
    }

    std::optional<Json> Object() {
        Take('{');
        Json value;
        value.kind = Json::Kind::Object;
        if (Take('}'))
            return value;
        do {
            Blanks();
            std::optional<std::string> key = String();
            if (!key || !Take(':'))
                return std::nullopt;
            std::optional<Json> member = Value();
            if (!member)
                return std::nullopt;
            // A repeated key keeps its last value.
            value.members[*key] = std::move(*member);
        } while (Take(','));
        if (!Take('}'))
            return std::nullopt;
        return value;
    }

    // Borrowed, not copied: the text given to Parse must live until Parse returns.
    std::string_view text_;
    // Index of the next unread character; it never passes text_.size().
    size_t pos_ = 0;
};

}  // namespace quillora::testing
