/*
 * Checks the About dialog in three ways: its texts, the Qt box that its button opens, and its
 * opening from the welcome dialog. The first two tests show the dialog directly. The Qt box runs a
 * nested event loop, so an application-wide event filter has to be in place before the click to
 * close it. The last test goes through the bench's runner, with a script queued beforehand.
 */
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "bench_test.h"
#include "gui/about_dialog.h"
#include "gui/welcome_dialog.h"

namespace kelpwise {

using namespace testing;

namespace {

// Ends every message box as soon as it shows, through its own event loop, and notes its
// title, text and owner: Qt's About box runs its own exec() that no port can take.
class MessageBoxCloser final : public QObject {
public:
    // Copied while the box shows, so the texts can still be checked after it has gone. `owner` is
    // only compared, not followed.
    struct Seen {
        QString title;
        QString text;
        QWidget* owner;
    };

    // Installed on the application, it sees the events of its objects, so the cast picks out
    // message boxes.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box != nullptr && event->type() == QEvent::Show) {
            seen.push_back({box->windowTitle(), box->text(), box->parentWidget()});
            // Queued, because the box is still in the middle of being shown. The call then runs
            // from the box's own event loop and ends it.
            QMetaObject::invokeMethod(box, &QDialog::reject, Qt::QueuedConnection);
        }
        // False lets the event go on to the box, which must really show.
        return false;
    }

    std::vector<Seen> seen;
};

}  // namespace

class AboutBoxTest : public BenchTest {
    Q_OBJECT

private slots:
    // Runs once before the tests, so that the machine's locale has no say in how they format.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void aboutSaysWhatTheLicenceGives() {
        AboutDialog about;
        about.show();
        QCOMPARE(about.windowTitle(), QStringLiteral("About Kelpwise"));
        QStringList texts;
        for (const QLabel* label : about.findChildren<QLabel*>()) {
            texts << label->text();
        }
        // `contains` wants a label whose whole text is equal, not one that merely includes the
        // words. The next check joins string literals, so the version macro must be one too.
        QVERIFY(texts.contains(QStringLiteral("Kelpwise Version 1.0")));
        QVERIFY(texts.contains(QStringLiteral("Kelpwise Version " KELPWISE_VERSION)));
        auto* notice = about.findChild<QLabel*>(QStringLiteral("licence"));
        QVERIFY(notice != nullptr);
        // As plain text the notice is shown as written; a QLabel otherwise guesses whether its
        // text is markup.
        QCOMPARE(notice->textFormat(), Qt::PlainText);
        QCOMPARE(notice->text(),
                 QStringLiteral(
                     "Copyright (C) 2026 The Kelpwise developers\n\n"
                     "This program comes with ABSOLUTELY NO WARRANTY. This is free software, and "
                     "you are welcome to redistribute it under certain conditions: it is licensed "
                     "under the GNU General Public License, version 3 or (at your option) any "
                     "later version (GPL-3.0-or-later).\n\n"
                     "Read the licence in the LICENSE file that comes with Kelpwise, or at "
                     "https://www.gnu.org/licenses/gpl-3.0.html."));
        QVERIFY(control<QPushButton>(about, 1)->isDefault());
    }

    void aboutQtShowsQtsOwnBox() {
        AboutDialog about;
        // -1 is neither Rejected (0) nor Accepted (1), so it shows below that closing the Qt box
        // left this dialog's result alone.
        about.setResult(-1);
        about.show();
        auto* aboutQt = about.findChild<QPushButton*>(QStringLiteral("aboutQt"));
        QVERIFY(aboutQt != nullptr);
        QCOMPARE(aboutQt->text(), QStringLiteral("About &Qt"));
        MessageBoxCloser closer;
        qApp->installEventFilter(&closer);
        // Returns only once the box has closed, so `seen` is complete by the next lines.
        aboutQt->click();
        qApp->removeEventFilter(&closer);
        // Besides ruling out a second box, this guards the indexing that follows.
        QCOMPARE(closer.seen.size(), std::size_t{1});
        QCOMPARE(closer.seen[0].title, QStringLiteral("About Qt"));
        QVERIFY(closer.seen[0].text.contains(QStringLiteral("Qt version")));
        QCOMPARE(closer.seen[0].owner, &about);
        QVERIFY(about.isVisible());  // the About box stays until its OK
        QCOMPARE(about.result(), -1);
        click(about, 1);
        QCOMPARE(about.result(), int{QDialog::Accepted});
    }

    // As the welcome dialog opens it.
    void theWelcomeDialogOpensIt() {
        WelcomeDialog welcome(*bench_.app, bench_.ports);
        bool hasNotice = false;
        // Must be queued before `showAbout`. If the script never ran, `hasNotice` would stay false
        // and the last check would fail.
        bench_.runner.scripts.push_back([&hasNotice](QDialog& dialog) {
            hasNotice = dialog.findChild<QLabel*>(QStringLiteral("licence")) != nullptr;
            click(dialog, 1);
        });
        welcome.showAbout();
        QCOMPARE(bench_.runner.opened, std::vector<QString>{QStringLiteral("100")});
        QVERIFY(hasNotice);
    }
};

}  // namespace kelpwise

// Supplies `main` with a QApplication. The moc output is included after it because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(kelpwise::AboutBoxTest)
#include "about_box_test.moc"
