#pragma once

#include <QDialog>
#include <string>

#include "mac/table_site_choice.h"

class QCheckBox;
class QListWidget;

namespace kelpwise {

// Which site of a sample table to import: each site with its sample count and date range,
// the first one chosen, and where the table's dates read either way whether they are month
// first. It keeps its own copy of what it shows, so the table may go before the dialog.
class TableSiteDialog : public QDialog {
    Q_OBJECT

public:
    TableSiteDialog(const TableReadResult& table, const std::string& fileName,
                    QWidget* parent = nullptr);

    // The site chosen and the order picked for the dates (day first where the box is not
    // shown).
    [[nodiscard]] TableSiteChoice choice() const;

    // How a site's row reads: "Name  (3 samples, 2024-01-15 to 2024-02-02)".
    static QString rowText(const TableSite& site);

private:
    QListWidget* sites_;
    QCheckBox* monthFirst_;
};

}  // namespace kelpwise
