// The module as the host drives it: the library loaded with QLibrary, the
// session rows, DBSync, the costing window opened modally and modelessly,
// LibExit and unloading, repeated in one process.
#include "TestDatabase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QLibrary>
#include <QMessageBox>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

using namespace testsupport;

namespace {

struct Module {
    QLibrary library{QStringLiteral(VELQA_BINARY_DIR "/libParametrosCusteio.so")};
    void (*dbSync)(void *, void *, void *) = nullptr;
    void (*open)(void *, unsigned char) = nullptr;
    void (*exit)() = nullptr;

    void load()
    {
        QVERIFY2(library.load(), qPrintable(library.errorString()));
        dbSync = reinterpret_cast<decltype(dbSync)>(library.resolve("DBSync"));
        open = reinterpret_cast<decltype(open)>(library.resolve("Ex_F_ParametrosCusteio"));
        exit = reinterpret_cast<decltype(exit)>(library.resolve("LibExit"));
        QVERIFY(dbSync && open && exit);
    }
    void unload()
    {
        exit();
        QVERIFY(library.unload());
    }
};

void writeSession(const QSqlDatabase &db, const QList<QPair<QString, QString>> &rows)
{
    QSqlQuery q(db);
    int order = 0;
    for (const auto &[name, value] : rows) {
        q.prepare("insert into velqa.velqa_session (name, c_value, n_value) values (?, ?, ?)");
        q.addBindValue(name);
        q.addBindValue(value);
        q.addBindValue(++order);
        QVERIFY(q.exec());
    }
}

QWidget *costingWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("F_ParametrosCusteio") && w->isVisible())
            return w;
    return nullptr;
}

QString buttonText(QWidget *window, const char *name)
{
    auto *b = window->findChild<QAbstractButton *>(QLatin1String(name));
    return b ? b->text() : QString();
}

} // namespace

class TestModule : public QObject {
    Q_OBJECT
    QSqlDatabase db;

private Q_SLOTS:
    void init() { db = TestDatabase::fresh(Template::Demo, "host"); }
    void cleanup()
    {
        db = {};
        TestDatabase::dropAll();
    }

    // LANGUAGE picks the captions; the rows are read and deleted.
    void dbSyncReadsTheSessionRows_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("sair");
        QTest::newRow("no rows") << QString() << "&Sair";
        QTest::newRow("english") << "3" << "E&xit";
        QTest::newRow("spanish") << "2" << "&Salir";
        QTest::newRow("not a number") << "x" << "&Sair";
    }
    void dbSyncReadsTheSessionRows()
    {
        QFETCH(QString, language);
        QFETCH(QString, sair);
        Module m;
        m.load();
        if (!language.isNull())
            writeSession(db, {{"*BDE*LANGUAGE", language}, {"*BDE*DEFAULT COMPANY", "1"}});
        writeSession(db, {{"OUTRO", "fica"}});
        m.dbSync(nullptr, &db, nullptr);
        QCOMPARE(scalar(db, "select count(*) from velqa.velqa_session where name like '*BDE*%'").toInt(), 0);
        QCOMPARE(scalar(db, "select count(*) from velqa.velqa_session").toInt(), 1);

        m.open(nullptr, 0);
        QWidget *w = costingWindow();
        QVERIFY(w);
        QCOMPARE(buttonText(w, "B_Sair"), sair);
        w->close();
        m.unload();
    }

    // A modal opening checks the clocks; a modeless one does not.
    void clockCheck()
    {
        Module m;
        m.load();
        m.dbSync(nullptr, &db, nullptr);
        exec(db, "set time zone interval '+05:00' hour to minute");
        qputenv("TZ", "UTC");

        QString asked;
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                asked = box->text();
                box->accept();
            }
        });
        m.open(nullptr, 1);
        QCOMPARE(asked, QString("Data/hora do servidor é muito diferente do computador local."));
        QVERIFY(!costingWindow());

        m.open(nullptr, 0);
        QVERIFY(costingWindow());
        costingWindow()->close();
        m.unload();
    }

    // The host program itself: connection from the libpq environment, session
    // rows, the module's window painted and saved.
    void hostScreenshot()
    {
        const QString file = QDir::temp().filePath(QStringLiteral("velqa-host-%1.png").arg(QCoreApplication::applicationPid()));
        QProcess host;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PGDATABASE", TestDatabase::currentName());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        host.setProcessEnvironment(env);
        host.start(QStringLiteral(VELQA_BINARY_DIR "/velqa-host"), {"--screenshot", file, "--language", "1"});
        QVERIFY(host.waitForFinished(60000));
        QVERIFY2(host.exitCode() == 0, host.readAllStandardError().constData());
        QImage shot(file);
        QVERIFY(!shot.isNull());
        QVERIFY(shot.width() > 600 && shot.height() > 400);
        if (qEnvironmentVariableIsSet("VELQA_SCREENSHOT_DIR"))
            shot.save(QDir(qEnvironmentVariable("VELQA_SCREENSHOT_DIR")).filePath("velqa-host.png"));
        QFile::remove(file);
    }

    // Loaded, used and unloaded several times in one process.
    void loadUseUnloadRepeatedly()
    {
        for (int round = 0; round < 3; ++round) {
            Module m;
            m.load();
            writeSession(db, {{"*BDE*LANGUAGE", "1"}});
            m.dbSync(nullptr, &db, nullptr);
            m.dbSync(nullptr, &db, nullptr); // a second DBSync with no rows left
            m.open(nullptr, 0);
            QVERIFY(costingWindow());
            QTest::qWait(20);
            // left open on purpose: the module frees it when it is unloaded
            m.unload();
            QVERIFY(!costingWindow());
            QVERIFY(db.isOpen()); // the host's connection survives
            QCOMPARE(scalar(db, "select 1").toInt(), 1);
        }
    }
};

QTEST_MAIN(TestModule)
#include "tst_module.moc"
