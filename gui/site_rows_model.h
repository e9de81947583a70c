#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

#include "grade/grade_site.h"

namespace kelpwise {

// One row of the Sites window: a graded file, or one site of a sample table, as the grader
// grades it.
struct SiteRow {
    GradeResult result;
    bool savedAssessment = false;  // the file is a saved assessment (.fws, .all)
    std::size_t siteIndex = 0;     // the site's place among its table's sites
};

// The columns, in order.
enum class SiteColumn : int {
    File,
    Site,
    LatestSeason,
    Samples,
    Hazen,
    Mac,
    Extent,
    Season1,  // the latest season's sample count, then the four before it
    Season2,
    Season3,
    Season4,
    Season5,
    Sic,
    Sfrg,
    Followup,
    Certainty,
    History,
    Count
};

// The role that orders a column: grades by their rank (A before D, Very Good before Very Poor,
// Very Low before Very High), numbers as numbers; nothing where a row has no value, which sorts
// last in either direction.
inline constexpr int kSortRole = Qt::UserRole + 1;

// A grade's place in its order, or nothing for a text that is no grade of it.
[[nodiscard]] std::optional<int> macGradeRank(const std::string& grade);
[[nodiscard]] std::optional<int> sicRank(const std::string& category);
// An SFRG grade as saved; a follow-up ("Followup", between `followup`) stands between its two.
[[nodiscard]] std::optional<int> sfrgRank(const std::string& grade,
                                          const std::optional<std::string>& followup);

// The rows read so far, in the order read: the grader's order.
class SiteRowsModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;

    void append(std::vector<SiteRow> rows);
    void clear();
    [[nodiscard]] const std::vector<SiteRow>& rows() const { return rows_; }
    [[nodiscard]] const SiteRow& row(int index) const {
        return rows_.at(static_cast<std::size_t>(index));
    }
    // The grader's rows, in order.
    [[nodiscard]] std::vector<GradeResult> results() const;

private:
    std::vector<SiteRow> rows_;
};

// What the table shows of the model: the rows whose text matches the filter and whose MAC is
// the grade chosen, sorted by the sort role.
class SiteRowsFilter final : public QSortFilterProxyModel {
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // Every text a row shows holds `text`, in any case; empty: every row.
    void setText(const QString& text);
    // The MAC grade shown ("A".."D"), "not graded", or empty for every grade.
    void setGrade(const QString& grade);

protected:
    [[nodiscard]] bool filterAcceptsRow(int sourceRow,
                                        const QModelIndex& sourceParent) const override;
    [[nodiscard]] bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QString text_;
    QString grade_;
};

// The label above the table: "A 3 · B 1 · C 0 · D 2 · not graded 1" of the rows shown.
[[nodiscard]] QString gradeCounts(const QAbstractItemModel& shown);

}  // namespace kelpwise
