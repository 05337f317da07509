// The shared routines and the session module on a real database.
#include "Database.h"
#include "DatabaseError.h"
#include "Field.h"
#include "Query.h"
#include "TestDatabase.h"
#include "U_Datamodule_Library.h"
#include "U_VELQA.h"

#include <QBuffer>
#include <QImage>
#include <QSqlQuery>
#include <QtTest>

using namespace testsupport;

// Runs the shared lookup routines and the session module against a real database and checks what
// they return. Every test gets a fresh schema with three companies and a new global module
// attached to that connection; the routines take no connection argument, so they depend on this
// global. Most tests write through db and read back through a routine, so both sides must share
// one database. The afterConnect test is the exception: it detaches and lets the module open a
// connection of its own.
class TestVelqa : public QObject {
    Q_OBJECT
    QSqlDatabase db;

private Q_SLOTS:
    // Qt Test calls this before every test function and again for each data row, so a company set
    // or rows changed in one test never reach the next.
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        db = TestDatabase::fresh(Template::Schema);
        // Leaves cnpj and logotipo null, which the logo, record and change tests rely on.
        // Companies 2 and 3 together give buscaCampo its two matching rows.
        exec(db, "insert into velqa_fis.empresa (codigo_empresa, razao_social) values "
                 "(1, 'Frigorífico Vale do Taquari Ltda'), (2, 'Carnes são joão S/A'), (3, 'Duplicada')");
        DataModule_Library = new TDataModule_Library;
        DataModule_Library->Database1->attach(db);
    }
    void cleanup()
    {
        // The module goes first because it is attached to the connection; then db gives up its
        // handle, so this class holds no copy when the databases are dropped.
        delete DataModule_Library;
        db = {};
        TestDatabase::dropAll();
    }

    void nomeEmpresa_data()
    {
        QTest::addColumn<double>("codigo");
        QTest::addColumn<QString>("nome");
        QTest::newRow("zero") << 0.0 << "<Todas>";
        QTest::newRow("negative") << -1.0 << "<Todas>";
        QTest::newRow("no row") << 99.0 << "";
        // Upper-casing touches only unaccented letters: "são joão" becomes "SãO JOãO", with the ã
        // left small. Changing this to a full Unicode upper case would break both name rows.
        QTest::newRow("plain letters only") << 2.0 << "CARNES SãO JOãO S/A";
        QTest::newRow("accented capitals kept") << 1.0 << "FRIGORíFICO VALE DO TAQUARI LTDA";
    }
    void nomeEmpresa()
    {
        QFETCH(double, codigo);
        QFETCH(QString, nome);
        QCOMPARE(NomeEmpresa(codigo), nome);
    }

    void empresaAtualFollowsSetEmpresa()
    {
        DataModule_Library->SetEmpresa(2);
        const QVariant e = EmpresaAtual();
        QCOMPARE(e.typeId(), QMetaType::Int);
        QCOMPARE(e.toInt(), 2);
    }

    void logotipo()
    {
        DataModule_Library->SetEmpresa(1);
        QVERIFY(!LogotipoEmpresa()); // Null column

        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        image.save(&buffer, "PNG");
        QSqlQuery q(db);
        q.prepare("update velqa_fis.empresa set logotipo = ? where codigo_empresa = 1");
        q.addBindValue(png);
        QVERIFY(q.exec());
        const auto logo = LogotipoEmpresa();
        QVERIFY(logo);
        QCOMPARE(logo->size(), QSize(8, 6));

        // Bytes that do not decode as an image must give the same empty result as a null column,
        // not an error.
        exec(db, "update velqa_fis.empresa set logotipo = 'not a picture'::bytea where codigo_empresa = 1");
        QVERIFY(!LogotipoEmpresa());
    }

    void serverDateAndUser()
    {
        const QDateTime server = DataServidor();
        // Allows under five seconds either way, so the server and the test machine must agree on
        // the time. The next check requires whole seconds.
        QVERIFY(qAbs(server.secsTo(QDateTime::currentDateTime())) < 5);
        QCOMPARE(server.time().msec(), 0);
        QCOMPARE(UsuarioBanco(), scalar(db, "select user").toString());
    }

    void proximaSequencia()
    {
        // Surrounding blanks are trimmed, so both calls reach the same sequence and the second
        // value is exactly one higher.
        const double first = ProximaSequencia("  VELQA_CST.SQ_BASE_CUSTO  ");
        QCOMPARE(ProximaSequencia("VELQA_CST.SQ_BASE_CUSTO"), first + 1);
        try {
            ProximaSequencia(" VELQA_CST.SQ_NAO_HA ");
            QFAIL("expected an error");
        } catch (const data::DatabaseError &e) {
            // The message carries the trimmed name, without the blanks passed in.
            QCOMPARE(e.message(), QString("Sequence VELQA_CST.SQ_NAO_HA não existe!"));
        }
    }

    void buscaCampo()
    {
        QCOMPARE(BuscaCampo("VELQA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", 2.0).toString(),
                 QString("Carnes são joão S/A"));
        QVERIFY(BuscaCampo("VELQA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", 7.0).isNull());
        // A null key value finds nothing and gives a null result.
        QVERIFY(BuscaCampo("VELQA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", QVariant()).isNull());
        // Extra condition; of two matching rows the first the server returns.
        const QVariant first = BuscaCampo("VELQA_FIS.EMPRESA", "CODIGO_EMPRESA", "1", "CODIGO_EMPRESA > 1", 1);
        QVERIFY(first.toDouble() == 2.0 || first.toDouble() == 3.0);
    }

    void buscaRegistro()
    {
        QVERIFY(!BuscaRegistro("VELQA_FIS.EMPRESA", "RAZAO_SOCIAL, CNPJ", "CODIGO_EMPRESA", "", 9.0));
        // The field list may hold expressions with an alias: for company 2, DOBRO is 2 * 2 = 4.
        const auto row = BuscaRegistro("VELQA_FIS.EMPRESA", "RAZAO_SOCIAL, CNPJ, CODIGO_EMPRESA * 2 DOBRO",
                                       "CODIGO_EMPRESA", "", 2.0);
        QVERIFY(row);
        QCOMPARE(int(row->size()), 3);
        QCOMPARE((*row)[0].name().toUpper(), QString("RAZAO_SOCIAL"));
        QCOMPARE((*row)[0].value().toString(), QString("Carnes são joão S/A"));
        QCOMPARE((*row)[1].value().toString(), QString()); // Null column: empty text
        QCOMPARE((*row)[2].value().toString(), QString("4"));
    }

    void dataSetAlterado()
    {
        QVERIFY(!DataSetAlterado(nullptr));
        data::Query q;
        q.setDatabaseName("data_base");
        q.setSql({"select codigo_empresa, razao_social, cnpj from velqa_fis.empresa order by 1"});
        q.setCachedUpdates(true);
        QVERIFY(!DataSetAlterado(&q)); // closed
        q.open();
        QVERIFY(!DataSetAlterado(&q)); // browsing
        q.edit();
        // Row 1 already holds this text, so the state is edit but no value differs. Assigning a
        // field is not enough to count as a change.
        q.fieldByName("razao_social").setValue("Frigorífico Vale do Taquari Ltda"); // same text again
        QVERIFY(!DataSetAlterado(&q));
        // Going from null to a text does count.
        q.fieldByName("cnpj").setValue("12.345.678/0001-90");
        QVERIFY(DataSetAlterado(&q));
        q.cancel();
        // The handler must be in place before append, which triggers it.
        q.onNewRecord = [](data::Query &self) { self.fieldByName("razao_social").setValue("Nova"); };
        q.append();
        QVERIFY(DataSetAlterado(&q)); // a default-filled field counts in insert state
    }

    void iif()
    {
        QCOMPARE(IIF(true, 1, 2).toInt(), 1);
        // A number works as the condition, with 0 taken as false; a null condition throws instead
        // of choosing the second value.
        QCOMPARE(IIF(0, "a", "b").toString(), QString("b"));
        QVERIFY_THROWS_EXCEPTION(std::exception, IIF(QVariant(), 1, 2));
    }

    void carregaParametrosSessao_data()
    {
        QTest::addColumn<QStringList>("rows"); // name|value|order
        QTest::addColumn<QString>("expected");
        QTest::newRow("no rows") << QStringList{} << "";
        QTest::newRow("ordered by n_value") << QStringList{"*BDE*USER NAME|ana|2", "*BDE*LANGUAGE|3|1"}
                                            << "LANGUAGE=3\r\nUSER NAME=ana\r\n";
        // Every occurrence of the prefix is removed, not just the leading one: "*BDE*X*BDE*Y"
        // becomes "XY".
        QTest::newRow("prefix twice") << QStringList{"*BDE*X*BDE*Y|v|1"} << "XY=v\r\n";
        QTest::newRow("same name twice") << QStringList{"*BDE*A|1|1", "*BDE*A|2|2"} << "A=1\r\nA=2\r\n";
        // A row counts only if its name starts with the prefix; "x*BDE*" has it further in and is
        // left alone.
        QTest::newRow("other rows ignored") << QStringList{"LANGUAGE|2|1", "x*BDE*|9|2"} << "";
    }
    void carregaParametrosSessao()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, expected);
        for (const QString &row : rows) {
            const QStringList p = row.split('|');
            QSqlQuery q(db);
            q.prepare("insert into velqa.velqa_session (name, c_value, n_value) values (?, ?, ?)");
            q.addBindValue(p[0]);
            q.addBindValue(p[1]);
            q.addBindValue(p[2].toInt());
            QVERIFY(q.exec());
        }
        QCOMPARE(CarregaParametrosSessao(), expected);
        // Reading also consumes: the prefixed rows are gone afterwards. In LIKE the asterisks are
        // plain characters and only % is a wildcard.
        QCOMPARE(scalar(db, "select count(*) from velqa.velqa_session where name like '*BDE*%'").toInt(), 0);
        // The lookahead keeps the input rows that do not start with the prefix, and just as many
        // must remain in the table: 2 for "other rows ignored", 0 for the other cases.
        QCOMPARE(scalar(db, "select count(*) from velqa.velqa_session").toInt(),
                 int(rows.filter(QRegularExpression("^(?!\\*BDE\\*)")).size()));
    }

    // A self-made connection runs the role, NLS and company set-up.
    void afterConnect_data()
    {
        QTest::addColumn<QString>("defaultCompany");
        QTest::addColumn<int>("empresa");
        QTest::newRow("given") << "DEFAULT COMPANY=12" << 12;
        // Text that is no number falls back to company 1, as does a missing parameter.
        QTest::newRow("not a number") << "DEFAULT COMPANY=abc" << 1;
        QTest::newRow("absent") << "" << 1;
    }
    void afterConnect()
    {
        QFETCH(QString, defaultCompany);
        QFETCH(int, empresa);
        // Drops the borrowed connection so that the next query has to open one from the parameters
        // below.
        DataModule_Library->Database1->detach();
        QStringList params{"SERVER NAME=" + TestDatabase::currentName(), "USER NAME=velqa$admin"};
        if (!defaultCompany.isEmpty())
            params << defaultCompany;
        DataModule_Library->Database1->setParams(params);
        QCOMPARE(EmpresaAtual().toInt(), empresa); // the first query connects
        QVERIFY(!DataModule_Library->Database1->isBorrowed());
        data::Query q;
        q.setDatabaseName("Data_base");
        q.setSql({"select current_user usuario from dual"});
        q.open();
        // The login is velqa$admin, yet current_user reports velqa_user, which shows that the
        // set-up switched the role.
        QCOMPARE(q.fieldByName("USUARIO").asString(), QString("velqa_user"));
    }

    void attachedConnectionSkipsAfterConnect()
    {
        QCOMPARE(UsuarioBanco(), scalar(db, "select current_user").toString());
        // Checked after a query has run, so using the module does not replace the attached
        // connection with one of its own.
        QVERIFY(DataModule_Library->Database1->isBorrowed());
    }
};

// Needs no display: QImage, unlike QPixmap, works without a GUI application.
QTEST_GUILESS_MAIN(TestVelqa)
#include "tst_velqa.moc"
