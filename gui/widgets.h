#pragma once

#include <QString>
#include <string>

class QBoxLayout;
class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace kelpwise {

// Controls carry their number as object name: the contract tests find them by.
QLabel* numberedLabel(int number, const QString& text, QWidget* parent = nullptr);
// In a dialog a numbered push button is autoDefault: Space, Return and Enter press it while
// it has the focus.
QPushButton* numberedButton(int number, const QString& text, QWidget* parent = nullptr);
// Makes `ok`, already inside its dialog, the button that Return and Enter press while the
// focus is on no other push button. A dialog remembers its own default only when it is set
// there; without one, Qt would hand the part to the first button in the focus chain.
void makeDialogDefault(QPushButton& ok);
// A fixed text that shows its characters as they are, never as markup.
QLabel* plainLabel(const QString& text, QWidget* parent = nullptr);
// The same, wrapping its words to the width it is given.
QLabel* wrappedLabel(const QString& text, QWidget* parent = nullptr);
// The hidden button 2 "Cancel": Escape and the close box act as it does.
void addHiddenCancel(QDialog& dialog);
// The default button 1 "OK" at the bottom right of `layout`, which accepts `dialog`, and the
// hidden Cancel beside it; a status line, when given, stands to the left of OK.
QPushButton* addOkAndHiddenCancel(QDialog& dialog, QBoxLayout& layout,
                                  QLabel* statusLine = nullptr);
// An empty line that says what a command just did ("Saved to NAME") until the next change.
QLabel* statusLine(int number);
// The status line's text for a file saved or imported.
QString savedToText(const std::string& fileName);
QString importedFromText(const std::string& fileName);

}  // namespace kelpwise
