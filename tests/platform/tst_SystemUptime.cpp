// The machine's uptime as /proc/uptime tells it: its first figure, in seconds, and nothing
// from a text that is not such a figure.
#include "platform/SystemUptime.h"

#include <QFile>
#include <QTest>

class tst_SystemUptime : public QObject {
    Q_OBJECT
private slots:
    void systemUptimeFromProc_data();
    void systemUptimeFromProc();
    void systemFigureIsTheMachines();
};

void tst_SystemUptime::systemUptimeFromProc_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("ms"); // -1: unreadable
    QTest::newRow("usual") << QByteArray("350735.47 234388.90\n") << qint64(350735470);
    QTest::newRow("whole seconds") << QByteArray("12 5") << qint64(12000);
    QTest::newRow("past 24.8 days") << QByteArray("2500000.00 1.00\n") << qint64(2500000000);
    QTest::newRow("empty") << QByteArray() << qint64(-1);
    QTest::newRow("not a number") << QByteArray("up 3 days") << qint64(-1);
    QTest::newRow("negative") << QByteArray("-5.0 1.0") << qint64(-1);
    QTest::newRow("not finite") << QByteArray("inf 1.0") << qint64(-1);
    QTest::newRow("absurdly large") << QByteArray("1e300 1.0") << qint64(-1);
}

void tst_SystemUptime::systemUptimeFromProc() {
    QFETCH(QByteArray, text);
    QFETCH(qint64, ms);
    const std::optional<qint64> read = ParseProcUptime(text);
    QCOMPARE(read.value_or(-1), ms);
}

std::optional<qint64> ReadProc() {
    QFile file("/proc/uptime");
    return file.open(QIODevice::ReadOnly) ? ParseProcUptime(file.readAll()) : std::nullopt;
}

// The machine's figure, not the program's own tick, which starts near 0 with the program.
void tst_SystemUptime::systemFigureIsTheMachines() {
    const std::optional<qint64> before = ReadProc();
    if (!before)
        QSKIP("this system has no /proc/uptime");
    const qint64 figure = SystemUptime().Milliseconds();
    const std::optional<qint64> after = ReadProc();
    QVERIFY(after);
    QVERIFY(*before <= figure && figure <= *after);
}

QTEST_MAIN(tst_SystemUptime)
#include "tst_SystemUptime.moc"
