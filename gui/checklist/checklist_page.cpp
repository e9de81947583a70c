/*
 * Moves values between a page's controls and its bindings: `activate` prepares the page for
 * showing, and `takeValues` reads it back when the user leaves or presses OK.
 */
#include "gui/checklist/checklist_page.h"

#include "common/messages.h"
#include "gui/qt_text.h"

namespace kelpwise {

ChecklistPage::ChecklistPage(const QString& tabCaption, QWidget* parent)
    : QWidget(parent), tabCaption_(tabCaption) {}

void ChecklistPage::activate() {
    if (!shownOnce_) {
        shownOnce_ = true;
        firstShow();
    } else {
        laterShow();
    }
}

void ChecklistPage::laterShow() {
    for (const std::unique_ptr<Binding>& binding : bindings_) {
        binding->put();
    }
}

bool ChecklistPage::takeValues(Messages& messages) {
    QString problem;
    QWidget* failed = nullptr;
    for (const std::unique_ptr<Binding>& binding : bindings_) {
        // Stops at the first failure: controls later in the exchange order are not read on this
        // pass.
        if (!binding->take(problem)) {
            failed = binding->control();
            break;
        }
    }
    if (storesOnLeaving()) {
        storeMembers();  // the values read so far, the failing one included
    }
    // Runs after a failed check too, so an override can't assume that every control was read.
    afterTakingValues();
    if (failed != nullptr) {
        messages.show(toStdString(problem), "Kelpwise");
        failed->setFocus();
        return false;
    }
    return true;
}

}  // namespace kelpwise
