// Kelpwise: grades the microbiological water quality of a bathing site.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "assessment/assessment_app.h"
#include "gui/application_icon.h"
#include "gui/qt_ports.h"
#include "gui/welcome_dialog.h"

namespace {

// Qt stops the process with a terse fatal error when no display can be reached; say what is
// missing instead.
bool displayReachable() {
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    const auto isSet = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    if (!displayReachable()) {
        std::fputs(
            "kelpwise: no graphical display found (DISPLAY and WAYLAND_DISPLAY are not "
            "set).\nRun it on a desktop, or with QT_QPA_PLATFORM=offscreen to try it "
            "without one.\n",
            stderr);
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelpwise"));
    QApplication::setWindowIcon(kelpwise::applicationIcon());

    kelpwise::QtMessages messages;
    kelpwise::QtFileDialogs fileDialogs;
    kelpwise::QtModalRunner modalRunner;
    kelpwise::QtTableSiteChooser tableSiteChooser{modalRunner};
    kelpwise::UiPorts ports{messages, fileDialogs, modalRunner, tableSiteChooser};
    kelpwise::AssessmentApp app;

    kelpwise::WelcomeDialog welcome(app, ports);
    welcome.exec();  // however it closes, the program ends; nothing is saved
    return 0;
}
