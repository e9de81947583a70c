/*
 * Turns JSON or csv text into plain values that tests can look into. The JSON reader is a
 * recursive descent parser: `read` checks the encoding, then `readValue` picks a branch by the
 * next byte and calls itself again through arrays and objects. Its methods share one cursor,
 * `at_`, which moves forward over `text_`, and one error slot that keeps the first failure. The
 * csv reader is a single pass with one flag for being inside quotes.
 */
#pragma once

// Readers of the grader's machine formats, as strict as the strictest programs that read them:
// JSON as RFC 8259 has it (valid UTF-8 throughout, no raw control characters in strings, no
// lone surrogates in \u escapes), csv as RFC 4180 has it.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_encoding.h"

namespace kelpwise::testing {

// One struct serves for each kind, and `kind` tells which fields have meaning. In an object
// `keys[i]` belongs to `items[i]`, so both vectors must grow together. An array leaves `keys`
// empty.
struct JsonValue {
    enum class Kind { Null, Boolean, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0.0;
    std::string text;               // a string, decoded to UTF-8
    std::vector<JsonValue> items;   // an array's items, or an object's values
    std::vector<std::string> keys;  // an object's keys, in order

    // An object's value for `key`; a null value marked missing when it has none.
    [[nodiscard]] const JsonValue& at(std::string_view key) const {
        // The search is linear and the first match wins, so of two equal keys the later one is out
        // of reach here, though both stay in `keys`. On an array or a scalar there are no keys,
        // and the answer is the missing value.
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == key) {
                return items[i];
            }
        }
        // Being static, it outlives the call, so the returned reference stays valid. It has no
        // keys itself, so chained calls such as `at("x").at("y")` end at a missing value too.
        static const JsonValue kMissing = [] {
            JsonValue value;
            value.missing = true;
            return value;
        }();
        return kMissing;
    }
    bool missing = false;  // the value `at` gives for a key an object does not hold
};

// One reader can be used for many texts, since `read` resets the cursor and the error. It holds
// only a view of the input, so the text must live until `read` returns; the values it gives back
// own their strings.
class StrictJsonReader {
public:
    // The one value `text` holds, or nothing (and `error()` says where) when it is not JSON.
    [[nodiscard]] std::optional<JsonValue> read(std::string_view text) {
        text_ = text;
        at_ = 0;
        error_.clear();
        // Checked once for the whole text, which lets `readString` copy bytes of 0x80 and above as
        // they come.
        if (!isValidUtf8(text)) {
            error_ = "not valid UTF-8";
            return std::nullopt;
        }
        JsonValue value;
        skipSpace();
        if (!readValue(value, 0)) {
            return std::nullopt;
        }
        skipSpace();
        // A value alone is not enough: `[] x` parses as an empty array and is refused here, with
        // the cursor at byte 3.
        if (at_ != text_.size()) {
            fail("text after the value");
            return std::nullopt;
        }
        return value;
    }
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    bool fail(const char* what) {
        // The first message is kept, because the innermost method knows the cause best and its
        // callers may call `fail` again while they unwind. The offset is where the cursor stands
        // at that moment: `[1,]` gives "not a value at byte 3".
        if (error_.empty()) {
            error_ = std::string{what} + " at byte " + std::to_string(at_);
        }
        return false;
    }
    void skipSpace() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' ||
                                      text_[at_] == '\n' || text_[at_] == '\r')) {
            ++at_;
        }
    }
    bool take(char c) {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool takeWord(std::string_view word) {
        // `substr` throws when it starts past the end, so this relies on `at_` never exceeding the
        // size. Near the end it gives a shorter view, which simply doesn't match.
        if (text_.substr(at_, word.size()) == word) {
            at_ += word.size();
            return true;
        }
        return false;
    }

    // Expects the cursor on the value's first byte, with space already skipped, and leaves it just
    // after the value. Whatever is no bracket, quote or known word goes to `readNumber`, which
    // refuses it if it isn't a number: `nul` ends there as "not a value".
    bool readValue(JsonValue& value, int depth) {
        // Bounds the recursion, and so the stack. The outermost value has depth 0, so a number
        // inside 64 arrays has depth 64 and passes, while one inside 65 arrays is refused.
        if (depth > 64) {
            return fail("nested too deep");
        }
        if (at_ >= text_.size()) {
            return fail("a value missing");
        }
        const char c = text_[at_];
        if (c == '{') {
            return readObject(value, depth);
        }
        if (c == '[') {
            return readArray(value, depth);
        }
        if (c == '"') {
            value.kind = JsonValue::Kind::String;
            return readString(value.text);
        }
        if (takeWord("true")) {
            value.kind = JsonValue::Kind::Boolean;
            value.boolean = true;
            return true;
        }
        if (takeWord("false")) {
            value.kind = JsonValue::Kind::Boolean;
            return true;
        }
        if (takeWord("null")) {
            value.kind = JsonValue::Kind::Null;
            return true;
        }
        return readNumber(value);
    }

    bool readObject(JsonValue& value, int depth) {
        value.kind = JsonValue::Kind::Object;
        ++at_;
        skipSpace();
        // An empty object is settled before the loop, because the loop demands a key on each
        // round. That is also why a comma just before the brace is refused.
        if (take('}')) {
            return true;
        }
        do {
            skipSpace();
            std::string key;
            // `readString` steps over the opening quote unseen, so the quote must be tested first.
            // If the string itself is bad, its own error stands and "a key missing" is dropped.
            if (at_ >= text_.size() || text_[at_] != '"' || !readString(key)) {
                return fail("a key missing");
            }
            skipSpace();
            if (!take(':')) {
                return fail("':' missing");
            }
            skipSpace();
            JsonValue item;
            // No `fail` here, as the inner call has already recorded the reason.
            if (!readValue(item, depth + 1)) {
                return false;
            }
            value.keys.push_back(std::move(key));
            value.items.push_back(std::move(item));
            skipSpace();
        } while (take(','));
        return take('}') || fail("'}' missing");
    }

    bool readArray(JsonValue& value, int depth) {
        value.kind = JsonValue::Kind::Array;
        ++at_;
        skipSpace();
        // As with objects, only this early test accepts an empty list; after a comma the loop
        // needs another value.
        if (take(']')) {
            return true;
        }
        do {
            skipSpace();
            JsonValue item;
            if (!readValue(item, depth + 1)) {
                return false;
            }
            value.items.push_back(std::move(item));
            skipSpace();
        } while (take(','));
        return take(']') || fail("']' missing");
    }

    bool readHex4(std::uint32_t& code) {
        if (at_ + 4 > text_.size()) {
            return fail("a \\u escape cut short");
        }
        const char* first = text_.data() + at_;
        const auto [end, error] = std::from_chars(first, first + 4, code, 16);
        // `from_chars` stops at the first byte that is no hex digit and still reports success, so
        // the end must be compared too: `00g1` would otherwise pass as 0.
        if (error != std::errc{} || end != first + 4) {
            return fail("a bad \\u escape");
        }
        at_ += 4;
        return true;
    }

    // Picks one to four bytes by the size of `code`, six bits to each continuation byte. For 0xE9
    // the lead is 0xC0 | 3 = 0xC3 and the next byte is 0x80 | 0x29 = 0xA9. Surrogates must be
    // ruled out or joined before the call.
    static void appendUtf8(std::string& out, std::uint32_t code) {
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

    bool readString(std::string& out) {
        ++at_;  // the opening quote
        while (at_ < text_.size()) {
            // The cast matters where `char` is signed: a UTF-8 byte would be negative and count as
            // a control character in the test below.
            const auto c = static_cast<unsigned char>(text_[at_++]);
            if (c == '"') {
                return true;
            }
            if (c < 0x20) {
                return fail("a raw control character in a string");
            }
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (at_ >= text_.size()) {
                break;
            }
            const char escaped = text_[at_++];
            switch (escaped) {
                case '"':
                case '\\':
                case '/':
                    out += escaped;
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
                    std::uint32_t code = 0;
                    if (!readHex4(code)) {
                        return false;
                    }
                    // A low half is tested first because it can only be valid right after a high
                    // one, and the branch below consumes it there.
                    if (code >= 0xDC00 && code <= 0xDFFF) {
                        return fail("a lone low surrogate");
                    }
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        std::uint32_t low = 0;
                        if (!takeWord("\\u") || !readHex4(low) || low < 0xDC00 || low > 0xDFFF) {
                            return fail("a lone high surrogate");
                        }
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    }
                    appendUtf8(out, code);
                    break;
                }
                default:
                    return fail("an unknown escape");
            }
        }
        return fail("a string not closed");
    }

    // Walks the JSON grammar by hand before converting, since `from_chars` alone would also take
    // forms such as `01` or `1.`. The conversion then gets exactly the bytes from `start` to the
    // cursor.
    bool readNumber(JsonValue& value) {
        const std::size_t start = at_;
        const auto digits = [&] {
            const std::size_t from = at_;
            while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
                ++at_;
            }
            return at_ - from;
        };
        take('-');
        if (take('0')) {
            if (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
                return fail("a number with a leading zero");
            }
        } else if (digits() == 0) {
            return fail("not a value");
        }
        if (take('.') && digits() == 0) {
            return fail("no digits after '.'");
        }
        if (take('e') || take('E')) {
            if (!take('+')) {
                take('-');
            }
            if (digits() == 0) {
                return fail("no digits in the exponent");
            }
        }
        value.kind = JsonValue::Kind::Number;
        const char* first = text_.data() + start;
        std::from_chars(first, text_.data() + at_, value.number);
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::string error_;
};

// The records of csv text, each a list of fields, quotes removed.
inline std::vector<std::vector<std::string>> csvRecords(std::string_view text) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote must be tried before a single one, or it would end the quoting. So
            // `"x(""y"")"` gives `x("y")`.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            record.push_back(std::move(field));
            // A moved-from string has no promised content, so it is cleared before it is filled
            // again.
            field.clear();
        } else if (c == '\n') {
            // The line feed closes the last field even if it is empty, so `,,` and a line feed
            // give three empty fields. A record is stored only here, so the text must end its last
            // line.
            record.push_back(std::move(field));
            field.clear();
            records.push_back(std::move(record));
            record.clear();
        } else if (c != '\r') {
            field += c;
        }
    }
    return records;
}

}  // namespace kelpwise::testing
