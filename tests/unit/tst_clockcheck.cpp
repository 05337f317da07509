// The server-clock tolerance of a modal opening.
#include "ClockCheck.h"

#include <QtTest>

class TestClockCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tolerance_data()
    {
        QTest::addColumn<qint64>("localMinusServerSecs");
        QTest::addColumn<bool>("opens");
        QTest::newRow("same") << qint64(0) << true;
        QTest::newRow("3h ahead") << qint64(3 * 3600) << true;
        QTest::newRow("3h behind") << qint64(-3 * 3600) << true;
        // One second beyond the limit on either side (10801 and -10801) must be refused, while the
        // rows at exactly 10800 must open: the limit itself is inside.
        QTest::newRow("3h 1s ahead") << qint64(3 * 3600 + 1) << false;
        QTest::newRow("3h 1s behind") << qint64(-3 * 3600 - 1) << false;
        QTest::newRow("a day off") << qint64(86400) << false;
    }
    void tolerance()
    {
        QFETCH(qint64, localMinusServerSecs);
        QFETCH(bool, opens);
        const QDateTime server(QDate(2026, 12, 15), QTime(10, 0));
        // Adding the difference to the server's time gives the local clock: -10801 makes it
        // 06:59:59 against 10:00.
        QCOMPARE(module::clockWithinTolerance(server, server.addSecs(localMinusServerSecs)), opens);
    }
};

QTEST_APPLESS_MAIN(TestClockCheck)
#include "tst_clockcheck.moc"
