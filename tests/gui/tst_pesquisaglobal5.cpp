// The lookup dialog on the demo data: searching by column, operator and
// letter case, the one-row confirmation, title-click ordering, the ROWID
// column, the state kept between calls, every command route and failures.

#include "C_PesquisaGlobal5.h"
#include "DataGrid.h"
#include "Database.h"
#include "DatabaseError.h"
#include "Field.h"
#include "GridColumn.h"
#include "GridModel.h"
#include "GridView.h"
#include "LanguageDispatcher.h"
#include "Guard.h"
#include "Query.h"
#include "TestDatabase.h"
#include "U_Datamodule_Library.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <functional>

using namespace testsupport;

namespace {

const QString regioes = QStringLiteral(
    "SELECT codigo_regiao_uf AS \"Região UF\", descricao AS \"Descrição\" FROM velqa_fis.regiao_uf");
const QString empresas = QStringLiteral(
    "SELECT codigo_empresa AS \"Codigo Empresa\", razao_social AS \"Razão Social\" FROM velqa_fis.empresa");
const QString semAliases = QStringLiteral("SELECT codigo_regiao_uf, descricao FROM velqa_fis.regiao_uf");

// Texts with a backslash and with the pattern characters.
const QString sinais = QStringLiteral(
    "SELECT * FROM (VALUES ('1', 'a\\b'), ('2', 'a_b'), ('3', 'ab%'), ('4', 'fim\\')) AS t(\"Código\", \"Texto\")");

const QStringList todasRegioes = {"CO", "EX", "MG", "NE", "NO", "PR", "RJ", "RS", "SC", "SP"};

//! The first column of every row the dialog's query holds, as text, in row order.
QStringList firstColumn(const data::Query &query)
{
    QStringList values;
    for (int row = 0; row < query.rowCount(); ++row)
        values << query.value(row, 0).toString();
    return values;
}

QStringList sorted(QStringList values)
{
    values.sort();
    return values;
}

} // namespace

class TestPesquisaGlobal5 : public QObject {
    Q_OBJECT
    QSqlDatabase db;
    TF_PesquisaGlobal5 *dialog = nullptr;
    QStringList errors;
    ui::ErrorHook previousHook;

    //! Opens the dialog and runs act on it once it shows; a dialog still open
    //! after act is cancelled, so no test waits for a human. Returns Open's result.
    QVariant open(const QString &sql, int resultField, int defaultField, int defaultOperator,
                  pgStyle style, const std::function<void()> &act, const QString &orderField = {})
    {
        QTimer::singleShot(0, dialog, [this, act] {
            dialog->activateWindow();
            if (QTest::qWaitForWindowActive(dialog))
                act();
            else
                QTest::qFail("the dialog did not become active", __FILE__, __LINE__);
            if (dialog->isVisible())
                dialog->reject();
        });
        return dialog->Open(sql, resultField, defaultField, defaultOperator, style, orderField);
    }

    void search(const QString &text, QRadioButton *letterCase)
    {
        letterCase->setChecked(true);
        dialog->Word_Search->setFocus();
        dialog->Word_Search->setText(text); // keyClicks takes ASCII only
        QTest::keyClick(dialog->Word_Search, Qt::Key_Return);
    }

    //! A title click as the grid reports it (the grid's own tests cover the mouse).
    void clickTitle(const QString &caption)
    {
        for (ui::GridColumn *column : dialog->DBGrid1->columns())
            if (column->caption() == caption) {
                Q_EMIT dialog->DBGrid1->titleClicked(column);
                return;
            }
        QTest::qFail(qPrintable("no column " + caption), __FILE__, __LINE__);
    }

    QRadioButton *radio(const QString &name) const { return dialog->findChild<QRadioButton *>(name); }

    void screenshot(const QString &name)
    {
        const QString dir = qEnvironmentVariable("VELQA_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            dialog->grab().save(dir + QLatin1Char('/') + name + QLatin1String(".png"));
    }

private Q_SLOTS:
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        db = TestDatabase::fresh(Template::Demo);
        DataModule_Library = new TDataModule_Library;
        DataModule_Library->Database1->attach(db);
        dialog = new TF_PesquisaGlobal5;
        errors.clear();
        previousHook = ui::setErrorHook([this](const std::exception &e) { errors << QString::fromUtf8(e.what()); });
    }

    void cleanup()
    {
        ui::setErrorHook(previousHook);
        delete dialog;
        delete DataModule_Library;
        db = {};
        TestDatabase::dropAll();
    }

    // Search by the column and operator of the call, the typed letter case and
    // the text, run by Enter in the search box. One row confirms it at once
    // ("picked"); otherwise the dialog stays open on the rows found.
    void search_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("letterCase");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("picked");

        const QString up = "RadioMaiuscula", low = "RadioMinuscula", same = "RadioIdentico";
        QTest::newRow("capitals: plain letters raised") << regioes << 2 << 3 << up << "regi"
                                                        << QStringList{"CO", "NE", "NO"} << "";
        QTest::newRow("capitals: accented small letter sent as typed") << regioes << 2 << 3 << up << "região"
                                                                       << QStringList{} << "";
        QTest::newRow("capitals: accented capital typed") << regioes << 2 << 3 << up << "regiÃo"
                                                          << QStringList{"CO", "NE", "NO"} << "";
        QTest::newRow("small letters, starting with") << regioes << 2 << 1 << low << "RIO"
                                                      << QStringList{"RJ", "RS"} << "";
        QTest::newRow("as typed is case sensitive") << regioes << 2 << 3 << same << "rio" << QStringList{} << "EX";
        QTest::newRow("ending with") << regioes << 2 << 2 << same << "Sul" << QStringList{} << "RS";
        QTest::newRow("equal, value trimmed") << regioes << 2 << 4 << same << "  Paraná " << QStringList{} << "PR";
        QTest::newRow("wildcards keep their meaning") << regioes << 2 << 3 << same << "S_o P" << QStringList{}
                                                      << "SP";
        QTest::newRow("empty value, equal: nothing") << regioes << 2 << 4 << same << "" << QStringList{} << "";
        QTest::newRow("empty value, containing: all") << regioes << 2 << 3 << up << "" << todasRegioes << "";
        QTest::newRow("quotes typed are only a value") << regioes << 2 << 3 << same << "x' OR '1'='1"
                                                       << QStringList{} << "";
        QTest::newRow("number column, greater than") << empresas << 1 << 7 << same << "5"
                                                     << QStringList{"6", "7", "10"} << "";
        QTest::newRow("number column in capitals") << empresas << 1 << 1 << up << "1" << QStringList{"1", "10"}
                                                   << "";
        QTest::newRow("column without alias") << semAliases << 2 << 3 << up << "catarina" << QStringList{} << "SC";
        // a backslash is an ordinary character; '%' and '_' stay wildcards
        QTest::newRow("backslash inside") << sinais << 2 << 3 << same << "a\\b" << QStringList{} << "1";
        QTest::newRow("backslash at the end") << sinais << 2 << 2 << same << "m\\" << QStringList{} << "4";
        QTest::newRow("underscore matches any one") << sinais << 2 << 1 << same << "a_b" << QStringList{"1", "2"}
                                                    << "";
        QTest::newRow("percent matches any") << sinais << 2 << 1 << same << "a%" << QStringList{"1", "2", "3"}
                                             << "";
        QTest::newRow("NUL dropped") << sinais << 2 << 1 << same << QString("fi") + QChar(0) + "m" << QStringList{}
                                     << "4";
    }
    void search()
    {
        QFETCH(QString, sql);
        QFETCH(int, field);
        QFETCH(int, op);
        QFETCH(QString, letterCase);
        QFETCH(QString, text);
        QFETCH(QStringList, rows);
        QFETCH(QString, picked);

        QStringList shown;
        bool stayedOpen = false;
        const QVariant result = open(sql, 1, field, op, pgWordSearch, [&] {
            search(text, radio(letterCase));
            stayedOpen = dialog->isVisible();
            if (stayedOpen) {
                shown = firstColumn(*dialog->Query);
                QCOMPARE(dialog->DBGrid1->model()->rowCount(), int(shown.size()));
                if (!shown.isEmpty())
                    QCOMPARE(dialog->Query->currentRow(), 0);
            }
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QCOMPARE(stayedOpen, picked.isEmpty());
        QCOMPARE(sorted(shown), sorted(rows));
        QCOMPARE(result.toString(), picked);
        QVERIFY(!dialog->Query->isActive());
    }

    // Searches replace each other's condition; a title click orders what the
    // search found, and a later search keeps that ordering.
    void titleClickAfterSearch()
    {
        QStringList afterSecond, ordered, afterThird, statement;
        open(regioes, 1, 2, 3, pgWordSearch, [&] {
            search("rio", dialog->RadioMaiuscula);
            QCOMPARE(sorted(firstColumn(*dialog->Query)), (QStringList{"EX", "RJ", "RS"}));
            search("r", dialog->RadioMaiuscula);
            afterSecond = firstColumn(*dialog->Query);
            clickTitle("Descrição");
            ordered = firstColumn(*dialog->Query);
            search("o", dialog->RadioMaiuscula);
            afterThird = firstColumn(*dialog->Query);
            statement = dialog->Query->sql();
            screenshot("pesquisaglobal5");
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QCOMPARE(sorted(afterSecond), (QStringList{"CO", "EX", "MG", "NE", "NO", "PR", "RJ", "RS", "SC"}));
        // the server's collation of the demo database orders capitals first ("Rio G" < "Rio d")
        QCOMPARE(ordered, (QStringList{"EX", "MG", "PR", "CO", "NE", "NO", "RS", "RJ", "SC"}));
        QCOMPARE(afterThird, (QStringList{"EX", "CO", "NE", "NO", "RS", "RJ", "SP"}));
        const auto where = std::count_if(statement.begin(), statement.end(),
                                         [](const QString &line) { return line.startsWith("WHERE "); });
        QCOMPARE(where, 1);
        QCOMPARE(statement.constLast(), QStringLiteral("ORDER BY \"Descrição\""));
    }

    // A ROWID column is hidden and left out of the column list, yet counts in
    // the positions of the result and search columns.
    void rowIdColumn()
    {
        const QString sql = "SELECT ctid::text AS rowid, codigo_regiao_uf AS \"UF\", descricao AS \"Descrição\" "
                            "FROM velqa_fis.regiao_uf";
        QStringList columns;
        QString selected, op;
        bool rowIdVisible = true;
        const QVariant result = open(sql, 2, 2, 1, pgWordSearch, [&] {
            for (int i = 0; i < dialog->ComboBox1->count(); ++i)
                columns << dialog->ComboBox1->itemText(i);
            selected = dialog->ComboBox1->currentText();
            op = dialog->ComboBox2->currentText();
            rowIdVisible = dialog->DBGrid1->columnByField("ROWID")->isVisible();
            search("s", dialog->RadioMaiuscula); // SC and SP start with it
            search("sc", dialog->RadioMaiuscula);
        });
        QCOMPARE(columns, (QStringList{"UF", "Descrição"}));
        QCOMPARE(selected, QStringLiteral("UF"));
        QCOMPARE(op, QStringLiteral("Iniciado"));
        QVERIFY(!rowIdVisible);
        QCOMPARE(result, QVariant("SC"));
    }

    // Single style: no search panel, F3 does nothing, the grid has the focus,
    // the initial ordering applies and Enter confirms the current row.
    void singleStyleWithOrder()
    {
        bool panel = true, localiza = true, gridFocused = false;
        QStringList rows;
        int opens = 0;
        const QVariant result = open(semAliases, 2, 1, 3, pgSingle, [&] {
            panel = dialog->Panel1->isVisible();
            localiza = dialog->B_Localiza->isVisible();
            gridFocused = dialog->DBGrid1->isAncestorOf(QApplication::focusWidget());
            rows = firstColumn(*dialog->Query);
            const auto afterOpen = dialog->Query->afterOpen;
            dialog->Query->afterOpen = [&](data::Query &q) { ++opens; afterOpen(q); };
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
            dialog->Query->setCurrentRow(1);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }, "DESCRICAO");
        QVERIFY(!panel && !localiza);
        QVERIFY(gridFocused);
        QCOMPARE(opens, 0);
        QCOMPARE(rows.mid(0, 3), (QStringList{"EX", "MG", "PR"}));
        QCOMPARE(result, QVariant("Minas Gerais"));
    }

    // The shared instance the module creates at load builds its widgets on
    // first use: none before, then in the language active at that moment,
    // and it works as one built at once.
    void builtOnFirstUse()
    {
        delete dialog;
        dialog = new TF_PesquisaGlobal5(nullptr, ui::Build::OnFirstUse);
        QCOMPARE(dialog->objectName(), QStringLiteral("F_PesquisaGlobal5"));
        QVERIFY(dialog->findChildren<QWidget *>().isEmpty());
        ui::LanguageDispatcher &languages = *DataModule_Library->siLangDispatcher_Main;
        languages.setActiveLanguage(ui::LanguageDispatcher::English);
        const auto portuguese = qScopeGuard([&languages] { languages.setActiveLanguage(ui::LanguageDispatcher::Portuguese); });

        QString caseCaption;
        const QVariant result = open(regioes, 1, 2, 4, pgWordSearch, [&] {
            caseCaption = dialog->RadioMaiuscula->text();
            search("Paraná", dialog->RadioIdentico);
        });
        QCOMPARE(caseCaption, QStringLiteral("&Upper case"));
        QCOMPARE(result, QVariant("PR"));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    }

    // The search text and the letter case stay from the previous call; the
    // columns, operator and statement are those of the new call.
    void stateKeptBetweenCalls()
    {
        const QVariant first = open(regioes, 1, 2, 3, pgWordSearch, [&] {
            search("zzz", dialog->RadioMinuscula);
            dialog->ComboBox1->setCurrentIndex(0);
            dialog->ComboBox2->setCurrentIndex(3);
            QTest::keyClick(dialog->Word_Search, Qt::Key_Escape);
        });
        QVERIFY(first.isNull());
        QVERIFY(!dialog->Query->isActive());

        QString selectedText;
        bool minuscula = false, localiza = false;
        int column = -1, op = -1, rows = -1;
        open(regioes, 1, 2, 3, pgWordSearch, [&] {
            selectedText = dialog->Word_Search->selectedText();
            minuscula = dialog->RadioMinuscula->isChecked();
            localiza = dialog->B_Localiza->isEnabled();
            column = dialog->ComboBox1->currentIndex();
            op = dialog->ComboBox2->currentIndex();
            rows = dialog->Query->rowCount();
        });
        QCOMPARE(selectedText, QStringLiteral("zzz"));
        QVERIFY(minuscula && localiza);
        QCOMPARE(column, 1);
        QCOMPARE(op, 2);
        QCOMPARE(rows, 10);
    }

    // Every way of confirming, cancelling and searching. "current" stands
    // for the row current when the command ran; searches counts the
    // openings of the query after the text was typed.
    void commands_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("searches");

        QTest::newRow("OK button") << "B_OK" << "" << "current" << 0;
        QTest::newRow("double-click") << "double-click" << "" << "current" << 0;
        QTest::newRow("Enter in the grid") << "Enter in grid" << "" << "current" << 0;
        QTest::newRow("Enter in the column list") << "Enter in ComboBox1" << "" << "current" << 0;
        QTest::newRow("Cancel button") << "B_Cancela" << "" << "" << 0;
        QTest::newRow("Esc") << "Esc" << "" << "" << 0;
        QTest::newRow("closing the window") << "close" << "" << "" << 0;
        QTest::newRow("Localizar button") << "B_Localiza" << "r" << "" << 1;
        QTest::newRow("F3 in the grid") << "F3 in grid" << "paran" << "PR" << 1;
        QTest::newRow("Enter in the search box: one search") << "Enter in Word_Search" << "r" << "" << 1;
        QTest::newRow("Enter in an empty search box") << "Enter in Word_Search" << "" << "" << 1;
        QTest::newRow("search box menu, several rows") << "Localizar1" << "r" << "" << 1;
        QTest::newRow("search box menu, no row") << "Localizar1" << "zzz" << "" << 1;
    }
    void commands()
    {
        QFETCH(QString, route);
        QFETCH(QString, text);
        QFETCH(QString, result);
        QFETCH(int, searches);

        QString current;
        int opens = 0;
        QWidget *focusAfter = nullptr;
        const QVariant value = open(regioes, 1, 2, 3, pgWordSearch, [&] {
            dialog->Word_Search->setText(text);
            const auto afterOpen = dialog->Query->afterOpen;
            dialog->Query->afterOpen = [&, afterOpen](data::Query &q) { ++opens; afterOpen(q); };
            dialog->Query->setCurrentRow(2);
            current = dialog->Query->value(2, 0).toString();
            ui::GridView *grid = dialog->DBGrid1->view();
            if (route == "B_OK")
                dialog->B_OK->click();
            else if (route == "double-click")
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {},
                                   grid->visualRect(grid->currentIndex()).center());
            else if (route == "Enter in grid")
                grid->setFocus(), QTest::keyClick(grid, Qt::Key_Return);
            else if (route == "Enter in ComboBox1")
                dialog->ComboBox1->setFocus(), QTest::keyClick(dialog->ComboBox1, Qt::Key_Return);
            else if (route == "B_Cancela")
                dialog->B_Cancela->click();
            else if (route == "Esc")
                grid->setFocus(), QTest::keyClick(grid, Qt::Key_Escape);
            else if (route == "close")
                dialog->close();
            else if (route == "B_Localiza")
                dialog->B_Localiza->click();
            else if (route == "F3 in grid")
                grid->setFocus(), QTest::keyClick(grid, Qt::Key_F3);
            else if (route == "Enter in Word_Search")
                QTest::keyClick(dialog->Word_Search, Qt::Key_Return);
            else if (route == "Localizar1")
                dialog->Localizar1->trigger();
            else
                QFAIL("unknown route");
            focusAfter = QApplication::focusWidget();
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QCOMPARE(opens, searches);
        QCOMPARE(value.toString(), result == "current" ? current : result);
        if (route == "Localizar1") // the grid takes the focus unless several rows were offered
            QCOMPARE(dialog->DBGrid1->isAncestorOf(focusAfter), text == "zzz");
    }

    // A value the database cannot take for the column goes to the error
    // window; the dialog stays usable, confirming its empty grid picks
    // nothing, and the next search replaces the failed condition. An invalid
    // statement fails the call itself.
    void failures()
    {
        bool activeAfterError = true, cursorRestored = false;
        const QVariant confirmed = open(empresas, 1, 1, 4, pgWordSearch, [&] {
            search("abc", dialog->RadioIdentico);
            activeAfterError = dialog->Query->isActive();
            cursorRestored = QGuiApplication::overrideCursor() == nullptr;
            dialog->B_OK->click();
        });
        QCOMPARE(errors.size(), 1);
        QVERIFY(!activeAfterError);
        QVERIFY(cursorRestored);
        QVERIFY(confirmed.isNull());

        const QVariant retried = open(empresas, 1, 1, 4, pgWordSearch, [&] {
            search("abc", dialog->RadioIdentico);
            search("6", dialog->RadioIdentico);
        });
        QCOMPARE(errors.size(), 2);
        QCOMPARE(retried, QVariant(6.0));

        bool shown = false;
        QTimer::singleShot(0, dialog, [&] {
            shown = dialog->isVisible();
            dialog->reject();
        });
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError,
                                 dialog->Open("SELECT no_such_column FROM velqa_fis.empresa", 1, 1, 3, pgWordSearch, {}));
        QCoreApplication::processEvents();
        QVERIFY(!shown);
        QVERIFY(!dialog->Query->isActive());
    }
};

QTEST_MAIN(TestPesquisaGlobal5)
#include "tst_pesquisaglobal5.moc"
