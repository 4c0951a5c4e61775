/*
 * Reads text into a JsonValue tree with a recursive-descent Parser that keeps one position into a
 * string_view and moves it forward as each rule matches. Value looks at the next character to
 * choose Object, Array, String, a literal word or Number, and Object and Array call Value again
 * for their parts. Document accepts the text only when blanks alone follow the value.
 * ParseJsonLines splits on newlines and hands each non-empty line to ParseJson.
 */
#pragma once

// A small JSON reader for tests that parse quillora-cli's --json output back: objects,
// arrays, strings (with escapes, \u included), numbers, true, false and null. Parsing
// fails (nothing returned) on anything that is not one complete JSON value, so a test
// that parses output also checks that it is well-formed.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillora::testing {

// One struct for every kind: `kind` says which field carries the content (boolean, number, text,
// items or members), and the parser leaves the other fields at their defaults.
struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;
    // A std::map keeps keys sorted; the parser refuses a repeated key rather than keeping one of
    // the two.
    std::map<std::string, JsonValue> members;

    bool Has(const std::string& key) const { return members.count(key) != 0; }
    // The member, or a null value when there is none.
    const JsonValue& operator[](const std::string& key) const {
        // Missing keys return one shared static Null by reference, so chained lookups such as
        // v["a"]["b"] on absent members keep yielding Null; on a non-object `members` is empty, so
        // they yield Null too.
        static const JsonValue none;
        const auto it = members.find(key);
        return it == members.end() ? none : it->second;
    }
    // Unlike the key lookup, this uses at(), so an index past the end throws std::out_of_range
    // instead of yielding Null.
    const JsonValue& operator[](size_t index) const { return items.at(index); }
    // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2; a non-number gives 0 from the default.
    int Int() const { return static_cast<int>(number); }
};

namespace json_detail {

class Parser {
  public:
    // Only views the text, so the caller's buffer must outlive the Parser; the resulting JsonValue
    // holds its own string copies.
    explicit Parser(std::string_view text) : text_(text) {}

    // Trailing blanks are skipped and then nothing may remain: for "1 2", Value reads 1, stops
    // before '2', and Document returns nothing.
    std::optional<JsonValue> Document() {
        JsonValue value;
        if (!Value(value))
            return std::nullopt;
        Blanks();
        if (pos_ != text_.size())
            return std::nullopt;
        return value;
    }

  private:
    void Blanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' ||
                                       text_[pos_] == '\r' || text_[pos_] == '\t'))
            ++pos_;
    }
    // Skips blanks before comparing, which lets whitespace come before commas, colons and closing
    // brackets.
    bool Take(char c) {
        Blanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Skips no blanks and checks nothing after the word, so "truex" matches "true" and the stray
    // "x" then fails at the enclosing level.
    bool Word(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word)
            return false;
        pos_ += word.size();
        return true;
    }
    bool Value(JsonValue& value) {
        Blanks();
        if (pos_ >= text_.size())
            return false;
        const char c = text_[pos_];
        if (c == '{')
            return Object(value);
        if (c == '[')
            return Array(value);
        if (c == '"') {
            value.kind = JsonValue::Kind::String;
            return String(value.text);
        }
        if (Word("true")) {
            value.kind = JsonValue::Kind::Bool;
            value.boolean = true;
            return true;
        }
        if (Word("false")) {
            value.kind = JsonValue::Kind::Bool;
            return true;
        }
        // Sets nothing, because callers always pass a freshly built value, which is already Null.
        if (Word("null"))
            return true;
        return Number(value);
    }
    // Entered with pos_ on '{', which it steps over. A trailing comma as in {"a":1,} fails because
    // String then sees '}'.
    bool Object(JsonValue& value) {
        value.kind = JsonValue::Kind::Object;
        ++pos_;
        if (Take('}'))
            return true;
        do {
            // String skips no blanks itself, and Take(',') only skipped those before the comma,
            // not after it.
            Blanks();
            std::string key;
            if (!String(key) || !Take(':'))
                return false;
            JsonValue member;
            if (!Value(member) || value.members.count(key) != 0)
                return false;
            value.members.emplace(std::move(key), std::move(member));
        } while (Take(','));
        return Take('}');
    }
    // Same shape as Object; "[1,]" fails because Value sees ']' and Number finds no number
    // characters.
    bool Array(JsonValue& value) {
        value.kind = JsonValue::Kind::Array;
        ++pos_;
        if (Take(']'))
            return true;
        do {
            JsonValue item;
            if (!Value(item))
                return false;
            value.items.push_back(std::move(item));
        } while (Take(','));
        return Take(']');
    }
    // Collects the run of characters that may belong to a number (digits, '.', 'e', 'E', '+', and
    // '-' after the first position) and converts it with std::stod. For example, "-12.5e+3" takes
    // all eight characters and gives -12500. A lone "-" fails because `digits` counts only
    // characters after the leading sign.
    bool Number(JsonValue& value) {
        const size_t start = pos_;
        if (pos_ < text_.size() && text_[pos_] == '-')
            ++pos_;
        size_t digits = 0;
        while (pos_ < text_.size() &&
               ((text_[pos_] >= '0' && text_[pos_] <= '9') || text_[pos_] == '.' ||
                text_[pos_] == 'e' || text_[pos_] == 'E' || text_[pos_] == '+' ||
                (text_[pos_] == '-' && pos_ > start))) {
            ++pos_;
            ++digits;
        }
        if (digits == 0)
            return false;
        value.kind = JsonValue::Kind::Number;
        value.number = std::stod(std::string(text_.substr(start, pos_ - start)));
        return true;
    }
    // Chooses one to four bytes by range. For example, U+00E9 gives 0xC0|(0xE9>>6) = 0xC3, then
    // 0x80|(0xE9&0x3F) = 0xA9.
    static void AppendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    // Reads exactly four hex digits of either case, checking length first so it never reads past
    // the end; "00e9" gives 0xE9.
    bool Hex4(unsigned& code) {
        if (pos_ + 4 > text_.size())
            return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = text_[pos_++];
            code <<= 4;
            if (h >= '0' && h <= '9')
                code |= static_cast<unsigned>(h - '0');
            else if (h >= 'a' && h <= 'f')
                code |= static_cast<unsigned>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                code |= static_cast<unsigned>(h - 'A' + 10);
            else
                return false;
        }
        return true;
    }
    // Entered on the opening quote and returns true just after the closing one. Raw characters
    // below 0x20 and a missing closing quote both fail.
    bool String(std::string& out) {
        if (pos_ >= text_.size() || text_[pos_] != '"')
            return false;
        ++pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"')
                return true;
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size())
                return false;
            const char e = text_[pos_++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    unsigned code;
                    if (!Hex4(code))
                        return false;
                    if (code >= 0xD800 && code < 0xDC00) {
                        unsigned low;
                        if (!Word("\\u") || !Hex4(low) || low < 0xDC00 || low >= 0xE000)
                            return false;
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    }
                    AppendUtf8(out, code);
                    break;
                }
                default:
                    return false;
            }
        }
        return false;
    }

    std::string_view text_;
    size_t pos_ = 0;
};

}  // namespace json_detail

// One JSON value, the whole text (blanks around it allowed); nothing when it is not.
inline std::optional<JsonValue> ParseJson(std::string_view text) {
    return json_detail::Parser(text).Document();
}

// Each non-empty line as one JSON value; nothing when any line is not one.
inline std::optional<std::vector<JsonValue>> ParseJsonLines(std::string_view text) {
    // A trailing newline yields no extra value, and a line ending in \r still parses because \r
    // counts as a blank. One bad line discards every value already read.
    std::vector<JsonValue> values;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        if (!line.empty()) {
            std::optional<JsonValue> value = ParseJson(line);
            if (!value)
                return std::nullopt;
            values.push_back(std::move(*value));
        }
        start = end + 1;
    }
    return values;
}

}  // namespace quillora::testing
