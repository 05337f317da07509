// The module's entry points: load-time set-up, DBSync, Ex_F_ParametrosCusteio
// and LibExit, with C linkage, as the host ERP calls them.

#include "ClockCheck.h"

#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "C_PesquisaGlobal5.h"
#include "C_PesquisaGlobal5Report.h"
#include "Database.h"
#include "DatabaseError.h"
#include "Guard.h"
#include "LanguageDispatcher.h"
#include "MessageBox.h"
#include "U_Datamodule_Library.h"
#include "U_Erro.h"
#include "U_ParametrosCusteio.h"
#include "U_VELQA.h"

#include <QApplication>
#include <QLocale>
#include <QPointer>
#include <QMetaType>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <dlfcn.h>

#define VELQA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

//! What the module owns between load and unload: the shared windows and the
//! session module (freed by LibExit) and the modeless costing windows (freed
//! when the library is unloaded).
struct ModuleState {
    bool created = false;
    QList<QPointer<QWidget>> costingWindows;
};

ModuleState &state()
{
    static ModuleState s;
    return s;
}

// Load-time set-up: the shared dialogs and the session module, in this
// order; no database access. It must follow the library's own static
// initialisation, which an ELF constructor function may precede, so it runs
// when the host first enters the library (always DBSync in the host's order).
void createSharedObjects()
{
    if (state().created || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    // Windows nobody may open this session build their widgets on first use.
    F_PesquisaGlobal = new TF_PesquisaGlobal(nullptr, ui::Build::OnFirstUse);
    F_PesquisaGlobal2 = new TF_PesquisaGlobal2(nullptr, ui::Build::OnFirstUse);
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr, ui::Build::OnFirstUse);
    F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report(nullptr, ui::Build::OnFirstUse);
    F_Erro = new TF_Erro(nullptr, ui::Build::OnFirstUse);
    DataModule_Library = new TDataModule_Library;
    state().created = true;
}

// True when the address lies in this library's own image.
bool insideThisLibrary(const void *address)
{
    Dl_info self{}, other{};
    return dladdr(reinterpret_cast<const void *>(&insideThisLibrary), &self) && dladdr(address, &other)
        && self.dli_fbase == other.dli_fbase;
}

// Qt's registry of meta-types is process-wide and keeps the type
// descriptions it is given; those of types this library used in variants
// (alignment flags, for one) live in the library's data. They leave the
// registry with the library, so a later load registers its own.
void unregisterOwnMetaTypes()
{
    constexpr int searched = 4096;   // custom types get consecutive numbers from User
    for (int id = QMetaType::User + 1; id <= QMetaType::User + searched; ++id) {
        if (!QMetaType::isRegistered(id))
            continue;
        const QMetaType type(id);
        if (insideThisLibrary(type.iface()))
            QMetaType::unregisterMetaType(type);
    }
}

__attribute__((destructor)) void moduleUnloaded()
{
    // Costing windows still open belong to the module until it is unloaded.
    for (const QPointer<QWidget> &w : std::as_const(state().costingWindows))
        delete w.data();
    state().costingWindows.clear();
    ui::setErrorHook(nullptr);
    unregisterOwnMetaTypes();
}

//! The host's handle: an open QSqlDatabase registered in this process.
QSqlDatabase borrowedConnection(void *handle)
{
    const auto *db = static_cast<const QSqlDatabase *>(handle);
    if (!db || !db->isValid() || !db->isOpen() || !QSqlDatabase::contains(db->connectionName())
        || QSqlDatabase::database(db->connectionName(), false).driver() != db->driver())
        throw data::DatabaseError(QStringLiteral("Database handle owned by a different session"));
    return *db;
}

QStringList parameterLines(const QString &text)
{
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

VELQA_EXPORT void DBSync(void *, void *handle, void *)
{
    createSharedObjects();
    ui::setErrorHook([](const std::exception &e) { TranslateError(e); });

    data::Database &db = *DataModule_Library->Database1;
    db.closeDataSets();
    db.detach();
    db.attach(borrowedConnection(handle));

    const QStringList params = parameterLines(CarregaParametrosSessao());

    // Parameters are replaced while detached; the host's connection stays open.
    const QSqlDatabase connection = db.connection();
    db.detach();
    db.setParams(params);
    db.attach(connection);

    bool ok = false;
    const int language = db.param(QStringLiteral("LANGUAGE")).toInt(&ok);
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(ok ? language : 1);
}

VELQA_EXPORT void Ex_F_ParametrosCusteio(void *, unsigned char modal)
{
    createSharedObjects();
    auto *window = new TF_ParametrosCusteio; // sets F_ParametrosCusteio before its handlers run
    QPointer<TF_ParametrosCusteio> guard(window);
    // Until it is destroyed the window belongs to the module (also when the
    // server-time check below fails and the error goes back to the host).
    state().costingWindows << window;

    const QDateTime server = DataServidor();
    const QDateTime local = QDateTime::currentDateTime();

    if (modal) {
        if (!module::clockWithinTolerance(server, local)) {
            ui::MessageBox::show(QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                                 ui::MessageBox::Warning, ui::MessageBox::Ok);
        } else {
            window->exec();
        }
        delete guard.data();
        return;
    }
    window->show();
}

VELQA_EXPORT void LibExit()
{
    delete std::exchange(F_PesquisaGlobal, nullptr);
    delete std::exchange(F_PesquisaGlobal2, nullptr);
    delete std::exchange(F_PesquisaGlobal5, nullptr);
    delete std::exchange(F_PesquisaGlobal5Report, nullptr);
    delete std::exchange(F_Erro, nullptr);
    delete std::exchange(DataModule_Library, nullptr);
    ui::setErrorHook(nullptr);
    state().created = false;
}
