/*
 * Declares a dialog whose constructor does all of its work.
 */
#pragma once

#include <QDialog>

namespace kelpwise {

class AboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

}  // namespace kelpwise
