#pragma once

#include <QDialog>
#include <string>

#include "gui/dialog_ports.h"

namespace kelpwise {

class AssessmentApp;
enum class Environment;

// The main window: the user picks the environment to assess. Closing it ends the program.
class WelcomeDialog : public QDialog {
    Q_OBJECT

public:
    WelcomeDialog(AssessmentApp& app, UiPorts& ports, QWidget* parent = nullptr);

    // A file named on the command line: a saved combined assessment is imported into its
    // environment, whose menu opens once this dialog shows; a data file waits for the
    // environment the user picks, whose MAC dialog then opens with it imported.
    void setStartFile(const std::string& fileName);

    void openEnvironment(Environment environment);
    void showAbout();

    // OK, Escape and the close box end the program: first, for each environment with work
    // entered or calculated and not saved, the user is asked whether to save it, drop it or
    // stay.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openStartAssessment();

    AssessmentApp& app_;
    std::string startFile_;
    bool startFileIsAssessment_ = false;
    UiPorts& ports_;
};

}  // namespace kelpwise
