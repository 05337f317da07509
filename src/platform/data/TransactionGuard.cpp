/*
 * Settles at construction which of three roles it plays, from the mode and whether a transaction
 * is active, and the later steps follow that role. Either commit() or rollback() marks the work as
 * done, and the destructor acts only when neither was called.
 */
#include "TransactionGuard.h"

#include "Database.h"

namespace data {

TransactionGuard::TransactionGuard(Database &database, Mode mode)
    : m_db(database)
{
    if (!m_db.inTransaction()) {
        m_db.startTransaction();
        m_role = Role::Owner;
    } else if (mode == Mode::Join) {
        m_role = Role::Joined;
    } else {
        const QString name = m_db.newSavepointName();
        m_db.execute(QStringLiteral("SAVEPOINT ") + name);
        m_savepoint = name;
        m_role = Role::Savepoint;
    }
}

TransactionGuard::~TransactionGuard()
{
    // a joined transaction that was not committed is its owner's to undo
    if (!m_done && m_role != Role::Joined)
        rollbackQuietly();
}

void TransactionGuard::commit()
{
    // Set first, so that the destructor starts no rollback even when the statement below throws.
    m_done = true;
    switch (m_role) {
    case Role::Owner:
        m_db.commit();
        break;
    case Role::Savepoint:
        m_db.execute(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
        break;
    case Role::Joined:
        break;
    }
}

void TransactionGuard::rollback()
{
    m_done = true;
    // With the transaction already gone there is nothing left to undo, savepoints included.
    if (!m_db.inTransaction())
        return;
    switch (m_role) {
    case Role::Owner:
    case Role::Joined:
        m_db.rollback();
        break;
    case Role::Savepoint:
        m_db.execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_savepoint);
        m_db.dropFailed();
        // Rolling back to a savepoint leaves it in place, so it still has to be released.
        m_db.execute(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
        break;
    }
}

void TransactionGuard::rollbackQuietly() noexcept
{
    try {
        rollback();
    } catch (...) {
        // the failure that brought us here is the one worth reporting
    }
}

} // namespace data
