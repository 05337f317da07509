// scripts/load-db and passwords: what it is given in VELQA_ADMIN_PASSWORD and
// VELQA_DEMO_PASSWORD reaches neither a command line nor the server's log
// (every statement logged), and the roles get verifiers of those passwords.

#include "TestDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

namespace {

// Takes the key first, while QMessageAuthenticationCode::hash() takes the message first. Both are
// byte arrays, so a swap would compile and give wrong digests.
QByteArray hmac(const QByteArray &key, const QByteArray &message)
{
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}

//! True when a stored SCRAM-SHA-256 verifier is the one of the password.
bool verifies(const QString &stored, const QByteArray &password)
{
    // SCRAM-SHA-256$<iterations>:<salt>$<StoredKey>:<ServerKey>
    const QStringList parts = stored.split(QLatin1Char('$'));
    // This check and the one on the sizes below make the indexing in range. An empty string, which
    // the test's lookup returns when it finds no role, is refused here.
    if (parts.size() != 3 || parts[0] != QLatin1String("SCRAM-SHA-256"))
        return false;
    const QStringList head = parts[1].split(QLatin1Char(':'));
    const QStringList keys = parts[2].split(QLatin1Char(':'));
    if (head.size() != 2 || keys.size() != 2)
        return false;
    const int iterations = head[0].toInt();
    const QByteArray salt = QByteArray::fromBase64(head[1].toLatin1());
    // First round of PBKDF2: the salt is followed by the block number 1 as four big-endian bytes.
    // The length 4 is given because the literal starts with a zero byte and would otherwise be
    // taken as empty. One 32-byte block is all SCRAM-SHA-256 needs.
    QByteArray u = hmac(password, salt + QByteArray("\0\0\0\1", 4));
    QByteArray salted = u;
    // The round above counts as the first, so the loop starts at 1: 4096 iterations mean 4095
    // passes. Each pass hashes the previous digest, and all the digests are XORed together.
    for (int i = 1; i < iterations; ++i) {
        u = hmac(password, u);
        for (int b = 0; b < salted.size(); ++b)
            salted[b] = char(salted[b] ^ u[b]);
    }
    // The stored key is the hash of the client key, while the server key is kept as the HMAC
    // itself. Both must match.
    const QByteArray storedKey = QCryptographicHash::hash(hmac(salted, "Client Key"), QCryptographicHash::Sha256);
    return storedKey.toBase64() == keys[0].toLatin1() && hmac(salted, "Server Key").toBase64() == keys[1].toLatin1();
}

} // namespace

// Runs the load script as a child process against a database of its own and collects two records
// of it: the arguments psql was called with and what the server logged meanwhile. Both are
// searched for the passwords, and then the role verifiers are read back and recomputed with
// verifies().
class TestLoader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void passwordsStayOutOfCommandLinesAndTheServerLog()
    {
        const QString logFile = qEnvironmentVariable("VELQA_TEST_SERVER_LOG");
        if (logFile.isEmpty())
            QSKIP("VELQA_TEST_SERVER_LOG is not set (scripts/test sets it)");
        const QByteArray admin = "adm-Segredo-7781", demo = "demo-Segredo-4412";

        // psql behind a wrapper that writes down its arguments.
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        // The wrapper needs the full path of the real psql. It stands first in the child's PATH,
        // so a bare name would make it call itself.
        const QString realPsql = QStandardPaths::findExecutable(QStringLiteral("psql"));
        QVERIFY(!realPsql.isEmpty());
        const QString arguments = bin.filePath(QStringLiteral("arguments"));
        QFile wrapper(bin.filePath(QStringLiteral("psql")));
        QVERIFY(wrapper.open(QIODevice::WriteOnly));
        // Each call appends one line, so all calls of the load are kept. The arguments are passed
        // on with their word boundaries intact, and exec hands over standard input and the exit
        // code unchanged.
        wrapper.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '%1'\nexec '%2' \"$@\"\n")
                          .arg(arguments, realPsql).toUtf8());
        // Closing writes out the buffered text, which must be in the file before the script is
        // run.
        wrapper.close();
        QVERIFY(wrapper.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        const QString database = QStringLiteral("velqa_loader_%1").arg(QCoreApplication::applicationPid());
        TestDatabase::admin(QStringLiteral("CREATE DATABASE %1").arg(database));
        // A setting made on the database applies to sessions that start later, so it has to come
        // before the load connects.
        TestDatabase::admin(QStringLiteral("ALTER DATABASE %1 SET log_statement = 'all'").arg(database));
        QFile log(logFile);
        QVERIFY(log.open(QIODevice::ReadOnly));
        log.seek(log.size());   // what this load writes

        QProcess load;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), bin.path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("PGDATABASE"), database);
        env.insert(QStringLiteral("VELQA_ADMIN_PASSWORD"), QString::fromLatin1(admin));
        env.insert(QStringLiteral("VELQA_DEMO_PASSWORD"), QString::fromLatin1(demo));
        load.setProcessEnvironment(env);
        load.start(QStringLiteral(VELQA_SOURCE_DIR "/scripts/load-db"), {QStringLiteral("--demo")});
        QVERIFY(load.waitForFinished(240000));
        const QByteArray errors = load.readAllStandardError();
        QVERIFY2(load.exitStatus() == QProcess::NormalExit && load.exitCode() == 0, errors.constData());

        QFile called(arguments);
        QVERIFY(called.open(QIODevice::ReadOnly));
        const QByteArray commandLines = called.readAll();
        // Without a recorded call the search for passwords below would pass while proving nothing.
        // The check for ALTER ROLE does the same for the log.
        QVERIFY(!commandLines.isEmpty());
        QTRY_VERIFY(log.bytesAvailable() > 0);   // the server has logged the load
        // Nothing marks the end of the log output, so the server gets a moment to write the rest
        // after its first bytes.
        QTest::qWait(200);
        const QByteArray logged = log.readAll();
        QVERIFY(logged.contains("ALTER ROLE"));
        for (const QByteArray &secret : {admin, demo}) {
            QVERIFY2(!commandLines.contains(secret), commandLines.constData());
            QVERIFY2(!logged.contains(secret), "a password is in the server log");
        }

        // The roles hold verifiers of those passwords.
        {
            // The inner scope ends the life of the connection handle before removeDatabase(),
            // which Qt wants called when no handle or query uses the connection any more.
            QSqlDatabase check = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("loader"));
            check.setDatabaseName(database);
            QVERIFY(check.open());
            const auto verifier = [&](const char *role) {
                QSqlQuery q(check);
                q.prepare(QStringLiteral("select rolpassword from pg_authid where rolname = ?"));
                q.addBindValue(QString::fromLatin1(role));
                // A failed query or a missing role gives an empty string, which verifies() turns
                // into a failed check.
                return q.exec() && q.next() ? q.value(0).toString() : QString();
            };
            QVERIFY(verifies(verifier("velqa$admin"), admin));
            QVERIFY(verifies(verifier("velqa_demo_total"), demo));
            QVERIFY(verifies(verifier("velqa_demo_consulta"), demo));
            check.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("loader"));
        // FORCE ends sessions still connected to the database, which would otherwise make the drop
        // fail.
        TestDatabase::admin(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(database));
    }
};

QTEST_GUILESS_MAIN(TestLoader)
#include "tst_loader.moc"
