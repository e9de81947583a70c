#pragma once

#include <QObject>
#include <QString>

namespace kelpwise {

// What a run remembers for the next one (QSettings of the application's organisation and
// name): the folder of the file last chosen and the dialogs' places. Nothing of an
// assessment: each run starts empty.

// Makes the folder of `path` the current one, as a file chosen in a dialog does, remembers it
// for the next run, and gives the file's name within it.
QString enterFolderOf(const QString& path);
// Makes the folder the last run chose the current one, if it still exists.
void returnToRememberedFolder();

// Restores each dialog's size and place when it shows and remembers them when it hides, for
// every dialog of the application once installed on it. A place that would not fit the
// screen now is not restored.
class DialogGeometryKeeper final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
    static QString keyFor(const QObject& dialog);
};

}  // namespace kelpwise
