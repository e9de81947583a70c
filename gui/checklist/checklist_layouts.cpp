/*
 * Arranges controls that the caller has already made into captioned, framed layouts. `gridOf` is
 * the base of every group of check boxes here, and `addLandUse` builds both of its parts on it,
 * adding captioned fields to the same grids. Frames and captions are created without a parent, and
 * belong to one once their layout sits in a widget.
 */
#include "gui/checklist/checklist_layouts.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include "gui/widgets.h"

namespace kelpwise {

namespace {

QGroupBox* gridOf(const FramedChecks& checks, int columns) {
    auto* group = new QGroupBox(checks.title);
    auto* grid = new QGridLayout(group);
    for (std::size_t i = 0; i < checks.boxes.size(); ++i) {
        // Fills row by row: with 4 columns, index 5 lands in row 5 / 4 = 1, column 5 % 4 = 1.
        // `columns` must be above zero.
        const int index = static_cast<int>(i);
        grid->addWidget(checks.boxes[i], index / columns, index % columns);
    }
    return group;
}

}  // namespace

QLabel* captionFor(const QString& text, QWidget* field) {
    QLabel* caption = plainLabel(text);
    caption->setBuddy(field);
    // Qt names a line edit by its buddy caption, but a list only by its own name.
    if (qobject_cast<QAbstractItemView*>(field) != nullptr) {
        field->setAccessibleName(text);
    }
    return caption;
}

// `captionFor` has already set the buddy and any accessible name, so wrapping is all that differs.
QLabel* wrappedCaptionFor(const QString& text, QWidget* field) {
    QLabel* caption = captionFor(text, field);
    caption->setWordWrap(true);
    return caption;
}

void nameAnswers(const QString& question, const std::vector<QRadioButton*>& answers) {
    for (QRadioButton* answer : answers) {
        // `simplified()` turns line breaks and runs of spaces in the question into single spaces,
        // so the spoken name is one plain phrase.
        answer->setAccessibleName(question.simplified() + QLatin1Char(' ') + answer->text());
    }
}

// Row 0 is measured for all rows, so the list must have its entries before the call, and they
// should be equally high. The frame counts twice, for the top and bottom edges.
void showRows(QListWidget& list, int rows) {
    list.setFixedHeight(list.sizeHintForRow(0) * rows + 2 * list.frameWidth());
}

void addChecklistHeading(QBoxLayout& layout, const QString& title) {
    layout.addWidget(plainLabel(title));
    layout.addWidget(
        wrappedLabel(QStringLiteral("The purpose of the checklist is to identify potential "
                                    "catchment risk factors for use in establishing the Sanitary "
                                    "Inspection Category (SIC).")));
}

QGroupBox* checkBoxGrid(const FramedChecks& group, int columns) {
    return gridOf(group, columns);
}

void addLandUse(QBoxLayout& layout, const LandUseControls& controls) {
    auto* partA = new QGroupBox(QStringLiteral("Part A: Land Use"));
    auto* partALayout = new QGridLayout(partA);
    partALayout->addWidget(gridOf(controls.cover, 2), 0, 0);
    QGroupBox* urban = gridOf(controls.urban, 2);
    auto* industryRow = new QHBoxLayout;
    industryRow->addWidget(captionFor(controls.industry.caption, controls.industry.field));
    industryRow->addWidget(controls.industry.field, 1);
    // The cast holds because `gridOf` gives its group a grid layout. Halving size + 1 rounds up to
    // the first free row: 5 boxes fill rows 0 to 2, and (5 + 1) / 2 = 3. The row spans both
    // columns.
    static_cast<QGridLayout*>(urban->layout())
        ->addLayout(industryRow, static_cast<int>(controls.urban.boxes.size() + 1) / 2, 0, 1, 2);
    partALayout->addWidget(urban, 0, 1);
    int row = 1;
    // Row 0 holds the two groups, so the captions take rows 1 and 3 and their fields rows 2 and 4.
    for (const CaptionedField& text : {controls.wastes, controls.polluting}) {
        partALayout->addWidget(wrappedCaptionFor(text.caption, text.field), row++, 0, 1, 2);
        partALayout->addWidget(text.field, row++, 0, 1, 2);
    }
    layout.addWidget(partA);

    constexpr int kRuralColumns = 4;
    QGroupBox* partB = gridOf(controls.rural, kRuralColumns);
    auto* partBLayout = static_cast<QGridLayout*>(partB->layout());
    // Below the last row of boxes, however many the group has.
    const int below =
        (static_cast<int>(controls.rural.boxes.size()) + kRuralColumns - 1) / kRuralColumns;
    // For 9 boxes the last is in row 2 and `below` is (9 + 3) / 4 = 3, which puts the caption in
    // row 3 and the field in row 4.
    partBLayout->addWidget(
        wrappedCaptionFor(controls.animalWastes.caption, controls.animalWastes.field), below, 0, 1,
        kRuralColumns);
    partBLayout->addWidget(controls.animalWastes.field, below + 1, 0, 1, kRuralColumns);
    layout.addWidget(partB);
    // Takes up the spare height, so the two parts stay together at the top.
    layout.addStretch();
}

}  // namespace kelpwise
