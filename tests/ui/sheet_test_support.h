#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

namespace kelpwise::testing {

template <typename T>
T* control(QWidget& widget, int number) {
    return widget.findChild<T*>(QString::number(number));
}

// Clicks a check box, radio button or push button.
inline void click(QWidget& widget, int number) {
    auto* button = control<QAbstractButton>(widget, number);
    QVERIFY2(button != nullptr, qPrintable(QStringLiteral("no control %1").arg(number)));
    QVERIFY2(button->isEnabled(), qPrintable(QStringLiteral("control %1 disabled").arg(number)));
    button->click();
}

inline bool enabled(QWidget& widget, int number) {
    return control<QWidget>(widget, number)->isEnabled();
}
inline bool checked(QWidget& widget, int number) {
    return control<QAbstractButton>(widget, number)->isChecked();
}
inline QString text(QWidget& widget, int number) {
    return control<QLabel>(widget, number)->text();
}

// Numbers repeat between the pages of a sheet: controls are looked for on the page that shows.
inline QWidget& on(QDialog& sheet) {
    return *sheet.findChild<QTabWidget*>()->currentWidget();
}
inline void goToPage(QDialog& sheet, int index) {
    sheet.findChild<QTabWidget*>()->setCurrentIndex(index);
}
inline int currentPage(QDialog& sheet) {
    return sheet.findChild<QTabWidget*>()->currentIndex();
}

}  // namespace kelpwise::testing
