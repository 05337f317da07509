// velqa-host: a small stand-in for the host ERP. It opens its own database
// connection, writes its "*BDE*" session rows, loads the costing module,
// hands it the connection (DBSync), opens the costing window
// (Ex_F_ParametrosCusteio) and releases the module (LibExit) before
// unloading it, in that order.

#include <QAction>
#include <QCloseEvent>
#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QLibrary>
#include <QMainWindow>
#include <QMenuBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

using DBSyncFn = void (*)(void *, void *, void *);
using OpenFn = void (*)(void *, unsigned char);
using ExitFn = void (*)();

// Keeps the loaded library together with the entry points taken from it. The pointers lead into
// the library's code, so they may be called only between a successful load() and library.unload().
// Destroying a QLibrary does not unload it, which is why main() does so explicitly.
struct Module {
    QLibrary library;
    DBSyncFn dbSync = nullptr;
    OpenFn open = nullptr;
    ExitFn exit = nullptr;

    // Returns true only when the library is loaded and all three exports were found; otherwise
    // *error holds the text main() prints. The error pointer is written without a check, so it
    // must not be null.
    bool load(const QString &path, QString *error)
    {
        library.setFileName(path);
        if (!library.load()) {
            *error = library.errorString();
            return false;
        }
        // resolve() looks up plain symbol names and knows nothing of signatures, so the function
        // types above must match the exports exactly; neither the compiler nor the loader would
        // notice a difference.
        dbSync = reinterpret_cast<DBSyncFn>(library.resolve("DBSync"));
        open = reinterpret_cast<OpenFn>(library.resolve("Ex_F_ParametrosCusteio"));
        exit = reinterpret_cast<ExitFn>(library.resolve("LibExit"));
        if (!dbSync || !open || !exit) {
            *error = QStringLiteral("%1 lacks the module's exports").arg(path);
            return false;
        }
        return true;
    }
};

//! Applies "key=value key=value" libpq-style options to a QPSQL connection;
//! anything not given comes from the libpq environment (PGHOST, PGDATABASE...).
void applyConnectionString(QSqlDatabase &db, const QString &conninfo)
{
    QStringList options;
    // Doubled spaces would give empty parts that end up among the options, hence SkipEmptyParts.
    // With "dbname=demo port=5433 sslmode=require" the name and the port go to their setters and
    // "sslmode=require" is left for the options.
    for (const QString &pair : conninfo.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString key = pair.section(QLatin1Char('='), 0, 0).trimmed();
        // Takes everything after the first '=', so a value may itself contain one: "user=a=b"
        // gives "a=b".
        const QString value = pair.section(QLatin1Char('='), 1).trimmed();
        if (key == QLatin1String("dbname"))
            db.setDatabaseName(value);
        else if (key == QLatin1String("host"))
            db.setHostName(value);
        else if (key == QLatin1String("port"))
            db.setPort(value.toInt());
        else if (key == QLatin1String("user"))
            db.setUserName(value);
        else if (key == QLatin1String("password"))
            db.setPassword(value);
        else
            options << pair;
    }
    // QPSQL separates its options with semicolons, so "sslmode=require connect_timeout=5" arrives
    // as "sslmode=require;connect_timeout=5". Like the setters above, this takes effect when the
    // connection is opened, so it has to come before db.open().
    db.setConnectOptions(options.join(QLatin1Char(';')));
}

//! The rows a host writes before DBSync: the interface language, the
//! default company and the connection parameters the module may need
//! (never the password).
bool writeSessionRows(const QSqlDatabase &db, int language, int company, QString *error)
{
    const QList<QPair<QString, QString>> rows = {
        {QStringLiteral("LANGUAGE"), QString::number(language)},
        {QStringLiteral("DEFAULT COMPANY"), QString::number(company)},
        {QStringLiteral("SERVER NAME"), db.databaseName()},
        {QStringLiteral("USER NAME"), db.userName()},
        {QStringLiteral("NET PROTOCOL"), QStringLiteral("TNS")},
    };
    // The host's session works for its company, as the ERP sets it at login.
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select velqa.pkg_velqa__set_empresa(?)"));
    q.addBindValue(company);
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    q.prepare(QStringLiteral("insert into velqa.velqa_session (name, c_value, n_value) values (?, ?, ?)"));
    int order = 0;
    // One prepared insert serves all the rows: after exec() the positional binding starts again at
    // the first placeholder, so each pass must bind exactly three values, in column order.
    for (const auto &[name, value] : rows) {
        q.addBindValue(QString(QStringLiteral("*BDE*") + name));
        q.addBindValue(value);
        // n_value is the row's position in the list, not the number in the text: language 3 is
        // stored as "*BDE*LANGUAGE", "3", 1, and the company row gets 2.
        q.addBindValue(++order);
        if (!q.exec()) {
            *error = q.lastError().text();
            return false;
        }
    }
    return true;
}

//! The host's main window; closing it ends the program, windows of the module included.
class HostWindow : public QMainWindow {
protected:
    // The explicit quit() is needed because main() turns off quitting on the last closed window;
    // without it the event loop would go on after this window is gone.
    void closeEvent(QCloseEvent *event) override
    {
        QMainWindow::closeEvent(event);
        QApplication::quit();
    }
};

// Finds the costing window by its object name among the visible top-level widgets of the process,
// which works because host and module share one QApplication. A null hostWindow excludes nothing;
// the result is null when no such window is showing.
QWidget *moduleWindow(const QWidget *hostWindow)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != hostWindow && w->isVisible() && w->objectName() == QLatin1String("F_ParametrosCusteio"))
            return w;
    return nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velqa-host"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in for the host ERP: opens the costing module."));
    parser.addHelpOption();
    const QCommandLineOption connOpt(QStringLiteral("conn"),
        QStringLiteral("libpq connection string (default: the PG* environment)."), QStringLiteral("conninfo"));
    const QCommandLineOption langOpt(QStringLiteral("language"),
        QStringLiteral("Interface language: 1 Portuguese, 2 Spanish, 3 English."), QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption companyOpt(QStringLiteral("company"),
        QStringLiteral("Default company written to the session."), QStringLiteral("code"), QStringLiteral("1"));
    const QCommandLineOption modalOpt(QStringLiteral("modal"), QStringLiteral("Open the costing window modally and exit when it closes."));
    const QCommandLineOption shotOpt(QStringLiteral("screenshot"),
        QStringLiteral("Open the window modeless, save it as PNG and exit."), QStringLiteral("file"));
    const QCommandLineOption libOpt(QStringLiteral("library"), QStringLiteral("Path of the module library."),
        QStringLiteral("path"), QCoreApplication::applicationDirPath() + QStringLiteral("/libParametrosCusteio.so"));
    parser.addOptions({connOpt, langOpt, companyOpt, modalOpt, shotOpt, libOpt});
    parser.process(app);

    // Gives back the exit code 1 so that a failing step can print and leave main() in one return
    // statement.
    const auto fail = [](const QString &message) {
        std::fprintf(stderr, "velqa-host: %s\n", qPrintable(message));
        return 1;
    };

    // The connection is registered under its own name, not as Qt's default one. The module gets
    // the address of this local variable, which is declared before the module and so stays valid
    // through module.exit().
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("host"));
    applyConnectionString(db, parser.value(connOpt));
    if (!db.open())
        return fail(QStringLiteral("cannot connect to the database: ") + db.lastError().text());

    QString error;
    if (!writeSessionRows(db, parser.value(langOpt).toInt(), parser.value(companyOpt).toInt(), &error))
        return fail(QStringLiteral("cannot write the session rows: ") + error);

    Module module;
    if (!module.load(parser.value(libOpt), &error))
        return fail(error);
    // Errors of the exports come back to the host, which shows them.
    const auto call = [&fail](const std::function<void()> &f) {
        // The menu actions call the module from inside the event loop, and Qt does not support
        // exceptions leaving a slot, so they are caught here and turned into a message and a false
        // result.
        try {
            f();
            return true;
        } catch (const std::exception &e) {
            fail(QString::fromUtf8(e.what()));
            return false;
        }
    };
    if (!call([&] { module.dbSync(nullptr, &db, nullptr); }))
        return 1;

    int rc = 0;
    // When both options are given, modal wins and no screenshot is taken.
    if (parser.isSet(modalOpt)) {
        // This branch starts no event loop of its own: the modal call has to return only once the
        // window is closed, and the program then goes straight on to the release below.
        if (!call([&] { module.open(nullptr, 1); }))
            rc = 1;
    } else if (parser.isSet(shotOpt)) {
        if (!call([&] { module.open(nullptr, 0); }))
            return 1;
        const QString file = parser.value(shotOpt);
        // The timer can fire only inside exec() below, which gives the modeless window 300 ms of
        // event processing to lay itself out and paint. quit() runs whether or not the file was
        // saved, so a failed screenshot ends the program too, with rc 1.
        QTimer::singleShot(300, [&] {
            QWidget *w = moduleWindow(nullptr);
            if (!w || !w->grab().save(file))
                rc = fail(QStringLiteral("could not save the screenshot to ") + file);
            QApplication::quit();
        });
        QApplication::exec();
    } else {
        HostWindow main;
        main.setWindowTitle(QStringLiteral("VELQA - Sistemas Corporativos"));
        auto *menu = main.menuBar()->addMenu(QStringLiteral("&Custos"));
        QAction *openModeless = menu->addAction(QStringLiteral("&Parâmetros Custeio"));
        QAction *openModal = menu->addAction(QStringLiteral("Parâmetros Custeio (&modal)"));
        menu->addSeparator();
        QAction *quit = menu->addAction(QStringLiteral("&Sair"));
        // The lambdas hold references to locals of main(); that works because exec() returns
        // before this block ends.
        QObject::connect(openModeless, &QAction::triggered, [&] { call([&] { module.open(nullptr, 0); }); });
        QObject::connect(openModal, &QAction::triggered, [&] { call([&] { module.open(nullptr, 1); }); });
        // Quitting from the menu closes the window instead of ending the loop directly, so both
        // ways out pass through closeEvent().
        QObject::connect(quit, &QAction::triggered, &main, &QWidget::close);
        auto *label = new QLabel(QStringLiteral("Custos ▸ Parâmetros Custeio abre o módulo."), &main);
        label->setAlignment(Qt::AlignCenter);
        main.setCentralWidget(label);
        // The connection may come from libpq's environment (PGDATABASE,
        // PGUSER): the server tells where the session landed.
        const QString connected = [&db] {
            QSqlQuery who(db);
            // If the query fails or returns no row, the message falls back to the names set on the
            // connection, which may be empty when they came from the environment.
            const bool told = who.exec(QStringLiteral("select current_database(), current_user")) && who.next();
            return QStringLiteral("Conectado a %1 como %2")
                .arg(told ? who.value(0).toString() : db.databaseName(), told ? who.value(1).toString() : db.userName());
        }();
        main.statusBar()->showMessage(connected);
        main.resize(640, 240);
        main.show();
        QApplication::setQuitOnLastWindowClosed(false);
        // The result is ignored on purpose of this mode: a failed first opening is printed, and
        // the host stays up with its menu ready for another try.
        call([&] { module.open(nullptr, 0); });
        QApplication::exec();
    }

    // LibExit is code of the library itself, so it has to run before unload(), after which the
    // three pointers in module lead nowhere.
    module.exit();
    module.library.unload();
    return rc;
}
