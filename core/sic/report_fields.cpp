/*
 * Turns single checklist values into SIC report words and back, and steps through the report's
 * lines. Reading compares leading characters, and a direction, site type or sentence that is not
 * recognised leaves the caller's value as it was. ReportCursor holds the current line, which the
 * template readers test before they split it into fields.
 */
#include "sic/report_fields.h"

#include <array>
#include <climits>

#include "common/text_fields.h"

namespace kelpwise {

std::string directionText(CompassDirection direction) {
    static constexpr std::array<std::string_view, 9> kTexts{
        "No direction selected", " North ", " North East", " East ", " South East ", " South ",
        " South West ",          " West ",  " North West "};
    if (direction < 1 || direction > 8) {
        return std::string{kTexts[0]};
    }
    return std::string{kTexts[static_cast<std::size_t>(direction)]};
}

CompassDirection directionOf(std::string_view field, CompassDirection current) {
    // The compound names also begin with " Nort", so they are tested before plain North is given:
    // " North West " fails " North Eas", agrees with " North Wes" and gives 8.
    if (agreesOver(field, " North", 5)) {
        if (agreesOver(field, " North East", 10)) {
            return 2;
        }
        return agreesOver(field, " North West", 10) ? 8 : 1;
    }
    if (agreesOver(field, " South", 5)) {
        if (agreesOver(field, " South East", 10)) {
            return 4;
        }
        return agreesOver(field, " South West", 10) ? 6 : 5;
    }
    if (agreesOver(field, " East", 4)) {
        return 3;
    }
    if (agreesOver(field, " West", 4)) {
        return 7;
    }
    return current;
}

std::string_view siteTypeWord(int siteType) {
    switch (siteType) {
        case 0:
            return "Open Coastal Beach";
        case 1:
            return "Estuarine";
        case 2:
            return "Enclosed Bay";
        default:
            return "Other";
    }
}

int siteTypeOf(std::string_view field, int current) {
    for (int type = 0; type <= 3; ++type) {
        if (agreesOver(field, siteTypeWord(type), 5)) {
            return type;
        }
    }
    return current;  // an unknown word keeps the import default
}

bool ReportCursor::next() {
    if (reader_.readLine(line_)) {
        return true;
    }
    // Otherwise the last line could match again after the end.
    line_ = {};
    return false;
}

bool ReportCursor::beginsWith(std::string_view text, std::size_t n) const {
    return agreesOver(line_, text, n);
}

std::vector<std::string_view> ReportCursor::fields() const {
    return splitFields(line_);
}

std::string_view fieldOr(const std::vector<std::string_view>& fields, std::size_t k) {
    // Testing k >= 1 keeps k - 1 from wrapping round when k is 0.
    return k >= 1 && k <= fields.size() ? fields[k - 1] : std::string_view{};
}

int wholeMetres(double value) {
    // The negated test also catches NaN, which fails every comparison and ends as 0. Casting a
    // number outside int range would be undefined.
    if (!(value > INT_MIN && value < INT_MAX)) {
        return value > 0 ? INT_MAX : (value < 0 ? INT_MIN : 0);
    }
    // Cuts toward zero: 12.9 gives 12.
    return static_cast<int>(value);
}

void writeAnswerSentence(LineWriter& out, YesNoAnswer answer, const AnswerSentences& sentences) {
    if (answer == YesNoAnswer::Yes) {
        out.text("\n").text(sentences.yes);
    } else if (answer == YesNoAnswer::No) {
        out.text("\n").text(sentences.no);
    }
}

void readAnswerSentence(const ReportCursor& cursor, YesNoAnswer& answer,
                        const AnswerSentences& sentences) {
    if (sentences.compared == 0) {
        return;  // a question the report does not answer in a sentence (is there a beach?)
    }
    if (cursor.beginsWith(sentences.yes, sentences.compared)) {
        answer = YesNoAnswer::Yes;
    }
    // No wins if both sentences agree, so the count must go past their common start, such as the 9
    // characters of "There is " in the river sentences.
    if (cursor.beginsWith(sentences.no, sentences.compared)) {
        answer = YesNoAnswer::No;
    }
}

}  // namespace kelpwise
