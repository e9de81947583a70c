#include "gui/checklist/checklist_sheet.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <utility>

#include "common/questions.h"
#include "gui/checklist/checklist_page.h"
#include "gui/checklist/sic_assessment_page.h"
#include "gui/widgets.h"

namespace kelpwise {

namespace {

// Qt's tab bar moves first and shows the new page at once; leaving a page must be checked
// while the page is still in view, so that a validation message stands over the field in
// error. `handle` runs the tab bar's own handling of a user's click, key or wheel turn with
// the bar's signals held (the sheet listens to none but currentChanged); a move it made is
// put back and then asked for through `showPage`.
template <typename Handle>
auto askBeforeMoving(QTabBar& bar, const std::function<void(int)>& showPage, Handle handle) {
    const int before = bar.currentIndex();
    const auto result = [&] {
        const QSignalBlocker hold(bar);
        return handle();
    }();
    const int after = bar.currentIndex();
    if (after != before) {
        {
            const QSignalBlocker hold(bar);
            bar.setCurrentIndex(before);
        }
        showPage(after);
    }
    return result;
}

// The events by which a user moves between tabs.
bool movesTabs(const QEvent& event) {
    switch (event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
        case QEvent::Shortcut:
            return true;
        default:
            return false;
    }
}

class AskingTabBar final : public QTabBar {
public:
    explicit AskingTabBar(std::function<void(int)> showPage) : showPage_(std::move(showPage)) {}

protected:
    bool event(QEvent* event) override {
        if (!movesTabs(*event)) {
            return QTabBar::event(event);
        }
        return askBeforeMoving(*this, showPage_, [&] { return QTabBar::event(event); });
    }

private:
    std::function<void(int)> showPage_;
};

// Tabs whose every move by the user goes through `showPage` before a page is shown:
// clicks, arrow keys and the wheel on the tab bar, Ctrl+Tab anywhere in the sheet.
class AskingTabWidget final : public QTabWidget {
public:
    explicit AskingTabWidget(std::function<void(int)> showPage) : showPage_(std::move(showPage)) {
        setTabBar(new AskingTabBar(showPage_));
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        askBeforeMoving(*tabBar(), showPage_, [&] {
            QTabWidget::keyPressEvent(event);
            return true;
        });
    }

private:
    std::function<void(int)> showPage_;
};

// A page in a scroll area that asks for the page's whole size: the sheet opens showing its
// pages whole where the screen has room and scrolls them where not, and a control that takes
// the focus scrolls into view.
class PageScrollArea final : public QScrollArea {
public:
    explicit PageScrollArea(ChecklistPage* page) {
        setWidget(page);
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now != nullptr && widget()->isAncestorOf(now)) {
                ensureWidgetVisible(now);
            }
        });
    }

    [[nodiscard]] QSize sizeHint() const override {
        const QWidget* page = widget();
        QSize size = page->sizeHint();
        if (page->hasHeightForWidth()) {
            size.setHeight(std::max(size.height(), page->heightForWidth(size.width())));
        }
        const int frame = 2 * frameWidth();
        return size + QSize(frame, frame);
    }
};

}  // namespace

ChecklistSheet::ChecklistSheet(const QString& caption, Messages& messages, Questions& questions,
                               std::string discardQuestion, QWidget* parent)
    : QDialog(parent),
      messages_(messages),
      questions_(questions),
      discardQuestion_(std::move(discardQuestion)) {
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    tabs_ = new AskingTabWidget([this](int index) { showPage(index); });
    layout->addWidget(tabs_);
    // No Apply, Help or visible Cancel: OK alone, at the right end.
    addOkAndHiddenCancel(*this, *layout);
    connect(tabs_, &QTabWidget::currentChanged, this, &ChecklistSheet::pageChanged);
}

int ChecklistSheet::currentPage() const {
    return current_;
}

void ChecklistSheet::addPages(const std::vector<ChecklistPage*>& pages, int startPage) {
    pages_ = pages;
    {
        const QSignalBlocker blocker(tabs_);
        for (ChecklistPage* page : pages_) {
            tabs_->addTab(new PageScrollArea(page), page->tabCaption());
        }
        tabs_->setCurrentIndex(startPage);
    }
    current_ = startPage;
    pages_[static_cast<std::size_t>(startPage)]->activate();
    for (ChecklistPage* page : pages_) {
        watchChanges(*page);
        if (auto* sic = dynamic_cast<SicAssessmentPage*>(page)) {
            sic->onSaved = [this] {
                unsaved_ = false;
                reportSaved();
            };
        }
    }
}

void ChecklistSheet::watchChanges(QWidget& page) {
    const auto changed = [this] { unsaved_ = true; };
    // Only what the user does: typing, a click on a box or a button that calculates, a row
    // picked in a list that has the focus (the program sets lists and texts too).
    for (QLineEdit* edit : page.findChildren<QLineEdit*>()) {
        connect(edit, &QLineEdit::textEdited, this, changed);
    }
    for (QAbstractButton* button : page.findChildren<QAbstractButton*>()) {
        if (qobject_cast<QPushButton*>(button) == nullptr ||
            button->objectName() == QStringLiteral("1159")) {  // Calculate SIC
            connect(button, &QAbstractButton::clicked, this, changed);
        }
    }
    for (QListWidget* list : page.findChildren<QListWidget*>()) {
        connect(list, &QListWidget::currentRowChanged, this, [this, list] {
            if (list->hasFocus()) {
                unsaved_ = true;
            }
        });
    }
}

void ChecklistSheet::showPage(int index) {
    if (index == current_ || index < 0) {
        return;
    }
    if (!pages_[static_cast<std::size_t>(current_)]->takeValues(messages_)) {
        return;  // the user stays until the value passes
    }
    current_ = index;
    tabs_->setCurrentIndex(index);  // pageChanged finds the page current already
    pages_[static_cast<std::size_t>(index)]->activate();
}

void ChecklistSheet::pageChanged(int index) {
    // A move that did not come through showPage (a program's setCurrentIndex): the page is
    // in view already, and goes back when the old one keeps the user.
    if (index == current_ || index < 0) {
        return;
    }
    if (!pages_[static_cast<std::size_t>(current_)]->takeValues(messages_)) {
        const QSignalBlocker blocker(tabs_);
        tabs_->setCurrentIndex(current_);  // the user stays until the value passes
        return;
    }
    current_ = index;
    pages_[static_cast<std::size_t>(index)]->activate();
}

bool ChecklistSheet::storeAll() {
    if (!pages_[static_cast<std::size_t>(current_)]->takeValues(messages_)) {
        return false;
    }
    for (ChecklistPage* page : pages_) {
        page->storeOnOk();
    }
    afterOkStore();
    return true;
}

void ChecklistSheet::accept() {
    if (storeAll()) {
        QDialog::accept();
    }
}

void ChecklistSheet::reject() {
    if (!unsaved_) {
        QDialog::reject();
        return;
    }
    switch (questions_.askDiscard(discardQuestion_, "Kelpwise")) {
        case DiscardAnswer::Cancel:
            return;
        case DiscardAnswer::Discard:
            QDialog::reject();
            return;
        case DiscardAnswer::Save:
            // Kept as OK keeps it, and the SIC report saved; a cancelled save still keeps it.
            if (!storeAll()) {
                return;
            }
            if (auto* sic = dynamic_cast<SicAssessmentPage*>(pages_.back())) {
                sic->saveSic();
            }
            QDialog::accept();
            return;
    }
}

}  // namespace kelpwise
