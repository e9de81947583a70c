#pragma once

#include <QString>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QWidget;

namespace kelpwise {

// Layouts that the freshwater and marine pages share: the controls differ, the frames not.

// The caption of `field`, linked to it as its buddy, so that a screen reader calls the field
// by the caption; the wrapped one breaks its words to the width it is given.
QLabel* captionFor(const QString& text, QWidget* field);
QLabel* wrappedCaptionFor(const QString& text, QWidget* field);
// Answers to a question ("Yes", "No"): each is called by the question and its own text, so
// that a screen reader says which question a "Yes" answers.
void nameAnswers(const QString& question, const std::vector<QRadioButton*>& answers);
// A list exactly as high as `rows` of its entries, so that several show whole.
void showRows(QListWidget& list, int rows);

// The checklist's title and purpose, at the top of Site ID.
void addChecklistHeading(QBoxLayout& layout, const QString& title);
// A framed grid of check boxes, row by row.
QGroupBox* checkBoxGrid(const QString& title, const std::vector<QCheckBox*>& boxes, int columns);

// A field with the caption that names it.
struct CaptionedField {
    QString caption;
    QLineEdit* field;
};

struct LandUseControls {
    std::vector<QCheckBox*> cover;  // Land Cover and Geography
    std::vector<QCheckBox*> urban;
    CaptionedField industry;
    CaptionedField wastes;
    CaptionedField polluting;
    std::vector<QCheckBox*> rural;
    CaptionedField animalWastes;
};
// Part A (land cover, urban uses and what they discharge) and Part B (rural land use).
void addLandUse(QBoxLayout& layout, const LandUseControls& controls);

}  // namespace kelpwise
