#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QTabWidget;

namespace kelpwise {

class ChecklistPage;
class Messages;
class Questions;

// A tabbed checklist property sheet: any page can be reached at any time; leaving a page
// takes its values (a failing one keeps the user there); OK takes the active page's values
// and stores every page; Escape and the close box skip that store, after asking
// (`discardQuestion`) when anything was entered or calculated since the sheet opened or its
// SIC report was last saved: Save... stores as OK does and saves the SIC report, Discard skips
// the store, Cancel stays.
class ChecklistSheet : public QDialog {
    Q_OBJECT

public:
    ChecklistSheet(const QString& caption, Messages& messages, Questions& questions,
                   std::string discardQuestion, QWidget* parent = nullptr);

    [[nodiscard]] int currentPage() const;
    // Something was entered or calculated since the sheet opened or last saved its report.
    [[nodiscard]] bool hasUnsavedChanges() const { return unsaved_; }
    // Called once the SIC page's save has written its report.
    std::function<void()> reportSaved = [] {};

protected:
    // Called by the environment's sheet once its pages are built.
    void addPages(const std::vector<ChecklistPage*>& pages, int startPage);
    // After every page has stored on OK: the last word of the environment's sheet.
    virtual void afterOkStore() {}

private:
    // The user asks for page `index`: the active page takes its values first, while it is
    // still in view, and a failing value keeps the user on it.
    void showPage(int index);
    void pageChanged(int index);
    void accept() override;
    void reject() override;
    // Takes the active page's values and stores every page; false when a value keeps the
    // user on its page.
    bool storeAll();
    // Notes every change the user makes to a control of `page`.
    void watchChanges(QWidget& page);

    Messages& messages_;
    Questions& questions_;
    std::string discardQuestion_;
    bool unsaved_ = false;
    QTabWidget* tabs_ = nullptr;
    std::vector<ChecklistPage*> pages_;
    int current_ = 0;
};

}  // namespace kelpwise
