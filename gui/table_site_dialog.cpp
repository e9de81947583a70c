/*
 * Lets the user pick one site of a table that has already been read, and correct which columns
 * hold the site, the date and the count. The constructor builds the widgets and has showTable fill
 * them. A changed column box leads to columnsChanged, which gathers the boxes' state with
 * chosenColumns, reads the table again and passes the new result to showTable. One role index ties
 * together the boxes, their captions and the picks handed back. The caller takes the outcome from
 * choice, which also works once the dialog has closed.
 */
#include "gui/table_site_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "gui/checklist/checklist_layouts.h"
#include "gui/dialog_units.h"
#include "gui/qt_text.h"
#include "gui/widgets.h"

namespace kelpwise {

namespace {

// What a column box's item stands for, beside a column's index.
constexpr int kNotChosen = -1;
// Both markers are negative so that they can't collide with a column index, which counts from 0.
constexpr int kNoColumn = -2;

// Pads with zeros to a fixed width: year 2024, month 1, day 5 gives 2024-01-05.
QString isoDate(const SampleDate& date) {
    return QStringLiteral("%1-%2-%3")
        .arg(date.year, 4, 10, QLatin1Char('0'))
        .arg(date.month, 2, 10, QLatin1Char('0'))
        .arg(date.day, 2, 10, QLatin1Char('0'));
}

QString explanation(const TableReadResult& table, const QString& file) {
    if (table.sites.empty()) {
        // An unclear role can be settled in the boxes, so the text asks for that; otherwise it
        // only says that these columns don't work.
        return table.columns.anyUnclear()
                   ? QStringLiteral(
                         "Which columns of \"%1\" are the site, the date and the "
                         "count is not clear. Choose them below.")
                         .arg(file)
                   : QStringLiteral("\"%1\" cannot be read with these columns.").arg(file);
    }
    QString text =
        table.sites.size() > 1
            ? QStringLiteral("\"%1\" holds the samples of %2 sites. Choose the site to import.")
                  .arg(file, QString::number(table.sites.size()))
            : QStringLiteral("\"%1\" holds the samples of one site.").arg(file);
    if (table.dayMonthAmbiguous) {
        text += QStringLiteral(
            " Its dates are written with the day and month before the year, and each reads "
            "either way: the ranges below read them day first.");
    }
    return text;
}

}  // namespace

QString TableSiteDialog::rowText(const TableSite& site) {
    const QString name = site.name.empty() ? QStringLiteral("(no name)") : toQString(site.name);
    const std::size_t count = site.samples.size();
    const QString samples =
        count == 1 ? QStringLiteral("1 sample") : QStringLiteral("%1 samples").arg(count);
    // A single date replaces the range when both ends fall on the same day, as with one sample.
    const QString range =
        site.earliest == site.latest
            ? isoDate(site.earliest)
            : QStringLiteral("%1 to %2").arg(isoDate(site.earliest), isoDate(site.latest));
    // A site with a bad row says so before it is picked: importing it shows the row.
    const QString bad = site.error ? QStringLiteral("; a bad row, not importable") : QString{};
    // Without samples there is no range to print. `bad` brings its own semicolon, so such a site
    // can read "Bay  (no samples; a bad row, not importable)".
    if (count == 0) {
        return QStringLiteral("%1  (no samples%2)").arg(name, bad);
    }
    // One arg call with all four texts fills the places in a single pass, so a site name that
    // itself contains "%2" is shown unchanged. Chained calls would replace it.
    return QStringLiteral("%1  (%2, %3%4)").arg(name, samples, range, bad);
}

// Passes an empty rereader, which leaves the column boxes disabled: they only show what was found.
TableSiteDialog::TableSiteDialog(const TableReadResult& table, const std::string& fileName,
                                 QWidget* parent)
    : TableSiteDialog(table, fileName, TableRereader{}, parent) {}

TableSiteDialog::TableSiteDialog(const TableReadResult& table, const std::string& fileName,
                                 TableRereader reread, QWidget* parent)
    : QDialog(parent),
      fileName_(fileName),
      reread_(std::move(reread)),
      explanation_(wrappedLabel(QString{})),
      problem_(wrappedLabel(QString{})),
      sites_(new QListWidget),
      monthFirst_(new QCheckBox) {
    setObjectName(QStringLiteral("tableSite"));
    setWindowTitle(QStringLiteral("Choose a Site"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation_);

    // The three columns: each header name by its number, set to what was found; a role not
    // clear shows that it is to be chosen, the site may be no column (one site).
    auto* form = new QFormLayout;
    // This array and the two after it are indexed by ColumnRole, as are `unclear` and the picks,
    // so their order must stay site, date, count.
    const std::array<QString, kColumnRoles> captions{QStringLiteral("S&ite column:"),
                                                     QStringLiteral("&Date column:"),
                                                     QStringLiteral("Co&unt column:")};
    const std::array<QString, kColumnRoles> names{
        QStringLiteral("siteColumn"), QStringLiteral("dateColumn"), QStringLiteral("countColumn")};
    const std::array<std::optional<std::size_t>, kColumnRoles> found{
        table.columns.site, table.columns.date, table.columns.count};
    for (std::size_t r = 0; r < kColumnRoles; ++r) {
        auto* box = new QComboBox;
        box->setObjectName(names[r]);
        if (!table.columns.unclear[r].empty()) {
            box->addItem(QStringLiteral("(choose)"), kNotChosen);
        }
        if (static_cast<ColumnRole>(r) == ColumnRole::Site) {
            box->addItem(QStringLiteral("(none: one site)"), kNoColumn);
        }
        for (std::size_t i = 0; i < table.columns.names.size(); ++i) {
            // The label counts from 1 but the item's data holds the index from 0: the first column
            // reads "1. Name" and carries 0.
            box->addItem(QStringLiteral("%1. %2").arg(i + 1).arg(
                             toQString(table.columns.names[i]).trimmed()),
                         static_cast<int>(i));
        }
        if (found[r]) {
            // Looked up by data, not by position, because the entries added first shift the
            // columns: in a site box that also has "(choose)", column 0 stands at position 2.
            box->setCurrentIndex(box->findData(static_cast<int>(*found[r])));
        } else {
            // The first entry is "(choose)" when the role is unclear; in a site box that is clear
            // but has no column it is "(none: one site)".
            box->setCurrentIndex(0);
        }
        // Tests the member, since the parameter `reread` was moved from in the initializer list.
        box->setEnabled(static_cast<bool>(reread_));
        columns_[r] = box;
        form->addRow(captionFor(captions[r], box), box);
    }
    layout->addLayout(form);

    sites_->setObjectName(QStringLiteral("sites"));
    layout->addWidget(captionFor(QStringLiteral("&Sites:"), sites_));
    layout->addWidget(sites_, 1);

    problem_->setObjectName(QStringLiteral("columnProblem"));
    layout->addWidget(problem_);

    monthFirst_->setObjectName(QStringLiteral("monthFirst"));
    monthFirst_->setText(QStringLiteral("Dates are &month first (MM/DD/YYYY)"));
    layout->addWidget(monthFirst_);

    auto* buttons = new QDialogButtonBox;
    ok_ = numberedButton(1, QStringLiteral("OK"));
    QPushButton* cancel = numberedButton(2, QStringLiteral("Cancel"));
    buttons->addButton(ok_, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    // Must come after the button box joins the layout: makeDialogDefault needs the button's window
    // to be this dialog.
    makeDialogDefault(*ok_);
    // showTable uses the list, both labels, the check box and ok_, so it can run only now that
    // they all exist. It also has to run before the rows are measured below.
    showTable(table);

    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(sites_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // Connected after the boxes got their first selection, so that building the dialog doesn't
    // read the table again.
    for (QComboBox* box : columns_) {
        connect(box, &QComboBox::currentIndexChanged, this, &TableSiteDialog::columnsChanged);
    }

    // Wide enough for the longest row where the screen has room, so that no row is cut.
    int rowsWidth = 0;
    for (int i = 0; i < sites_->count(); ++i) {
        rowsWidth =
            std::max(rowsWidth, sites_->fontMetrics().horizontalAdvance(sites_->item(i)->text()));
    }
    const QMargins margins = layout->contentsMargins();
    // Adds what surrounds the text in pixels: item margins, list frame, scroll bar, layout margins
    // and one spare character.
    rowsWidth += 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) +
                 2 * sites_->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                 margins.left() + margins.right() + fontMetrics().averageCharWidth();
    const int averageChar = std::max(1, fontMetrics().averageCharWidth());
    // A horizontal dialog unit is a quarter of the average character width, and the division
    // rounds up: 701 pixels at 7 per character give (2804 + 6) / 7 = 401 units. The width never
    // goes below 220.
    resizeToDialogUnits(*this, std::max(220, (rowsWidth * 4 + averageChar - 1) / averageChar), 150);
}

void TableSiteDialog::showTable(const TableReadResult& table) {
    explanation_->setText(explanation(table, toQString(fileName_)));
    sites_->clear();
    for (const TableSite& site : table.sites) {
        sites_->addItem(rowText(site));
    }
    // On an empty list this selects nothing and currentRow stays -1, which choice allows for.
    sites_->setCurrentRow(0);
    // Why there are no sites to choose: the reader's own words.
    problem_->setText(table.sites.empty() && table.error ? toQString(table.error->text)
                                                         : QString{});
    problem_->setVisible(!problem_->text().isEmpty());
    monthFirst_->setVisible(table.dayMonthAmbiguous);
    // Without a site there is nothing to accept. The double-click needs no such guard, as it takes
    // an item to fire.
    ok_->setEnabled(!table.sites.empty());
}

// A box still at "(choose)" matches neither branch, so its pick keeps the default of
// TableColumnChoice and the role counts as not chosen.
TableColumnChoice TableSiteDialog::chosenColumns() const {
    TableColumnChoice choice;
    for (std::size_t r = 0; r < kColumnRoles; ++r) {
        const int picked = columns_[r]->currentData().toInt();
        if (picked == kNoColumn) {
            choice.picks[r] = ColumnPick::noColumn();
        } else if (picked >= 0) {
            choice.picks[r] = ColumnPick::at(static_cast<std::size_t>(picked));
        }
    }
    return choice;
}

void TableSiteDialog::columnsChanged() {
    if (!reread_) {
        return;
    }
    // Stays set even if the user goes back to the first columns: from here on choice reports what
    // the boxes say.
    columnsChosen_ = true;
    const bool wasChecked = monthFirst_->isChecked();
    showTable(reread_(chosenColumns()));
    // A tick survives the new reading only if the dates are still ambiguous; otherwise it would
    // linger unseen and come back with a later column change.
    monthFirst_->setChecked(wasChecked && monthFirst_->isVisibleTo(this));
}

TableSiteChoice TableSiteDialog::choice() const {
    const int row = sites_->currentRow();
    // isVisibleTo ignores whether the dialog itself is shown. Plain isVisible would be false once
    // it has closed, and the month-first tick would be lost.
    return {.site = row < 0 ? 0 : static_cast<std::size_t>(row),
            .monthFirst = monthFirst_->isVisibleTo(this) && monthFirst_->isChecked(),
            .columns = columnsChosen_ ? chosenColumns() : TableColumnChoice{}};
}

}  // namespace kelpwise
