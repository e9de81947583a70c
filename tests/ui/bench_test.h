#pragma once

#include <QFile>
#include <QObject>
#include <QString>
#include <QTest>
#include <initializer_list>
#include <vector>

#include "ui_test_bench.h"

namespace kelpwise::testing {

// A copy of a file of tests/data into the test's folder, under the name the test uses.
struct DataCopy {
    const char* from;  // under tests/data
    const char* to;
};

// The fixture of a dialog test class: each test function starts on a fresh bench, in a
// folder of its own that holds the copies given, and ends with every window closed. A class
// that needs more calls BenchTest::init() or BenchTest::cleanup() from its own.
class BenchTest : public QObject {
    Q_OBJECT

public:
    explicit BenchTest(std::initializer_list<DataCopy> copies = {}) : copies_(copies) {}

protected:
    UiTestBench bench_;

protected slots:
    void init() {
        bench_.setUp();
        for (const DataCopy& copy : copies_) {
            QVERIFY(
                QFile::copy(QStringLiteral(KELPWISE_TEST_DATA "/") + QString::fromUtf8(copy.from),
                            QString::fromUtf8(copy.to)));
        }
    }
    void cleanup() { bench_.tearDown(); }

private:
    std::vector<DataCopy> copies_;
};

}  // namespace kelpwise::testing
