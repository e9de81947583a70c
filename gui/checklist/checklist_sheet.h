#pragma once

#include <QDialog>
#include <vector>

class QTabWidget;

namespace kelpwise {

class ChecklistPage;
class Messages;

// A tabbed checklist property sheet: any page can be reached at any time; leaving a page
// takes its values (a failing one keeps the user there); OK takes the active page's values
// and stores every page; Escape and the close box skip that store.
class ChecklistSheet : public QDialog {
    Q_OBJECT

public:
    ChecklistSheet(const QString& caption, Messages& messages, QWidget* parent = nullptr);

    [[nodiscard]] int currentPage() const;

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

    Messages& messages_;
    QTabWidget* tabs_ = nullptr;
    std::vector<ChecklistPage*> pages_;
    int current_ = 0;
};

}  // namespace kelpwise
