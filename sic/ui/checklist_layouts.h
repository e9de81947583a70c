#pragma once

#include <QString>
#include <initializer_list>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QWidget;

namespace kelpwise {

// Layouts that the freshwater and marine pages share: the controls differ, the frames not.

// The checklist's title and purpose, at the top of Site ID.
void addChecklistHeading(QBoxLayout& layout, const QString& title);
// "Site Location" with the map-grid references, then "Author of This Report".
void addSiteLocationAndAuthor(QBoxLayout& layout, QLineEdit* location, QLineEdit* northing,
                              QLineEdit* easting, QLineEdit* authority, QLineEdit* person);
// A framed grid of check boxes, row by row.
QGroupBox* checkBoxGrid(const QString& title, std::initializer_list<QCheckBox*> boxes, int columns);

struct LandUseControls {
    std::vector<QCheckBox*> cover;  // Land Cover and Geography
    std::vector<QCheckBox*> urban;
    QLineEdit* industry;
    QString wastesCaption;
    QLineEdit* wastes;
    QLineEdit* polluting;
    std::vector<QCheckBox*> rural;
    QLineEdit* animalWastes;
};
// Part A (land cover, urban uses and what they discharge) and Part B (rural land use).
void addLandUse(QBoxLayout& layout, const LandUseControls& controls);

}  // namespace kelpwise
