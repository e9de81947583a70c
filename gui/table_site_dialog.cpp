#include "gui/table_site_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/checklist/checklist_layouts.h"
#include "gui/dialog_units.h"
#include "gui/qt_text.h"
#include "gui/widgets.h"

namespace kelpwise {

namespace {

QString isoDate(const SampleDate& date) {
    return QStringLiteral("%1-%2-%3")
        .arg(date.year, 4, 10, QLatin1Char('0'))
        .arg(date.month, 2, 10, QLatin1Char('0'))
        .arg(date.day, 2, 10, QLatin1Char('0'));
}

QString explanation(const TableReadResult& table, const QString& file) {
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
    const QString range =
        site.earliest == site.latest
            ? isoDate(site.earliest)
            : QStringLiteral("%1 to %2").arg(isoDate(site.earliest), isoDate(site.latest));
    // A site with a bad row says so before it is picked: importing it shows the row.
    const QString bad = site.error ? QStringLiteral("; a bad row, not importable") : QString{};
    if (count == 0) {
        return QStringLiteral("%1  (no samples%2)").arg(name, bad);
    }
    return QStringLiteral("%1  (%2, %3%4)").arg(name, samples, range, bad);
}

TableSiteDialog::TableSiteDialog(const TableReadResult& table, const std::string& fileName,
                                 QWidget* parent)
    : QDialog(parent), sites_(new QListWidget), monthFirst_(new QCheckBox) {
    setObjectName(QStringLiteral("tableSite"));
    setWindowTitle(QStringLiteral("Choose a Site"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wrappedLabel(explanation(table, toQString(fileName))));

    sites_->setObjectName(QStringLiteral("sites"));
    for (const TableSite& site : table.sites) {
        sites_->addItem(rowText(site));
    }
    sites_->setCurrentRow(0);
    layout->addWidget(captionFor(QStringLiteral("&Sites:"), sites_));
    layout->addWidget(sites_, 1);

    monthFirst_->setObjectName(QStringLiteral("monthFirst"));
    monthFirst_->setText(QStringLiteral("Dates are &month first (MM/DD/YYYY)"));
    monthFirst_->setVisible(table.dayMonthAmbiguous);
    layout->addWidget(monthFirst_);

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = numberedButton(1, QStringLiteral("OK"));
    QPushButton* cancel = numberedButton(2, QStringLiteral("Cancel"));
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    makeDialogDefault(*ok);
    ok->setEnabled(!table.sites.empty());

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(sites_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    // Wide enough for the longest row where the screen has room, so that no row is cut.
    int rowsWidth = 0;
    for (int i = 0; i < sites_->count(); ++i) {
        rowsWidth =
            std::max(rowsWidth, sites_->fontMetrics().horizontalAdvance(sites_->item(i)->text()));
    }
    const QMargins margins = layout->contentsMargins();
    rowsWidth += 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) +
                 2 * sites_->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                 margins.left() + margins.right() + fontMetrics().averageCharWidth();
    const int averageChar = std::max(1, fontMetrics().averageCharWidth());
    resizeToDialogUnits(*this, std::max(220, (rowsWidth * 4 + averageChar - 1) / averageChar), 150);
}

TableSiteChoice TableSiteDialog::choice() const {
    const int row = sites_->currentRow();
    return {.site = row < 0 ? 0 : static_cast<std::size_t>(row),
            .monthFirst = monthFirst_->isVisibleTo(this) && monthFirst_->isChecked()};
}

}  // namespace kelpwise
