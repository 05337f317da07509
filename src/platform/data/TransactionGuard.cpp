#include "TransactionGuard.h"

#include "Database.h"

namespace data {

TransactionGuard::TransactionGuard(Database &database)
    : m_db(database)
{
    if (m_db.inTransaction()) {
        const QString name = m_db.newSavepointName();
        m_db.execute(QStringLiteral("SAVEPOINT ") + name);
        m_savepoint = name;
    } else {
        m_db.startTransaction();
    }
}

TransactionGuard::~TransactionGuard()
{
    if (m_done)
        return;
    try {
        rollback();
    } catch (...) {
        // the error that brought us here is the one worth reporting
    }
}

void TransactionGuard::commit()
{
    m_done = true;
    if (m_savepoint.isEmpty())
        m_db.commit();
    else
        m_db.execute(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
}

void TransactionGuard::rollback()
{
    m_done = true;
    if (m_savepoint.isEmpty()) {
        if (m_db.inTransaction())
            m_db.rollback();
    } else if (m_db.inTransaction()) {
        m_db.execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_savepoint);
        m_db.dropFailed();
        m_db.execute(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
    }
}

} // namespace data
