/*
 * Presents the graded sites as a Qt table model, with a proxy that filters and sorts them. The
 * model answers each cell from its row: displayed gives the text or number shown, sortKey the
 * value that orders it. The proxy reaches the rows through these two roles, matching shown texts
 * in filterAcceptsRow and comparing sort keys in lessThan, so a change to a displayed text also
 * changes what the filter finds. gradeCounts works the same way, turning the MAC texts shown back
 * into ranks to count them.
 */
#include "gui/site_rows_model.h"

#include <QBrush>
#include <QColor>
#include <array>
#include <string_view>

#include "gui/qt_text.h"
#include "mac/mac_certainty.h"
#include "mac/mac_history.h"
#include "mac/table_import.h"
#include "sfrg/sfrg_grade.h"

namespace kelpwise {

namespace {

// headerData reads both texts as Latin-1, so a character outside that set would come out garbled.
struct ColumnTexts {
    const char* heading;
    const char* tip;
};

// Indexed by SiteColumn.
constexpr std::array<ColumnTexts, static_cast<std::size_t>(SiteColumn::Count)> kColumns{{
    {"File", "The file read"},
    {"Site", "The site's name"},
    {"Latest season", "The latest season of the data"},
    {"Samples", "Samples in the five latest seasons"},
    {"Hazen 95th", "The Hazen 95th percentile of the five latest seasons"},
    {"MAC", "The MAC grade"},
    {"Extent", "Whether the data set is complete or interim"},
    {"Season 1", "Samples in the latest season"},
    {"Season 2", "Samples in the season before the latest"},
    {"Season 3", "Samples in the third season back"},
    {"Season 4", "Samples in the fourth season back"},
    {"Season 5", "Samples in the fifth season back"},
    {"SIC", "The SIC category the saved assessment holds"},
    {"SFRG", "The SFRG grade the saved assessment holds"},
    {"Follow-up", "The two grades an SFRG follow-up lies between"},
    {"Certainty", "The grades the 90 % range of the percentile spans"},
    {"History", "The MAC at every season's end, in words"},
}};

// Shown in the MAC column, where the proxy compares it exactly with the grade chosen. The window's
// filter entry must keep the same spelling and case.
constexpr std::string_view kNotGraded = "not graded";
const QColor kNotGradedColour{255, 228, 225};  // rows that were not graded stand out

// Why a row was not graded, or what its reading said: its messages, the rows left out last.
QString messagesText(const GradeResult& row) {
    QString text;
    for (const RecordedMessage& message : row.messages) {
        // A graded row did not fail, so its failure messages are dropped; a row that was not
        // graded keeps them all.
        if (row.graded && isFailureMessage(message)) {
            continue;
        }
        if (!text.isEmpty()) {
            text += QLatin1Char('\n');
        }
        text += toQString(message.caption + ": " + message.text);
    }
    return text;
}

// A missing text becomes an empty QString, which is still a valid QVariant. sortKey has to turn it
// into no value itself.
QString optionalText(const std::optional<std::string>& text) {
    return text ? toQString(*text) : QString{};
}

QVariant rankOrNothing(const std::optional<int>& rank) {
    return rank ? QVariant{*rank} : QVariant{};
}

QVariant displayed(const SiteRow& site, SiteColumn column) {
    const GradeResult& r = site.result;
    // The seasons count back from the latest, 0 being the latest.
    const auto season = [&r](int i) {
        return r.graded ? QVariant{r.seasonSamples.at(static_cast<std::size_t>(i))} : QVariant{};
    };
    switch (column) {
        case SiteColumn::File:
            return toQString(r.file);
        case SiteColumn::Site:
            return toQString(r.site);
        case SiteColumn::LatestSeason:
            // A season of 0 means that none is known; the cell stays blank instead of showing 0.
            // This does not depend on the grade, so a row that was not graded can still show its
            // season.
            return r.latestSeason != 0 ? QVariant{r.latestSeason} : QVariant{};
        case SiteColumn::Samples:
            return r.graded ? QVariant{r.samples} : QVariant{};
        case SiteColumn::Hazen:
            // Rounded for display alone: 12.31 and 12.34 both show as 12.3, while sortKey still
            // orders them by the full value.
            return r.graded ? QVariant{QString::number(r.hazenPercentile, 'f', 1)} : QVariant{};
        case SiteColumn::Mac:
            return r.graded ? toQString(r.grade) : toQString(kNotGraded);
        case SiteColumn::Extent:
            return r.graded ? toQString(r.dataSetExtent) : QVariant{};
        case SiteColumn::Season1:
        case SiteColumn::Season2:
        case SiteColumn::Season3:
        case SiteColumn::Season4:
        case SiteColumn::Season5:
            // The distance from Season1 is the index: Season3 gives 2, the third entry of
            // seasonSamples. The five enumerators must stay consecutive and in this order.
            return season(static_cast<int>(column) - static_cast<int>(SiteColumn::Season1));
        case SiteColumn::Sic:
            return optionalText(r.sic);
        case SiteColumn::Sfrg:
            return optionalText(r.sfrg);
        case SiteColumn::Followup:
            return optionalText(r.followup);
        case SiteColumn::Certainty:
            return r.graded && r.certainty ? toQString(spannedGrades(*r.certainty)) : QVariant{};
        case SiteColumn::History:
            return r.graded && !r.history.empty() ? toQString(historyWords(r.history)) : QVariant{};
        case SiteColumn::Count:
            break;
    }
    return {};
}

// Gives ranks or unrounded numbers where the shown text would sort wrongly: as text, "High" would
// come before "Low". An invalid QVariant means no value, which lessThan puts last. A saved text
// without a known rank ends up there too, although its cell shows it.
QVariant sortKey(const SiteRow& site, SiteColumn column) {
    const GradeResult& r = site.result;
    switch (column) {
        case SiteColumn::Hazen:
            return r.graded ? QVariant{r.hazenPercentile} : QVariant{};
        case SiteColumn::Mac:
            return r.graded ? rankOrNothing(macGradeRank(r.grade)) : QVariant{};
        case SiteColumn::Sic:
            return r.sic ? rankOrNothing(sicRank(*r.sic)) : QVariant{};
        case SiteColumn::Sfrg:
            return r.sfrg ? rankOrNothing(sfrgRank(*r.sfrg, r.followup)) : QVariant{};
        // The factor 8 leaves room for the second grade: a lowGrade of 0 with a highGrade of 2
        // gives 2, while 1 with 1 gives 9. The order holds as long as the grade values stay below
        // 8.
        case SiteColumn::Certainty:
            // By the better end of the range, then the poorer.
            return r.graded && r.certainty ? QVariant{static_cast<int>(r.certainty->lowGrade) * 8 +
                                                      static_cast<int>(r.certainty->highGrade)}
                                           : QVariant{};
        default: {
            QVariant shown = displayed(site, column);
            // An empty text (no follow-up, a file that names no site) is no value either.
            if (shown.typeId() == QMetaType::QString && shown.toString().isEmpty()) {
                return {};
            }
            return shown;
        }
    }
}

}  // namespace

// The match is exact, case included. The rank is the enumerator's own value, which gradeCounts
// also uses as an index, so the values of A to D must run from 0 to 3.
std::optional<int> macGradeRank(const std::string& grade) {
    for (const MacGrade g : {MacGrade::A, MacGrade::B, MacGrade::C, MacGrade::D}) {
        if (grade == gradeText(g)) {
            return static_cast<int>(g);
        }
    }
    return std::nullopt;
}

std::optional<int> sicRank(const std::string& category) {
    static constexpr std::array<std::string_view, 5> kCategories{"Very Low", "Low", "Moderate",
                                                                 "High", "Very High"};
    // In any case: a table spells one category "Very low".
    const QString shown = toQString(category);
    // The rank is the place in the array: "very low" gives 0 and "Very High" gives 4, so the
    // array's order is the sort order.
    for (std::size_t i = 0; i < kCategories.size(); ++i) {
        if (shown.compare(toQString(kCategories.at(i)), Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::optional<int> sfrgRank(const std::string& grade, const std::optional<std::string>& followup) {
    for (int value = static_cast<int>(SfrgGrade::VeryGood);
         value <= static_cast<int>(SfrgGrade::VeryPoor); ++value) {
        const auto g = static_cast<SfrgGrade>(value);
        // A follow-up value is recognised by the pair of grades in `followup`, not by `grade`;
        // without that text it cannot match. Any other value is recognised by its description. The
        // enumerator is the rank, so the order of SfrgGrade decides where follow-ups sort.
        if (isFollowup(g) ? followup && *followup == followupBetweenText(g)
                          : grade == describeSfrgGrade(g)) {
            return value;
        }
    }
    return std::nullopt;
}

int SiteRowsModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so Qt expects 0 under a valid parent.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int SiteRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(SiteColumn::Count);
}

QVariant SiteRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
        return {};
    }
    const SiteRow& site = row(index.row());
    const auto column = static_cast<SiteColumn>(index.column());
    switch (role) {
        case Qt::DisplayRole:
            return displayed(site, column);
        case kSortRole:
            return sortKey(site, column);
        case Qt::ToolTipRole: {
            // The certainty cell shows the grades spanned, so its tip gives the range behind them
            // in place of the row's messages.
            if (column == SiteColumn::Certainty && site.result.graded && site.result.certainty) {
                return toQString("90 % range " + certaintyRange(*site.result.certainty));
            }
            const QString messages = messagesText(site.result);
            return messages.isEmpty() ? QVariant{} : QVariant{messages};
        }
        case Qt::BackgroundRole:
            return site.result.graded ? QVariant{} : QVariant{QBrush{kNotGradedColour}};
        case Qt::TextAlignmentRole:
            return column == SiteColumn::File || column == SiteColumn::Site ||
                           column == SiteColumn::History
                       ? QVariant{}
                       : QVariant{static_cast<int>(Qt::AlignCenter)};
        default:
            return {};
    }
}

QVariant SiteRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        // Row headings are left to Qt, which numbers them from 1.
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    const ColumnTexts& texts = kColumns.at(static_cast<std::size_t>(section));
    if (role == Qt::DisplayRole) {
        return QString::fromLatin1(texts.heading);
    }
    if (role == Qt::ToolTipRole) {
        return QString::fromLatin1(texts.tip);
    }
    return {};
}

void SiteRowsModel::append(std::vector<SiteRow> rows) {
    if (rows.empty()) {
        // An empty insertion would give beginInsertRows a last row before the first, which Qt does
        // not allow.
        return;
    }
    const int first = rowCount();
    // The range is inclusive: two rows added to three give 3 to 4. It has to be announced before
    // rows_ grows, or the proxy and the view lose step with the model.
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    for (SiteRow& row : rows) {
        rows_.push_back(std::move(row));
    }
    endInsertRows();
}

void SiteRowsModel::clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

std::vector<GradeResult> SiteRowsModel::results() const {
    std::vector<GradeResult> results;
    results.reserve(rows_.size());
    for (const SiteRow& row : rows_) {
        results.push_back(row.result);
    }
    return results;
}

void SiteRowsFilter::setText(const QString& text) {
    text_ = text;
    invalidateFilter();
}

void SiteRowsFilter::setGrade(const QString& grade) {
    grade_ = grade;
    invalidateFilter();
}

// Both conditions must hold: the MAC text equals the grade chosen, and at least one column
// contains the text typed. An empty condition lets every row through.
bool SiteRowsFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    const QAbstractItemModel& model = *sourceModel();
    const auto shown = [&](SiteColumn column) {
        return model.index(sourceRow, static_cast<int>(column), sourceParent).data().toString();
    };
    if (!grade_.isEmpty() && shown(SiteColumn::Mac) != grade_) {
        return false;
    }
    if (text_.isEmpty()) {
        return true;
    }
    for (int column = 0; column < model.columnCount(sourceParent); ++column) {
        if (shown(static_cast<SiteColumn>(column)).contains(text_, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

bool SiteRowsFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QVariant a = left.data(kSortRole);
    const QVariant b = right.data(kSortRole);
    // A row without a value goes last whichever way the column is sorted: the view reverses
    // this order for a descending sort, so it is reversed here too.
    if (!a.isValid() || !b.isValid()) {
        const bool ascending = sortOrder() == Qt::AscendingOrder;
        // With a value only in b, descending order returns true here; the view's reversal then
        // puts a last. Two rows without values are equal, since neither is less than the other.
        return ascending ? a.isValid() && !b.isValid() : !a.isValid() && b.isValid();
    }
    // One text is enough to compare both as text, ignoring case; numbers and ranks are compared as
    // doubles below.
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString) {
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) < 0;
    }
    return a.toDouble() < b.toDouble();
}

QString gradeCounts(const QAbstractItemModel& shown) {
    std::array<int, 5> counts{};  // A..D, not graded
    const int mac = static_cast<int>(SiteColumn::Mac);
    for (int row = 0; row < shown.rowCount(); ++row) {
        const std::optional<int> rank =
            macGradeRank(toStdString(shown.index(row, mac).data().toString()));
        // A text without a rank, such as "not graded", is counted in the last slot.
        ++counts.at(rank ? static_cast<std::size_t>(*rank) : counts.size() - 1);
    }
    QString text;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (!text.isEmpty()) {
            text += QStringLiteral(" \u00b7 ");
        }
        // The last slot has no MacGrade of its own, so it takes the "not graded" text.
        text += (i + 1 < counts.size() ? toQString(gradeText(static_cast<MacGrade>(i)))
                                       : toQString(kNotGraded)) +
                QLatin1Char(' ') + QString::number(counts.at(i));
    }
    return text;
}

}  // namespace kelpwise
