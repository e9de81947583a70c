#pragma once

#include "common/file_dialogs.h"
#include "common/messages.h"

class QDialog;

namespace kelpwise {

// Runs a dialog opened from another one modally. Tests replace it to act on the nested dialog
// and end it, without timers.
class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    virtual int run(QDialog& dialog) = 0;  // the dialog's result code
};

// The platform behind the dialogs, handed to each of them by the application.
struct UiPorts {
    Messages& messages;
    FileDialogs& fileDialogs;
    ModalRunner& modalRunner;
};

}  // namespace kelpwise
