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

// A field with the caption that names it.
struct CaptionedField {
    QString caption;
    QLineEdit* field;
};

// A group's boxes in the order of their places in its frame, and the frame's title.
struct FramedChecks {
    QString title;
    std::vector<QCheckBox*> boxes;
};

// A framed grid of check boxes, row by row.
QGroupBox* checkBoxGrid(const FramedChecks& group, int columns);

struct LandUseControls {
    FramedChecks cover;  // Land Cover and Geography
    FramedChecks urban;
    CaptionedField industry;
    CaptionedField wastes;
    CaptionedField polluting;
    FramedChecks rural;
    CaptionedField animalWastes;
};
// Part A (land cover, urban uses and what they discharge) and Part B (rural land use).
void addLandUse(QBoxLayout& layout, const LandUseControls& controls);

}  // namespace kelpwise
