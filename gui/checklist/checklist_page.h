#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "gui/checklist/bindings.h"

namespace kelpwise {

class Messages;

// One page of a checklist property sheet. The sheet calls the hooks; a page keeps the values
// of its bound controls in member copies of the record's fields, so a value that fails its
// check can stop the user on the page while the values read so far are kept.
class ChecklistPage : public QWidget {
    Q_OBJECT

public:
    explicit ChecklistPage(const QString& tabCaption, QWidget* parent = nullptr);

    [[nodiscard]] QString tabCaption() const { return tabCaption_; }
    [[nodiscard]] bool shownOnce() const { return shownOnce_; }

    // The page becomes the active one: the first time its start rules run, later its
    // members go back into its controls.
    void activate();
    // The user leaves the page, or presses OK on it: its controls are read in exchange order
    // and, for pages that store on leaving, stored. False when a value failed its check; the
    // failing control is then `failedControl()`.
    bool takeValues(Messages& messages);
    // OK of the sheet: the page's members go into the record.
    virtual void storeOnOk() = 0;

protected:
    virtual void firstShow() {}
    virtual void laterShow();
    virtual void afterTakingValues() {}
    // Pages that copy their members into the record whenever they are left.
    [[nodiscard]] virtual bool storesOnLeaving() const { return false; }
    virtual void storeMembers() {}

    // The page's bound controls in exchange order.
    std::vector<std::unique_ptr<Binding>> bindings_;

private:
    QString tabCaption_;
    bool shownOnce_ = false;
};

}  // namespace kelpwise
