#include "gui/grade_by_season_view.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/qt_text.h"
#include "gui/widgets.h"

namespace kelpwise {

namespace {

// The columns of the table, one a season's end in each row.
constexpr int kGradeColumn = 0;
constexpr int kPercentileColumn = 1;

}  // namespace

GradeBySeasonView::GradeBySeasonView(QWidget* parent)
    : QWidget(parent), table_(new QTableWidget(0, 2)), words_(plainLabel(QString{})) {
    setObjectName(QStringLiteral("gradeBySeason"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    table_->setObjectName(QStringLiteral("gradeBySeasonTable"));
    table_->setAccessibleName(QStringLiteral("Grade by season"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Grade"), QStringLiteral("95th %ile")});
    table_->horizontalHeader()->setAccessibleName(QStringLiteral("Grade and 95th percentile"));
    table_->verticalHeader()->setAccessibleName(QStringLiteral("Season"));
    table_->setCornerButtonEnabled(false);  // nothing to select
    // The corner button is still a control a screen reader reaches: it names the table.
    for (QAbstractButton* corner : table_->findChildren<QAbstractButton*>()) {
        corner->setAccessibleName(QStringLiteral("Grade by season"));
    }
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 4);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // As tall as the exceedance table beside it, never taller: the seasons scroll.
    table_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    layout->addWidget(table_, 1);
    table_->viewport()->installEventFilter(this);
    words_->setObjectName(QStringLiteral("historyWords"));
    words_->setWordWrap(true);
    layout->addWidget(words_);
    setHistory({});
}

void GradeBySeasonView::setHistory(const std::vector<SeasonGrade>& history) {
    table_->setRowCount(static_cast<int>(history.size()));
    QStringList seasons;
    for (std::size_t i = 0; i < history.size(); ++i) {
        const SeasonGrade& row = history[i];
        const int line = static_cast<int>(i);
        seasons << QString::number(row.season);
        auto* grade = new QTableWidgetItem(
            row.grade == MacGrade::None ? QStringLiteral("-") : toQString(gradeText(row.grade)));
        auto* percentile =
            new QTableWidgetItem(row.percentile ? QString::number(row.percentile->value(), 'f', 1)
                                                : QStringLiteral("-"));
        grade->setTextAlignment(Qt::AlignCenter);
        percentile->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The current window, the last, stands out: bold on a pale tint, not a selection.
        if (i + 1 == history.size()) {
            QColor tint = palette().highlight().color();
            tint.setAlpha(60);
            for (QTableWidgetItem* item : {grade, percentile}) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
                item->setBackground(tint);
            }
        }
        table_->setItem(line, kGradeColumn, grade);
        table_->setItem(line, kPercentileColumn, percentile);
    }
    table_->setVerticalHeaderLabels(seasons);
    showLatest();
    words_->setText(history.empty() ? QStringLiteral("Calculate MAC to see the grade at every "
                                                     "season's end.")
                                    : toQString(historyWords(history)));
}

void GradeBySeasonView::showLatest() {
    if (table_->rowCount() > 0) {
        table_->scrollToItem(table_->item(table_->rowCount() - 1, kGradeColumn));
    }
}

bool GradeBySeasonView::eventFilter(QObject* watched, QEvent* event) {
    // A table not yet laid out scrolls nowhere: once its rows have their room, the latest
    // comes into view.
    if (watched == table_->viewport() && event->type() == QEvent::Resize) {
        showLatest();
    }
    return false;
}

}  // namespace kelpwise
