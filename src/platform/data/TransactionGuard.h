#pragma once
// Makes a piece of work atomic on a Database: starts a transaction when none
// is active (or sets a savepoint inside the active one) and undoes the work
// on destruction unless commit() was called.

#include <QString>

namespace data {

class Database;

class TransactionGuard {
public:
    explicit TransactionGuard(Database &database);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    //! Commits the transaction it started, or releases its savepoint.
    void commit();
    //! Undoes the work now (rollback, or rollback to its savepoint).
    void rollback();

private:
    Database &m_db;
    QString m_savepoint; // empty when this guard owns the transaction
    bool m_done = false;
};

} // namespace data
