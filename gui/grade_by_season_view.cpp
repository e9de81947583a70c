#include "gui/grade_by_season_view.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/qt_text.h"
#include "gui/widgets.h"

namespace kelpwise {

namespace {

// The rows of the table, one a season's end in each column.
constexpr int kGradeRow = 0;
constexpr int kPercentileRow = 1;

}  // namespace

GradeBySeasonView::GradeBySeasonView(QWidget* parent)
    : QWidget(parent), table_(new QTableWidget(2, 0)), words_(plainLabel(QString{})) {
    setObjectName(QStringLiteral("gradeBySeason"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plainLabel(QStringLiteral("Grade by season")));
    table_->setObjectName(QStringLiteral("gradeBySeasonTable"));
    table_->setAccessibleName(QStringLiteral("Grade by season"));
    table_->horizontalHeader()->setAccessibleName(QStringLiteral("Season"));
    table_->verticalHeader()->setAccessibleName(QStringLiteral("Grade and 95th percentile"));
    table_->setVerticalHeaderLabels({QStringLiteral("Grade"), QStringLiteral("95th %ile")});
    table_->setCornerButtonEnabled(false);  // nothing to select
    // The corner button is still a control a screen reader reaches: it names the rows.
    for (QAbstractButton* corner : table_->findChildren<QAbstractButton*>()) {
        corner->setAccessibleName(QStringLiteral("Grade by season"));
    }
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(table_);
    words_->setObjectName(QStringLiteral("historyWords"));
    layout->addWidget(words_);
    setHistory({});
}

void GradeBySeasonView::setHistory(const std::vector<SeasonGrade>& history) {
    table_->setColumnCount(static_cast<int>(history.size()));
    QStringList seasons;
    for (std::size_t i = 0; i < history.size(); ++i) {
        const SeasonGrade& row = history[i];
        const int column = static_cast<int>(i);
        seasons << QString::number(row.season);
        auto* grade = new QTableWidgetItem(
            row.grade == MacGrade::None ? QStringLiteral("-") : toQString(gradeText(row.grade)));
        auto* percentile =
            new QTableWidgetItem(row.percentile ? QString::number(row.percentile->value(), 'f', 1)
                                                : QStringLiteral("-"));
        grade->setTextAlignment(Qt::AlignCenter);
        percentile->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The current window, the last, stands out.
        if (i + 1 == history.size()) {
            for (QTableWidgetItem* item : {grade, percentile}) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
                item->setBackground(palette().highlight());
                item->setForeground(palette().highlightedText());
            }
        }
        table_->setItem(kGradeRow, column, grade);
        table_->setItem(kPercentileRow, column, percentile);
    }
    table_->setHorizontalHeaderLabels(seasons);
    // Two rows and a header, and room for a horizontal scroll bar: no more height than that.
    int height = table_->horizontalHeader()->sizeHint().height() + 2 * table_->frameWidth() +
                 table_->horizontalScrollBar()->sizeHint().height();
    for (int row = 0; row < table_->rowCount(); ++row) {
        height += table_->verticalHeader()->sectionSizeHint(row);
    }
    table_->setFixedHeight(height);
    if (!history.empty()) {
        table_->scrollToItem(table_->item(kGradeRow, table_->columnCount() - 1));
    }
    words_->setText(toQString(historyWords(history)));
    setVisible(!history.empty());
}

}  // namespace kelpwise
