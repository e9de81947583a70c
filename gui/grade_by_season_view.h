#pragma once

#include <QWidget>
#include <vector>

#include "mac/mac_history.h"

class QLabel;
class QTableWidget;

namespace kelpwise {

// A compact row under the chart: for each season's end, the grade and the percentile of the
// five seasons ending there, the current window highlighted, and the history in plain words.
class GradeBySeasonView final : public QWidget {
public:
    explicit GradeBySeasonView(QWidget* parent = nullptr);

    // Shows `history` (macHistory's rows); none hides the row.
    void setHistory(const std::vector<SeasonGrade>& history);

private:
    QTableWidget* table_;
    QLabel* words_;
};

}  // namespace kelpwise
