// The module as the host drives it: the library loaded with QLibrary, the
// session rows, DBSync, the costing window opened modally and modelessly,
// LibExit and unloading, repeated in one process.
#include "TestDatabase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLibrary>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QSqlQuery>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <functional>

#include <cerrno>
#include <cstring>
#include <link.h>
#include <sys/mman.h>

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

//! The address range a loaded library occupies: its loadable segments.
struct AddressRange {
    quintptr start = 0;
    quintptr end = 0;
};

AddressRange rangeOf(const char *fileName)
{
    struct Search {
        const char *fileName;
        AddressRange range;
    } search{fileName, {}};
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            auto *s = static_cast<Search *>(data);
            if (!info->dlpi_name || !std::strstr(info->dlpi_name, s->fileName))
                return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr) &segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD)
                    continue;
                const quintptr from = info->dlpi_addr + segment.p_vaddr;
                const quintptr to = from + segment.p_memsz;
                s->range.start = s->range.start ? std::min(s->range.start, from) : from;
                s->range.end = std::max(s->range.end, to);
            }
            return 1;
        },
        &search);
    const quintptr page = quintptr(sysconf(_SC_PAGESIZE));
    search.range.start &= ~(page - 1);
    search.range.end = (search.range.end + page - 1) & ~(page - 1);
    return search.range;
}

//! Keeps an unloaded library's former address range mapped, inaccessible:
//! the next load lands elsewhere, and anything left pointing into the old
//! copy faults at once. False when the range is still in use (the library
//! was not unloaded).
bool reserve(const AddressRange &range)
{
    void *at = mmap(reinterpret_cast<void *>(range.start), range.end - range.start, PROT_NONE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED_NOREPLACE, -1, 0);
    if (at == MAP_FAILED)
        return false;
    if (at != reinterpret_cast<void *>(range.start)) {   // a kernel without MAP_FIXED_NOREPLACE
        munmap(at, range.end - range.start);
        return false;
    }
    return true;
}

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

// Runs act once on the first modal window that `wanted` accepts, as a user
// would answer it; the polling runs inside whatever event loop is active.
void whenModal(std::function<bool(QWidget *)> wanted, std::function<void(QWidget *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, wanted, act] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !wanted(modal))
            return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

//! Answers the next message box with the button of that caption and keeps its text.
void answerBox(const QString &button, QStringList *asked)
{
    whenModal([](QWidget *w) { return qobject_cast<QMessageBox *>(w) != nullptr; },
              [button, asked](QWidget *w) {
                  auto *box = static_cast<QMessageBox *>(w);
                  asked->append(box->text());
                  for (QAbstractButton *b : box->buttons())
                      if (b->text() == button)
                          return b->click();
                  box->reject();
              });
}

void typeDate(QWidget *window, const char *control, const QString &text)
{
    auto *edit = window->findChild<QWidget *>(QLatin1String(control))->findChild<QLineEdit *>();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

QString cell(const QAbstractItemModel *model, int row, int column)
{
    return model->index(row, column).data().toString();
}

//! Row of the period list showing a unit's period starting on a date ("dd/mm/yyyy").
int periodRow(const QAbstractItemModel *model, const QString &unit, const QString &start)
{
    for (int row = 0; row < model->rowCount(); ++row)
        if (cell(model, row, 0) == unit && cell(model, row, 3) == start)
            return row;
    return -1;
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

    // The user changes the end date of a costing period: the host opens the
    // window on the session's company, a double-click opens the period, a
    // date before the start is refused, the end date that moves into the
    // next open period asks before moving that period's start, and both rows
    // are written in one transaction: declined, or failing when the period
    // itself is written, nothing is.
    void roadOfOneTypicalRequest_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("writeFails");
        QTest::newRow("confirmed") << true << false;
        QTest::newRow("declined") << false << false;
        QTest::newRow("write fails after the shift") << true << true;
    }
    void roadOfOneTypicalRequest()
    {
        QFETCH(bool, confirm);
        QFETCH(bool, writeFails);
        const auto stored = [this](int period) {
            return scalar(db, QStringLiteral("select to_char(data_inicial, 'DD/MM/YYYY') || ' ' || coalesce(to_char("
                                             "data_final, 'DD/MM/YYYY'), '') from velqa_cst.base_custo"
                                             " where id_base_custo = %1").arg(period))
                .toString();
        };
        const QString closedBefore = stored(223), openBefore = stored(224);
        if (writeFails) {
            // The period's own row is refused after the next period was moved.
            exec(db, "create function tst_recusa() returns trigger language plpgsql as"
                     " $$ begin raise exception 'gravacao recusada'; end $$");
            exec(db, "create trigger tst_recusa before update on velqa_cst.base_custo for each row"
                     " when (new.id_base_custo = 223) execute function tst_recusa()");
        }
        Module m;
        m.load();
        writeSession(db, {{"*BDE*LANGUAGE", "1"}, {"*BDE*DEFAULT COMPANY", "2"}});
        exec(db, "select velqa.pkg_velqa__set_empresa(2)");   // as the host does for its company
        m.dbSync(nullptr, &db, nullptr);
        m.open(nullptr, 0);
        QWidget *w = costingWindow();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));

        // Branch 2 works for head office 1, whose units' periods are listed newest first.
        QVERIFY(w->findChild<QComboBox *>("cmbEmpresa")->currentText().startsWith("1 - "));
        auto *view = w->findChild<QWidget *>("cxGrid1DBBandedTableView1")->findChild<QTreeView *>();
        const QAbstractItemModel *model = view->model();
        QCOMPARE(cell(model, 0, 3), QString("01/12/2026"));
        const int row = periodRow(model, "2", "01/11/2026");
        QVERIFY(row >= 0);

        QStringList asked;
        bool refusedKeptTheWindow = false, errorShown = false;
        whenModal([](QWidget *m) { return m->objectName() == QLatin1String("F_ParametrosCusteioUnidadesDetalhe"); },
                  [&](QWidget *detail) {
                      auto *save = detail->findChild<QAbstractButton *>("B_Grava");
                      typeDate(detail, "edtPeriodoFinal", "15/10/2026");
                      answerBox("OK", &asked);
                      save->click();
                      refusedKeptTheWindow = detail->isVisible();

                      typeDate(detail, "edtPeriodoFinal", "15/12/2026");
                      answerBox(confirm ? "&Sim" : "&Não", &asked);
                      if (writeFails)
                          whenModal([](QWidget *m) { return m->objectName() == QLatin1String("F_Erro"); },
                                    [&](QWidget *error) {
                                        errorShown = true;
                                        error->close();
                                    });
                      save->click();
                      if (detail->isVisible()) {   // not saved: leave without saving
                          answerBox("&Não", &asked);
                          detail->findChild<QAbstractButton *>("B_Sair")->click();
                      }
                  });
        const QRect at = view->visualRect(model->index(row, 1));
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at.center());
        QTRY_VERIFY(!QApplication::activeModalWidget());

        QVERIFY(refusedKeptTheWindow);
        QCOMPARE(errorShown, writeFails);
        QCOMPARE(asked.value(0), QString("Atenção! A Data Final não pode ser menor que a Data Inicial do período!"));
        QCOMPARE(asked.value(1), QString("A data inicial do próximo período aberto 01/12/2026 será alterada para "
                                         "16/12/2026. Confirma a operação ?"));
        if (confirm && !writeFails) {
            QCOMPARE(asked.size(), 2);
            QCOMPARE(stored(223), QString("01/11/2026 15/12/2026"));
            QCOMPARE(stored(224), QString("16/12/2026 "));
            QCOMPARE(cell(model, periodRow(model, "2", "01/11/2026"), 4), QString("15/12/2026"));
        } else {
            QCOMPARE(asked.value(2), QString("Dados alterados. Deseja gravar o registro?"));
            QCOMPARE(stored(223), closedBefore);
            QCOMPARE(stored(224), openBefore);
            QCOMPARE(cell(model, periodRow(model, "2", "01/11/2026"), 4), QString("30/11/2026"));
        }
        w->close();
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

    // Loaded, used and unloaded a hundred times in one process, each time at
    // another address, as in a host that loads other libraries meanwhile:
    // nothing the module handed to Qt (fonts, translators, meta-types, event
    // filters) may point into a copy that is gone.
    void loadUseUnloadRepeatedly()
    {
        QList<quintptr> addresses;
        for (int round = 0; round < 100; ++round) {
            Module m;
            m.load();
            const AddressRange range = rangeOf("libParametrosCusteio.so");
            QVERIFY(range.start);
            QVERIFY2(!addresses.contains(range.start), "the library came back at an address it had before");
            addresses << range.start;

            writeSession(db, {{"*BDE*LANGUAGE", QString::number(round % 3 + 1)}});
            m.dbSync(nullptr, &db, nullptr);
            m.dbSync(nullptr, &db, nullptr); // a second DBSync with no rows left
            m.open(nullptr, 0);
            QWidget *w = costingWindow();
            QVERIFY(w);
            w->grab();                    // painted: fonts, styles and pictures in use
            QTest::qWait(1);
            // left open on purpose: the module frees it when it is unloaded
            m.unload();
            QVERIFY(!costingWindow());
            QVERIFY2(reserve(range), qPrintable(QStringLiteral("the library stayed mapped: %1")
                                                    .arg(QString::fromLocal8Bit(std::strerror(errno)))));
            QVERIFY(db.isOpen()); // the host's connection survives
            QCOMPARE(scalar(db, "select 1").toInt(), 1);
        }
    }
};

QTEST_MAIN(TestModule)
#include "tst_module.moc"
