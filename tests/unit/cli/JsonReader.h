/*
 * Parse wraps the text in a reader whose single cursor, pos_, every step advances as it goes.
 * Value reads one value by looking at its first character and descending recursively into objects
 * and arrays. Parse then allows only trailing white space, so any extra text refuses the whole
 * parse. Results are plain JsonValue trees that copy their strings out of the text.
 */
#pragma once

// Reads the JSON objects quillora-cli prints back into values, so tests look at
// members rather than at text. Enough JSON for that: objects, arrays, strings (with
// the escapes the writer uses), integers, true, false and null.

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillora::testing {

// Only the field that matches kind is meaningful; the others keep their defaults.
struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    bool boolean = false;
    long long number = 0;
    std::string text;
    std::vector<JsonValue> items;
    // A std::map orders members by key, so the printed member order is not kept.
    std::map<std::string, JsonValue> members;

    // The member `key`; a null value when there is none (or this is no object).
    const JsonValue& operator[](const std::string& key) const {
        // The shared empty value makes chained lookups on missing members read as Null with number
        // 0, empty text and false, so tests fail on a value instead of crashing.
        static const JsonValue none;
        const auto it = members.find(key);
        return it == members.end() ? none : it->second;
    }
    // Has tells a missing member apart from one that holds an explicit null.
    bool Has(const std::string& key) const { return members.count(key) != 0; }
};

class JsonReader {
  public:
    // The value that `text` holds (surrounding white space allowed), or nothing when it
    // is not exactly one JSON value.
    static std::optional<JsonValue> Parse(std::string_view text) {
        JsonReader reader(text);
        std::optional<JsonValue> value = reader.Value();
        reader.Space();
        // Text left after the value, as in "{} x", refuses the parse.
        if (!value || reader.pos_ != text.size())
            return std::nullopt;
        return value;
    }

  private:
    explicit JsonReader(std::string_view text) : text_(text) {}

    void Space() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' ||
                                       text_[pos_] == '\r' || text_[pos_] == '\t'))
            ++pos_;
    }
    // Skips white space first; on a mismatch only that space has been consumed.
    bool Take(char c) {
        Space();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Word neither skips space nor checks the next character, so "trueX" matches true here and
    // fails later at the end check or the next separator.
    bool Word(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word)
            return false;
        pos_ += word.size();
        return true;
    }

    std::optional<std::string> String() {
        if (!Take('"'))
            return std::nullopt;
        std::string out;
        while (pos_ < text_.size() && text_[pos_] != '"') {
            char c = text_[pos_++];
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash at the end of the text leaves the string unterminated.
            if (pos_ >= text_.size())
                return std::nullopt;
            c = text_[pos_++];
            switch (c) {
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
                    // Only codes below 0x80 are accepted, and each becomes one char.
                    if (pos_ + 4 > text_.size())
                        return std::nullopt;
                    const long code =
                        std::strtol(std::string(text_.substr(pos_, 4)).c_str(), nullptr, 16);
                    pos_ += 4;
                    if (code >= 0x80)  // the writer escapes only control characters
                        return std::nullopt;
                    out += static_cast<char>(code);
                    break;
                }
                // This covers escaped quotes, backslashes and slashes, which stand for themselves.
                default:
                    out += c;
            }
        }
        if (pos_ >= text_.size())
            return std::nullopt;
        ++pos_;
        return out;
    }

    std::optional<JsonValue> Value() {
        Space();
        if (pos_ >= text_.size())
            return std::nullopt;
        JsonValue value;
        const char c = text_[pos_];
        if (c == '{') {
            value.kind = JsonValue::Kind::Object;
            ++pos_;
            // An empty object is returned at once. Otherwise the object takes key and value pairs
            // separated by commas, and a trailing comma fails because String then finds no quote.
            if (Take('}'))
                return value;
            do {
                std::optional<std::string> key = String();
                if (!key || !Take(':'))
                    return std::nullopt;
                std::optional<JsonValue> member = Value();
                if (!member)
                    return std::nullopt;
                // A repeated key overwrites the earlier value.
                value.members[*key] = std::move(*member);
            } while (Take(','));
            return Take('}') ? std::optional<JsonValue>(value) : std::nullopt;
        }
        if (c == '[') {
            value.kind = JsonValue::Kind::Array;
            ++pos_;
            if (Take(']'))
                return value;
            do {
                std::optional<JsonValue> item = Value();
                if (!item)
                    return std::nullopt;
                value.items.push_back(std::move(*item));
            } while (Take(','));
            return Take(']') ? std::optional<JsonValue>(value) : std::nullopt;
        }
        if (c == '"') {
            std::optional<std::string> text = String();
            if (!text)
                return std::nullopt;
            value.kind = JsonValue::Kind::String;
            value.text = std::move(*text);
            return value;
        }
        if (Word("true") || Word("false")) {
            value.kind = JsonValue::Kind::Bool;
            // After Word, pos_ is just past the word. Only "true" ends in "ue", so false gets
            // false.
            value.boolean = text_[pos_ - 1] == 'e' && text_[pos_ - 2] == 'u';
            return value;
        }
        if (Word("null"))
            return value;
        // A number is an optional minus and digits only. "1.5" reads 1 and then fails at the '.',
        // and a lone "-" is refused.
        const std::size_t start = pos_;
        if (pos_ < text_.size() && text_[pos_] == '-')
            ++pos_;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')
            ++pos_;
        if (pos_ == start || (pos_ == start + 1 && text_[start] == '-'))
            return std::nullopt;
        value.kind = JsonValue::Kind::Number;
        value.number = std::stoll(std::string(text_.substr(start, pos_ - start)));
        return value;
    }

    // This is a view, so the text must outlive the reader; Parse keeps the reader local to the
    // call.
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace quillora::testing
