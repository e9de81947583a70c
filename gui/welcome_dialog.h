#pragma once

#include <QDialog>

#include "gui/ui_ports.h"

namespace kelpwise {

class AssessmentApp;
enum class Environment;

// The main window: the user picks the environment to assess. Closing it ends the program.
class WelcomeDialog : public QDialog {
    Q_OBJECT

public:
    WelcomeDialog(AssessmentApp& app, UiPorts& ports, QWidget* parent = nullptr);

    void openEnvironment(Environment environment);
    void showAbout();

private:
    AssessmentApp& app_;
    UiPorts& ports_;
};

}  // namespace kelpwise
