#include "sic/ui/checklist_sheet.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "common/ui/widgets.h"
#include "sic/ui/checklist_page.h"

namespace kelpwise {

namespace {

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

ChecklistSheet::ChecklistSheet(const QString& caption, Messages& messages, QWidget* parent)
    : QDialog(parent), messages_(messages) {
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget;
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
}

void ChecklistSheet::pageChanged(int index) {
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

void ChecklistSheet::accept() {
    if (!pages_[static_cast<std::size_t>(current_)]->takeValues(messages_)) {
        return;
    }
    for (ChecklistPage* page : pages_) {
        page->storeOnOk();
    }
    afterOkStore();
    QDialog::accept();
}

}  // namespace kelpwise
