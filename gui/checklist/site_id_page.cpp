/*
 * Builds the Site ID page in two passes: it first creates the controls bound to the SiteId, then
 * places them in group boxes. The passes are separate because creation order decides the order in
 * which values are taken and checked, while the layout decides what the user sees. The Layout
 * argument carries what differs between the sheets.
 */
#include "gui/checklist/site_id_page.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/checklist/checklist_layouts.h"
#include "gui/widgets.h"

namespace kelpwise {

namespace {

constexpr int kTextLimit = 1025;

}  // namespace

SiteIdPage::SiteIdPage(SiteId& site, const Layout& layout) : FieldPage(QStringLiteral("Site ID")) {
    setObjectName(QString::fromLatin1(layout.objectName));
    // Exchange order: the texts and the type of site, which are always taken, then the
    // references: whichever fails its check first keeps the user on the page.
    const auto& [authorityRow, personRow] = kSiteIdTexts;
    QLineEdit* authority = text(authorityRow, site, kTextLimit);
    QLineEdit* person = text(personRow, site, kTextLimit);
    // The placeholder is shown as an empty location; an empty one is stored as empty.
    QLineEdit* location = text(kSiteLocationField.control, site.*kSiteLocationField.member,
                               kTextLimit, kNoSiteLocation);
    // The buttons are kept in the order of layout.siteTypes, which is also the order in which they
    // are placed below.
    siteTypeButtons_ =
        radios(std::vector<ChoiceButton>(layout.siteTypes.begin(), layout.siteTypes.end()),
               site.siteType)
            .buttons();
    // Only the order of checking depends on eastingFirst; the form below shows northing first
    // either way. If both references are invalid and eastingFirst is true, the user is stopped at
    // the easting.
    QLineEdit* easting = nullptr;
    QLineEdit* northing = nullptr;
    if (layout.eastingFirst) {
        easting = number(kEastingField, site);
        northing = number(kNorthingField, site);
    } else {
        northing = number(kNorthingField, site);
        easting = number(kEastingField, site);
    }

    auto* page = new QVBoxLayout(this);
    addChecklistHeading(*page, layout.title);
    auto* siteGroup = new QGroupBox(QStringLiteral("Site ID"));
    auto* siteLayout = new QVBoxLayout(siteGroup);
    auto* typeGroup = new QGroupBox(QStringLiteral("Type of Site"));
    // The buttons share one row if they all fit; otherwise they fill a grid row by row. With five
    // types and three columns, the button at index 4 lands in row 4 / 3 = 1, column 4 % 3 = 1.
    // siteTypeColumns must be at least 1, as it is the divisor.
    if (layout.siteTypeColumns >= static_cast<int>(siteTypeButtons_.size())) {
        auto* typeLayout = new QHBoxLayout(typeGroup);
        for (QRadioButton* radio : siteTypeButtons_) {
            typeLayout->addWidget(radio);
        }
    } else {
        auto* typeLayout = new QGridLayout(typeGroup);
        for (std::size_t i = 0; i < siteTypeButtons_.size(); ++i) {
            const auto columns = static_cast<std::size_t>(layout.siteTypeColumns);
            typeLayout->addWidget(siteTypeButtons_[i], static_cast<int>(i / columns),
                                  static_cast<int>(i % columns));
        }
    }
    siteLayout->addWidget(typeGroup);

    auto* locationGroup = new QGroupBox(QStringLiteral("Site Location"));
    auto* locationForm = new QFormLayout(locationGroup);
    locationForm->addRow(captionFor(labelText(kSiteLocationField.label), location), location);
    locationForm->addRow(wrappedLabel(QStringLiteral("New Zealand Map Grid (NZMS) references ")));
    locationForm->addRow(captionFor(labelText(kNorthingField.label), northing), northing);
    locationForm->addRow(captionFor(labelText(kEastingField.label), easting), easting);
    siteLayout->addWidget(locationGroup);

    auto* author = new QGroupBox(QStringLiteral("Author of This Report"));
    auto* authorLayout = new QVBoxLayout(author);
    // Each caption stands above its field rather than beside it, so both can use the group's full
    // width.
    for (const auto& [row, field] :
         {std::pair{&authorityRow, authority}, std::pair{&personRow, person}}) {
        authorLayout->addWidget(wrappedCaptionFor(labelText(row->label), field));
        authorLayout->addWidget(field);
    }
    siteLayout->addWidget(author);
    page->addWidget(siteGroup);
    page->addStretch();
    // Comes last, once every field of the page has been created.
    showMembers();
}

}  // namespace kelpwise
