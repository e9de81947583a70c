/*
 * Runs the program's main window: it opens the menu of the chosen environment, takes in a file
 * given at the start, and guards unsaved work when the user leaves. Both environment buttons and a
 * start file that is a saved assessment end in openEnvironment, which runs the menu modally on
 * that environment's SiteAssessment, held by the AssessmentApp. startFile_ is used up by whichever
 * path takes it first. OK, Escape and the close box all meet in done, which may refuse to close.
 */
#include "gui/welcome_dialog.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "assessment/assessment_app.h"
#include "assessment/combined_file.h"
#include "gui/about_dialog.h"
#include "gui/application_icon.h"
#include "gui/dialog_units.h"
#include "gui/environment_menu_dialog.h"
#include "gui/sfrg_dialog.h"
#include "gui/widgets.h"

namespace kelpwise {

namespace {

// A tool button that Return and Enter press while it has the focus, as they press a focused
// push button; a plain tool button would let them through to OK, which ends the program.
class EnterToolButton final : public QToolButton {
protected:
    // Returning without the base call leaves the event accepted, so it doesn't travel on to the
    // dialog and its default button. Key_Return is the main key, Key_Enter the one on the number
    // pad.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QToolButton::keyPressEvent(event);
    }
};

}  // namespace

WelcomeDialog::WelcomeDialog(AssessmentApp& app, UiPorts& ports, QWidget* parent)
    : QDialog(parent), app_(app), ports_(ports) {
    setObjectName(QStringLiteral("102"));
    setWindowTitle(
        QStringLiteral("Orv Recreational Water Quality Assessment Software (Beta Version)"));
    setWindowIcon(applicationIcon());

    auto* layout = new QVBoxLayout(this);
    QLabel* welcome =
        plainLabel(QStringLiteral("Welcome to The Orvanel Recreational Water Quality Assessment "
                                  "Software"));
    welcome->setAlignment(Qt::AlignHCenter);
    QFont heading = welcome->font();
    heading.setBold(true);
    welcome->setFont(heading);
    layout->addWidget(welcome);
    for (const QString& text :
         {QStringLiteral("The Orvanel has revised the microbiological water quality guidelines "
                         "for marine and freshwater recreational areas.  The aim of these "
                         "guidelines is to assist councils to monitor recreational waters within "
                         "their jurisdiction."),
          QStringLiteral("This software is designed to determine the recreational grade for "
                         "marine and freshwater sites.  Each grade consists of a "
                         "microbiological assessment category (MAC), a sanitary inspection "
                         "category (SIC), and a suitability for recreation grade (SFRG)."),
          QStringLiteral("Please select the environment that you wish to assess.")}) {
        QLabel* paragraph = plainLabel(text);
        paragraph->setWordWrap(true);
        layout->addWidget(paragraph);
    }

    auto* environments = new QHBoxLayout;
    QPushButton* freshwater = numberedButton(1074, QStringLiteral("Freshwater Recreational Area"));
    QPushButton* marine = numberedButton(1075, QStringLiteral("Marine Recreational Area"));
    environments->addWidget(freshwater);
    environments->addStretch();
    environments->addWidget(marine);
    layout->addLayout(environments);

    // There is no system menu to extend here: the About entry is the dialog's context menu,
    // F1, and a small button beside OK.
    auto* about = new QAction(QStringLiteral("&About Kelpwise..."), this);
    about->setObjectName(QStringLiteral("16"));
    about->setShortcut(QKeySequence(Qt::Key_F1));
    // The action must belong to the dialog for two reasons: its F1 shortcut works only through a
    // widget that holds it, and ActionsContextMenu builds the menu from the widget's own actions.
    addAction(about);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* aboutButton = new EnterToolButton;
    // The button takes its text from the action and triggers it, so the button, F1 and the context
    // menu share the one connection to showAbout.
    aboutButton->setDefaultAction(about);
    aboutButton->setAutoRaise(true);

    // Height beyond what the texts need goes above the bottom row, not between the texts.
    layout->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(aboutButton);
    bottom->addStretch();
    QPushButton* ok = numberedButton(1, QStringLiteral("OK"));
    bottom->addWidget(ok);
    layout->addLayout(bottom);
    // Needs the bottom row to be in the dialog's layout already, because that is what makes this
    // dialog the button's window.
    makeDialogDefault(*ok);
    // Its click calls reject. QDialog sends both accept and reject through the virtual done, so
    // neither way out skips the questions about unsaved work.
    addHiddenCancel(*this);

    connect(freshwater, &QPushButton::clicked, this,
            [this] { openEnvironment(Environment::Freshwater); });
    connect(marine, &QPushButton::clicked, this, [this] { openEnvironment(Environment::Marine); });
    connect(about, &QAction::triggered, this, &WelcomeDialog::showAbout);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    resizeToDialogUnits(*this, 334, 199);
}

// Call it before the dialog is shown, since showEvent is what looks at the flag. A file that
// combinedFileEnvironment doesn't recognize leaves the flag false and waits in startFile_ for
// openEnvironment.
void WelcomeDialog::setStartFile(const std::string& fileName) {
    startFile_ = fileName;
    startFileIsAssessment_ = combinedFileEnvironment(fileName).has_value();
}

void WelcomeDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (startFileIsAssessment_) {
        // Cleared first, so that a later show event, such as after the window was minimized,
        // doesn't open the assessment again.
        startFileIsAssessment_ = false;
        // Queued, so that showEvent returns before the menu starts its modal run; a direct call
        // would hold up the show event until the menu closed.
        QMetaObject::invokeMethod(this, &WelcomeDialog::openStartAssessment, Qt::QueuedConnection);
    }
}

void WelcomeDialog::openStartAssessment() {
    // Empties startFile_ before openEnvironment runs. Otherwise that method would find the name
    // and hand the assessment to the MAC dialog as a data file.
    const std::string fileName = std::exchange(startFile_, std::string{});
    const Environment environment = *combinedFileEnvironment(fileName);
    importCombinedFile(app_.assessment(environment), fileName, ports_.messages);
    openEnvironment(environment);
}

void WelcomeDialog::openEnvironment(Environment environment) {
    // Lives on the stack because run returns only when the menu has ended; the work itself stays
    // in the app's assessment and is there when the menu is opened again.
    EnvironmentMenuDialog menu(app_.assessment(environment), ports_, this);
    if (!startFile_.empty()) {
        menu.assessMacOnShow(std::exchange(startFile_, std::string{}));  // the first pick only
    }
    ports_.modalRunner.run(menu);
}

// Asks for freshwater first, then marine, and reaches QDialog::done only if neither loop pass
// returns early. A plain return keeps the dialog open, whatever `result` was.
void WelcomeDialog::done(int result) {
    for (const Environment environment : {Environment::Freshwater, Environment::Marine}) {
        SiteAssessment& site = app_.assessment(environment);
        if (!site.hasUnsavedWork()) {
            continue;
        }
        const bool freshwater = environment == Environment::Freshwater;
        // The discard answer clears nothing here, it just moves on. If the user discards
        // freshwater and then cancels at marine, the freshwater work is still held and is asked
        // about again at the next attempt.
        const DiscardAnswer answer =
            ports_.questions.askDiscard(freshwater ? "Discard the unsaved freshwater assessment?"
                                                   : "Discard the unsaved marine assessment?",
                                        "Kelpwise");
        if (answer == DiscardAnswer::Cancel) {
            return;  // the program goes on
        }
        if (answer == DiscardAnswer::Save) {
            // Saved as Save SFRG Assessment saves, with the grade its MAC and SIC give when
            // none was calculated, so the file never holds an empty grade.
            if (site.sfrgGradeText.empty()) {
                site.calculateSfrg();
            }
            // A freshwater file already saved stays saved even if the marine question then keeps
            // the program open.
            if (!SfrgDialog::saveAs(site, ports_)) {
                return;  // cancelled or failed: nothing is dropped
            }
        }
    }
    QDialog::done(result);
}

void WelcomeDialog::showAbout() {
    AboutDialog about(this);
    ports_.modalRunner.run(about);
}

}  // namespace kelpwise
