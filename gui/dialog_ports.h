#pragma once

#include "common/file_dialogs.h"
#include "common/messages.h"
#include "common/questions.h"

class QDialog;

namespace kelpwise {

class TableSiteChooser;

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
    // Which site of a sample table "Import data" reads (mac/table_site_choice.h).
    TableSiteChooser& tableSiteChooser;
    // Asked before unsaved work is dropped.
    Questions& questions;
};

}  // namespace kelpwise
