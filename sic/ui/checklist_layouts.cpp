/*
 * Builds the framed groups of controls that the checklist pages stack in their layouts. The caller
 * creates the check boxes and line edits; the functions here put them into new group boxes, and
 * Qt's parent links then take them over. gridOf() places the check boxes for both checkBoxGrid()
 * and addLandUse(), and addLandUse() goes on to add rows of its own to the grids it gets back.
 */
#include "sic/ui/checklist_layouts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "common/ui/widgets.h"

namespace kelpwise {

namespace {

// Fills the grid row by row from each box's index: with 2 columns, box 3 goes to row 1, column 1.
// columns must not be zero, as it divides the index. The group has no parent until the caller puts
// it in a layout; its own layout is a QGridLayout, on which the casts in addLandUse() rely.
QGroupBox* gridOf(const QString& title, const std::vector<QCheckBox*>& boxes, int columns) {
    auto* group = new QGroupBox(title);
    auto* grid = new QGridLayout(group);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const int index = static_cast<int>(i);
        grid->addWidget(boxes[i], index / columns, index % columns);
    }
    return group;
}

}  // namespace

void addChecklistHeading(QBoxLayout& layout, const QString& title) {
    layout.addWidget(plainLabel(title));
    layout.addWidget(
        wrappedLabel(QStringLiteral("The purpose of the checklist is to identify potential "
                                    "catchment risk factors for use in establishing the Sanitary "
                                    "Inspection Category (SIC).")));
}

void addSiteLocationAndAuthor(QBoxLayout& layout, QLineEdit* location, QLineEdit* northing,
                              QLineEdit* easting, QLineEdit* authority, QLineEdit* person) {
    auto* locationGroup = new QGroupBox(QStringLiteral("Site Location"));
    auto* locationForm = new QFormLayout(locationGroup);
    locationForm->addRow(plainLabel(QStringLiteral("Location:")), location);
    locationForm->addRow(wrappedLabel(QStringLiteral("New Zealand Map Grid (NZMS) references ")));
    locationForm->addRow(plainLabel(QStringLiteral("Northing (metres):")), northing);
    locationForm->addRow(plainLabel(QStringLiteral("Easting (metres):")), easting);
    layout.addWidget(locationGroup);

    auto* author = new QGroupBox(QStringLiteral("Author of This Report"));
    auto* authorLayout = new QVBoxLayout(author);
    authorLayout->addWidget(
        wrappedLabel(QStringLiteral("Name of local authority (specify authority responsible)")));
    authorLayout->addWidget(authority);
    authorLayout->addWidget(
        wrappedLabel(QStringLiteral("Name of person completing checklist (for compiling report)")));
    authorLayout->addWidget(person);
    layout.addWidget(author);
}

QGroupBox* checkBoxGrid(const QString& title, std::initializer_list<QCheckBox*> boxes,
                        int columns) {
    return gridOf(title, std::vector<QCheckBox*>(boxes), columns);
}

void addLandUse(QBoxLayout& layout, const LandUseControls& controls) {
    auto* partA = new QGroupBox(QStringLiteral("Part A: Land Use"));
    auto* partALayout = new QGridLayout(partA);
    partALayout->addWidget(gridOf(QStringLiteral("Land Cover and Geography"), controls.cover, 2), 0,
                           0);
    QGroupBox* urban = gridOf(QStringLiteral("Urban"), controls.urban, 2);
    auto* industryRow = new QHBoxLayout;
    industryRow->addWidget(plainLabel(QStringLiteral("Industry (specify)")));
    industryRow->addWidget(controls.industry, 1);
    // The first row free below the boxes, rounded up for an odd count: 5 boxes fill rows 0 to 2
    // and give row 3, 4 boxes give row 2. The divisor must match the 2 columns passed to gridOf().
    static_cast<QGridLayout*>(urban->layout())
        ->addLayout(industryRow, static_cast<int>(controls.urban.size() + 1) / 2, 0, 1, 2);
    partALayout->addWidget(urban, 0, 1);
    partALayout->addWidget(wrappedLabel(controls.wastesCaption), 1, 0, 1, 2);
    partALayout->addWidget(controls.wastes, 2, 0, 1, 2);
    partALayout->addWidget(
        wrappedLabel(QStringLiteral("Other potentially polluting activities (please specify)")), 3,
        0, 1, 2);
    partALayout->addWidget(controls.polluting, 4, 0, 1, 2);
    layout.addWidget(partA);

    QGroupBox* partB = gridOf(QStringLiteral("Part B: Rural Land Use"), controls.rural, 4);
    auto* partBLayout = static_cast<QGridLayout*>(partB->layout());
    // Row 2 is fixed, so 4 columns leave room for up to eight rural boxes, in rows 0 and 1; a
    // ninth would share this label's cell.
    partBLayout->addWidget(
        wrappedLabel(QStringLiteral("Is there disposal of animal wastes? Please specify.")), 2, 0,
        1, 4);
    partBLayout->addWidget(controls.animalWastes, 3, 0, 1, 4);
    layout.addWidget(partB);
    // Takes up the spare height, so that the groups stay at the top.
    layout.addStretch();
}

}  // namespace kelpwise
