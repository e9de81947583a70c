// What a run is started with and what it keeps for the next: a file named on the command
// line, the remembered folder and dialog places, and a data file dropped on the MAC dialog.
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

#include "assessment/combined_file.h"
#include "bench_test.h"
#include "gui/about_dialog.h"
#include "gui/checklist/freshwater_checklist_sheet.h"
#include "gui/checklist/marine_checklist_sheet.h"
#include "gui/mac_dialog.h"
#include "gui/qt_dialog_ports.h"
#include "gui/settings.h"
#include "gui/welcome_dialog.h"

namespace kelpwise {

using namespace testing;

namespace {

// Chooses `path` in the next Qt file dialog that shows, through its own event loop.
class FileDialogAnswerer final : public QObject {
public:
    explicit FileDialogAnswerer(QString path) : path_(std::move(path)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QFileDialog*>(watched);
        if (dialog != nullptr && event->type() == QEvent::Show) {
            QMetaObject::invokeMethod(
                dialog,
                [dialog, path = path_] {
                    dialog->selectFile(path);
                    static_cast<QDialog*>(dialog)->accept();  // as its Open button
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QString path_;
};

QString absolute(const QString& name) {
    return QDir::current().absoluteFilePath(name);
}

}  // namespace

class StartFileTest : public BenchTest {
    Q_OBJECT

public:
    StartFileTest() : BenchTest({{"sunnyside-beach-18W.csv", "sunnyside.csv"}}) {}

private:
    QTemporaryDir settingsFolder_;

    SiteAssessment& site(Environment environment) { return bench_.app->assessment(environment); }

    // A saved marine assessment of the Sunnyside samples, `name` in the current folder.
    static void saveAssessment(const std::string& name) {
        RecordingMessages messages;
        AssessmentApp earlier;
        earlier.marineAssessment.mac.dataFileName = "sunnyside.csv";
        QCOMPARE(earlier.marineAssessment.importMacData(MacSource::DataFile, messages), 1);
        QVERIFY(saveCombinedFile(earlier.marineAssessment, name, messages));
    }

    // The drag of `data` over `dialog` and its drop; whether the drag was taken.
    static bool dragAndDrop(QDialog& dialog, const QMimeData& data) {
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &enter);
        if (!enter.isAccepted()) {
            return false;
        }
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &drop);
        QCoreApplication::processEvents();  // the import follows the drop
        return true;
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        // Never the user's own settings.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(settingsFolder_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder_.path());
        QCoreApplication::setOrganizationName(QStringLiteral("Kelpwise"));
        QCoreApplication::setApplicationName(QStringLiteral("Kelpwise"));
        QVERIFY(QSettings().fileName().startsWith(settingsFolder_.path()));
    }

    void init() {
        BenchTest::init();
        QSettings().clear();
    }

    // The data file waits for the environment the user picks; its MAC dialog opens with the
    // file imported, without a file dialog. The next pick opens only the menu.
    void aDataFileOpensTheMacDialogOfThePickedEnvironment() {
        WelcomeDialog welcome(*bench_.app, bench_.ports);
        welcome.setStartFile("sunnyside.csv");
        welcome.show();
        QCoreApplication::processEvents();
        QVERIFY(bench_.runner.opened.empty());  // nothing before the pick

        bench_.runner.scripts.push_back([](QDialog& menu) {
            QCoreApplication::processEvents();  // the MAC dialog opens over the shown menu
            UiTestBench::pressOk(menu);
        });
        bench_.runner.scripts.push_back([](QDialog& mac) {
            QCOMPARE(text(mac, 1186), QStringLiteral("Sunnyside Beach 18W"));
            QCOMPARE(text(mac, 1121), QStringLiteral("110"));
            QCOMPARE(text(mac, 1126), QStringLiteral("502"));
            UiTestBench::pressOk(mac);
        });
        click(welcome, 1074);
        QCOMPARE(bench_.runner.opened,
                 (std::vector<QString>{QStringLiteral("139"), QStringLiteral("140")}));
        QVERIFY(bench_.runner.scripts.empty());
        QVERIFY(bench_.files.requests.empty());
        QVERIFY(bench_.messages.entries.empty());
        QCOMPARE(site(Environment::Freshwater).mac.dataFileName, std::string{"sunnyside.csv"});
        QCOMPARE(site(Environment::Freshwater).mac.siteName, std::string{"Sunnyside Beach 18W"});
        QVERIFY(!site(Environment::Marine).mac.dataLoaded);

        bench_.runner.scripts.push_back([](QDialog& menu) {
            QCoreApplication::processEvents();
            UiTestBench::pressOk(menu);
        });
        click(welcome, 1075);
        QCOMPARE(bench_.runner.opened.size(), std::size_t{3});
        QCOMPARE(bench_.runner.opened.back(), QStringLiteral("137"));
        QVERIFY(!site(Environment::Marine).mac.dataLoaded);
    }

    // A saved assessment goes into its own environment, whose menu opens at once; one that
    // cannot be read says why, as the menu's import does, and the menu still opens.
    void aSavedAssessmentOpensTheMenuOfItsEnvironment() {
        saveAssessment("earlier.all");
        WelcomeDialog welcome(*bench_.app, bench_.ports);
        welcome.setStartFile("earlier.all");
        bench_.runner.scripts.push_back([this](QDialog& menu) {
            QCOMPARE(site(Environment::Marine).importFileName, std::string{"earlier.all"});
            UiTestBench::pressOk(menu);
        });
        welcome.show();
        QCoreApplication::processEvents();
        QCOMPARE(bench_.runner.opened, (std::vector<QString>{QStringLiteral("137")}));
        QCOMPARE(site(Environment::Marine).mac.siteName, std::string{"Sunnyside Beach 18W"});
        QVERIFY(site(Environment::Marine).mac.resultsShown);
        QVERIFY(!site(Environment::Freshwater).mac.dataLoaded);
        QVERIFY(bench_.messages.entries.empty());

        // Picking an environment afterwards imports nothing more.
        bench_.runner.scripts.push_back([](QDialog& menu) {
            QCoreApplication::processEvents();
            UiTestBench::pressOk(menu);
        });
        click(welcome, 1074);
        QCOMPARE(bench_.runner.opened.size(), std::size_t{2});
    }

    void anUnreadableAssessmentSaysSoAndOpensTheMenu() {
        WelcomeDialog welcome(*bench_.app, bench_.ports);
        welcome.setStartFile("missing.fws");
        bench_.runner.scripts.push_back(UiTestBench::pressOk);
        welcome.show();
        QCoreApplication::processEvents();
        QCOMPARE(bench_.runner.opened, (std::vector<QString>{QStringLiteral("139")}));
        QVERIFY(!bench_.messages.entries.empty());
    }

    // The folder of a chosen file is the current one in this run and the first of the next.
    void theChosenFolderIsRememberedForTheNextRun() {
        QVERIFY(QDir().mkdir(QStringLiteral("samples")));
        QVERIFY(QFile::copy(QStringLiteral("sunnyside.csv"), QStringLiteral("samples/a.csv")));
        const QString start = QDir::currentPath();
        const QString samples = absolute(QStringLiteral("samples"));

        FileDialogAnswerer answerer(samples + QStringLiteral("/a.csv"));
        qApp->installEventFilter(&answerer);
        QtFileDialogs dialogs;
        const std::optional<std::string> chosen = dialogs.choose(
            {FileDialogRequest::Kind::Open, "Data (*.csv)|*.csv||", "*.csv", "", "Import"});
        qApp->removeEventFilter(&answerer);
        QCOMPARE(chosen, std::optional<std::string>{"a.csv"});
        QCOMPARE(QDir::currentPath(), samples);

        QDir::setCurrent(start);  // a new run
        returnToRememberedFolder();
        QCOMPARE(QDir::currentPath(), samples);

        // A folder gone since is not entered.
        QDir::setCurrent(start);
        QVERIFY(QDir(samples).removeRecursively());
        returnToRememberedFolder();
        QCOMPARE(QDir::currentPath(), start);
    }

    // Each dialog comes back where and as large as it was left, unless that no longer fits.
    void dialogsComeBackWhereTheyWereLeft() {
        DialogGeometryKeeper keeper;
        qApp->installEventFilter(&keeper);
        const QRect left(40, 50, 600, 400);
        QRect fresh;
        {
            AboutDialog about;
            about.show();
            fresh = about.geometry();
            about.setGeometry(left);
            about.close();
        }
        {
            AboutDialog about;
            about.show();
            QCOMPARE(about.geometry(), left);
            // Another dialog keeps its own.
            WelcomeDialog welcome(*bench_.app, bench_.ports);
            welcome.show();
            QVERIFY(welcome.geometry() != left);
            about.setGeometry(QRect(0, 0, 3000, 2000));  // larger than the screen
            about.close();
        }
        {
            AboutDialog about;
            about.show();
            QCOMPARE(about.geometry().size(), fresh.size());
            QVERIFY(about.screen()->availableGeometry().contains(about.frameGeometry()));
        }
        qApp->removeEventFilter(&keeper);
    }

    // The two sheets keep a size each, and a size left too small never clips the widest page.
    void eachSheetKeepsItsOwnSize() {
        DialogGeometryKeeper keeper;
        qApp->installEventFilter(&keeper);
        SiteAssessment& freshwater = site(Environment::Freshwater);
        SiteAssessment& marine = site(Environment::Marine);
        const auto freshwaterSheet = [&] {
            return std::make_unique<FreshwaterChecklistSheet>(freshwater.freshwaterChecklist(),
                                                              bench_.ports, false);
        };
        const auto marineSheet = [&] {
            return std::make_unique<MarineChecklistSheet>(marine.marineChecklist(), bench_.ports,
                                                          false);
        };
        QSize marineOpens;
        {
            const auto sheet = marineSheet();
            sheet->show();
            marineOpens = sheet->size();
        }
        {
            const auto sheet = freshwaterSheet();
            sheet->show();
            sheet->resize(sheet->size() + QSize(40, 30));  // the user widens it
            sheet->close();
        }
        QVERIFY(DialogGeometryKeeper::keyFor(*freshwaterSheet()) !=
                DialogGeometryKeeper::keyFor(*marineSheet()));
        {
            const auto sheet = marineSheet();
            sheet->show();
            QCOMPARE(sheet->size(), marineOpens);  // freshwater's size is not marine's
            const QSize needs = sheet->sizeHint();
            sheet->resize(needs / 2);  // far too small for its Land Use page
            sheet->close();
        }
        {
            const auto sheet = marineSheet();
            sheet->show();
            const QRect area = sheet->screen()->availableGeometry();
            QVERIFY(area.contains(sheet->frameGeometry()));
            const QSize frame = sheet->frameGeometry().size() - sheet->size();
            const QSize least = sheet->sizeHint().boundedTo(area.size() - frame);
            QVERIFY2(sheet->width() >= least.width() && sheet->height() >= least.height(),
                     qPrintable(QStringLiteral("%1x%2 below %3x%4")
                                    .arg(sheet->width())
                                    .arg(sheet->height())
                                    .arg(least.width())
                                    .arg(least.height())));
        }
        qApp->removeEventFilter(&keeper);
    }

    // One local file dropped is imported as "Import data" imports a chosen one: its folder
    // becomes the current one.
    void aDroppedFileIsImported() {
        QVERIFY(QDir().mkdir(QStringLiteral("drop")));
        QVERIFY(QFile::copy(QStringLiteral("sunnyside.csv"), QStringLiteral("drop/beach.csv")));
        const QString folder = absolute(QStringLiteral("drop"));
        bench_.throughMenu(
            Environment::Freshwater, 1077,
            [&folder](QDialog& dialog) {
                QVERIFY(dialog.acceptDrops());
                QMimeData data;
                data.setUrls({QUrl::fromLocalFile(folder + QStringLiteral("/beach.csv"))});
                QVERIFY(dragAndDrop(dialog, data));
                QCOMPARE(text(dialog, 1186), QStringLiteral("Sunnyside Beach 18W"));
                QCOMPARE(text(dialog, 1121), QStringLiteral("110"));
            },
            UiTestBench::pressOk);
        const MacAssessment& mac = site(Environment::Freshwater).mac;
        QCOMPARE(mac.dataFileName, std::string{"beach.csv"});
        QCOMPARE(mac.reportFileName, std::string{"beach.csv"});
        QCOMPARE(QDir::currentPath(), folder);
        QVERIFY(bench_.files.requests.empty());
        QVERIFY(bench_.messages.entries.empty());
    }

    void anythingElseDroppedIsRefusedWithAMessage_data() {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QString>("text");
        const QUrl file = QUrl::fromLocalFile(absolute(QStringLiteral("sunnyside.csv")));
        QTest::newRow("two files") << QList<QUrl>{file, file} << QString{};
        QTest::newRow("a web address")
            << QList<QUrl>{QUrl(QStringLiteral("https://example.org/sunnyside.csv"))} << QString{};
        QTest::newRow("text") << QList<QUrl>{} << QStringLiteral("2007,6,3,90");
    }

    void anythingElseDroppedIsRefusedWithAMessage() {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QString, text);
        bench_.throughMenu(
            Environment::Marine, 1077,
            [&](QDialog& dialog) {
                QMimeData data;
                if (!urls.isEmpty()) {
                    data.setUrls(urls);
                }
                if (!text.isEmpty()) {
                    data.setText(text);
                }
                QVERIFY(dragAndDrop(dialog, data));
                QCOMPARE(testing::text(dialog, 1121), QStringLiteral("0"));
            },
            UiTestBench::pressOk);
        QCOMPARE(bench_.messages.entries.size(), std::size_t{1});
        QCOMPARE(bench_.messages.entries[0].text, std::string{"Drop one data file to import it."});
        QCOMPARE(bench_.messages.entries[0].caption, std::string{"Kelpwise"});
        QVERIFY(!site(Environment::Marine).mac.dataLoaded);
    }
};

}  // namespace kelpwise

QTEST_MAIN(kelpwise::StartFileTest)
#include "start_file_test.moc"
