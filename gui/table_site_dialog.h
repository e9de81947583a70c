#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "mac/table_site_choice.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QListWidget;

namespace kelpwise {

// Which site of a sample table to import: each site with its sample count and date range,
// the first one chosen, and where the table's dates read either way whether they are month
// first. Above them, which columns are the site, the date and the count, set to what was
// found: a change reads the table again through `reread` (without it they cannot change). A
// table whose columns are not clear shows no site until they are chosen. It keeps its own
// copy of what it shows, so the table may go before the dialog.
class TableSiteDialog : public QDialog {
    Q_OBJECT

public:
    TableSiteDialog(const TableReadResult& table, const std::string& fileName,
                    QWidget* parent = nullptr);
    TableSiteDialog(const TableReadResult& table, const std::string& fileName, TableRereader reread,
                    QWidget* parent = nullptr);

    // The site chosen and the order picked for the dates (day first where the box is not
    // shown).
    [[nodiscard]] TableSiteChoice choice() const;

    // How a site's row reads: "Name  (3 samples, 2024-01-15 to 2024-02-02)".
    static QString rowText(const TableSite& site);

private:
    // Shows the sites, the explanation and what went wrong of `table`.
    void showTable(const TableReadResult& table);
    // The columns the boxes choose.
    [[nodiscard]] TableColumnChoice chosenColumns() const;
    void columnsChanged();

    std::string fileName_;
    TableRereader reread_;
    QLabel* explanation_;
    QLabel* problem_;
    std::array<QComboBox*, kColumnRoles> columns_{};
    QListWidget* sites_;
    QCheckBox* monthFirst_;
    QPushButton* ok_ = nullptr;
    bool columnsChosen_ = false;  // the officer changed a column
};

}  // namespace kelpwise
