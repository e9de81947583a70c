#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <functional>
#include <initializer_list>
#include <vector>

namespace kelpwise {

// The hazard questions of a page: each has an "Is it present?" and a "Causes an effect?" box
// (and maybe a text that is enabled and disabled with it), and each click writes its
// impact row at once.
class HazardQuestions {
public:
    struct Question {
        int number;
        QCheckBox* present;
        QCheckBox* effect;
        QLabel* text = nullptr;
    };
    // How the boxes reach the record: row `question`'s present and effect marks.
    struct Record {
        std::function<void(int, bool)> setPresent;
        std::function<void(int, bool)> setCausesEffect;
        std::function<bool(int)> present;
        std::function<bool(int)> causesEffect;
    };

    explicit HazardQuestions(Record record) : record_(std::move(record)) {}

    // Adds a question whose boxes show the record's marks and follow the click rules.
    void add(const Question& question);
    // Ticked: the effect box becomes available. Unticked: the effect box is unticked and
    // disabled, and both marks of the row are cleared.
    void applyPresentRule(int number);
    void applyPresentRuleToAll();
    // A question switched off by a discharge answer of No, or on again by Yes.
    void setAvailable(int number, bool available);
    // The OK store: every row as the boxes show it.
    void storeAll();

    [[nodiscard]] const Question& question(int number) const;

private:
    Record record_;
    std::vector<Question> questions_;
};

// How a checklist's boxes reach its record.
template <typename Checklist>
HazardQuestions::Record hazardRecordOf(Checklist& record) {
    return {[&record](int k, bool on) { record.setPresent(k, on); },
            [&record](int k, bool on) { record.setCausesEffect(k, on); },
            [&record](int k) { return record.impacts[static_cast<std::size_t>(k)].present; },
            [&record](int k) { return record.impacts[static_cast<std::size_t>(k)].causesEffect; }};
}

// One hazard question as a page lays it out.
struct HazardQuestionText {
    int number;
    const char* text;
    int present;
    int effect;
    int textControl = 0;  // 0: the text has no number of its own
};

// A group of hazard questions in rows: text, "Is it present?", "Causes an effect?". The
// effect boxes start disabled, until the present-box rule has run.
QGroupBox* hazardQuestionGroup(const QString& title, std::initializer_list<HazardQuestionText> rows,
                               HazardQuestions& questions);

}  // namespace kelpwise
