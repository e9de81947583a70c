#include "gui/checklist/checklist_layouts.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include "gui/widgets.h"

namespace kelpwise {

namespace {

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

QLabel* captionFor(const QString& text, QWidget* field) {
    QLabel* caption = plainLabel(text);
    caption->setBuddy(field);
    // Qt names a line edit by its buddy caption, but a list only by its own name.
    if (qobject_cast<QAbstractItemView*>(field) != nullptr) {
        field->setAccessibleName(text);
    }
    return caption;
}

QLabel* wrappedCaptionFor(const QString& text, QWidget* field) {
    QLabel* caption = captionFor(text, field);
    caption->setWordWrap(true);
    return caption;
}

void nameAnswers(const QString& question, const std::vector<QRadioButton*>& answers) {
    for (QRadioButton* answer : answers) {
        answer->setAccessibleName(question.simplified() + QLatin1Char(' ') + answer->text());
    }
}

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

void addSiteLocationAndAuthor(QBoxLayout& layout, QLineEdit* location, QLineEdit* northing,
                              QLineEdit* easting, QLineEdit* authority, QLineEdit* person) {
    auto* locationGroup = new QGroupBox(QStringLiteral("Site Location"));
    auto* locationForm = new QFormLayout(locationGroup);
    locationForm->addRow(captionFor(QStringLiteral("Location:"), location), location);
    locationForm->addRow(wrappedLabel(QStringLiteral("New Zealand Map Grid (NZMS) references ")));
    locationForm->addRow(captionFor(QStringLiteral("Northing (metres):"), northing), northing);
    locationForm->addRow(captionFor(QStringLiteral("Easting (metres):"), easting), easting);
    layout.addWidget(locationGroup);

    auto* author = new QGroupBox(QStringLiteral("Author of This Report"));
    auto* authorLayout = new QVBoxLayout(author);
    authorLayout->addWidget(wrappedCaptionFor(
        QStringLiteral("Name of local authority (specify authority responsible)"), authority));
    authorLayout->addWidget(authority);
    authorLayout->addWidget(wrappedCaptionFor(
        QStringLiteral("Name of person completing checklist (for compiling report)"), person));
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
    industryRow->addWidget(captionFor(QStringLiteral("Industry (specify)"), controls.industry));
    industryRow->addWidget(controls.industry, 1);
    static_cast<QGridLayout*>(urban->layout())
        ->addLayout(industryRow, static_cast<int>(controls.urban.size() + 1) / 2, 0, 1, 2);
    partALayout->addWidget(urban, 0, 1);
    partALayout->addWidget(wrappedCaptionFor(controls.wastesCaption, controls.wastes), 1, 0, 1, 2);
    partALayout->addWidget(controls.wastes, 2, 0, 1, 2);
    partALayout->addWidget(
        wrappedCaptionFor(QStringLiteral("Other potentially polluting activities (please specify)"),
                          controls.polluting),
        3, 0, 1, 2);
    partALayout->addWidget(controls.polluting, 4, 0, 1, 2);
    layout.addWidget(partA);

    QGroupBox* partB = gridOf(QStringLiteral("Part B: Rural Land Use"), controls.rural, 4);
    auto* partBLayout = static_cast<QGridLayout*>(partB->layout());
    partBLayout->addWidget(
        wrappedCaptionFor(QStringLiteral("Is there disposal of animal wastes? Please specify."),
                          controls.animalWastes),
        2, 0, 1, 4);
    partBLayout->addWidget(controls.animalWastes, 3, 0, 1, 4);
    layout.addWidget(partB);
    layout.addStretch();
}

}  // namespace kelpwise
