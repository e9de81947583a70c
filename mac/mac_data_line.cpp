#include "mac/mac_data_line.h"

#include <optional>

#include "common/text_fields.h"
#include "mac/mac_sample.h"

namespace kelpwise {

namespace {

class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    // "%d": blanks, an optional sign, at least one digit.
    bool integer(int& out) {
        const std::optional<int> value = scanInteger(text_, pos_);
        out = value.value_or(out);
        return value.has_value();
    }

    bool literal(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // "%[^ ,]": one or more characters that are neither a blank nor a comma.
    bool token(std::string_view& out) {
        std::size_t end = pos_;
        while (end < text_.size() && text_[end] != ' ' && text_[end] != ',') {
            ++end;
        }
        if (end == pos_) {
            return false;
        }
        out = text_.substr(pos_, end - pos_);
        pos_ = end;
        return true;
    }

    // "%c": the next character, whatever it is.
    bool character(char& out) {
        if (pos_ >= text_.size()) {
            return false;
        }
        out = text_[pos_++];
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

DataLineFields scanDataLine(std::string_view line) {
    DataLineFields fields;
    Scanner scan{line};
    if (!scan.integer(fields.year)) {
        return fields;
    }
    fields.fieldsRead = 1;
    if (!scan.literal(',') || !scan.integer(fields.month)) {
        return fields;
    }
    fields.fieldsRead = 2;
    if (!scan.literal(',') || !scan.integer(fields.day)) {
        return fields;
    }
    fields.fieldsRead = 3;
    if (!scan.literal(',') || !scan.token(fields.count)) {
        return fields;
    }
    fields.fieldsRead = 4;
    if (!scan.literal(',') || !scan.character(fields.method)) {
        return fields;
    }
    fields.fieldsRead = 5;
    if (!scan.literal(',') || !scan.character(fields.depth)) {
        return fields;
    }
    fields.fieldsRead = 6;
    return fields;
}

bool beginsWithValidDate(std::string_view line) {
    const DataLineFields fields = scanDataLine(line);
    if (fields.fieldsRead < 3) {
        return false;
    }
    MacSample date;
    date.year = fields.year;
    date.month = fields.month;
    date.day = fields.day;
    return date.isValidDate();
}

}  // namespace kelpwise
