#pragma once

#include <QDialog>

namespace kelpwise {

// The program's version, the licence notice of the GPL, and Qt's own About box.
class AboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);

    // Copyright, no warranty, the licence's name and where to read it.
    static QString licenceNotice();
};

}  // namespace kelpwise
