#pragma once

#include <QWidget>
#include <vector>

#include "mac/mac_history.h"

class QLabel;
class QTableWidget;

namespace kelpwise {

// Beside the exceedance table: for each season's end, the grade and the percentile of the five
// seasons ending there, the current window highlighted and scrolled into view, and the history
// in plain words under it.
class GradeBySeasonView final : public QWidget {
public:
    explicit GradeBySeasonView(QWidget* parent = nullptr);

    // Shows `history` (macHistory's rows); with none, an empty table and a line that says
    // when it comes.
    void setHistory(const std::vector<SeasonGrade>& history);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showLatest();

    QTableWidget* table_;
    QLabel* words_;
};

}  // namespace kelpwise
