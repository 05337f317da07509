#pragma once
// Makes a piece of work atomic on a Database and undoes it on destruction
// unless commit() was called. Nested: starts a transaction when none is
// active, or sets a savepoint inside the active one. Join: takes part in the
// active transaction (its owner commits or undoes it), or starts and ends one
// of its own when none is active.

#include <QString>

namespace data {

class Database;

class TransactionGuard {
public:
    enum class Mode { Nested, Join };

    explicit TransactionGuard(Database &database, Mode mode = Mode::Nested);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    //! Commits the transaction it started, or releases its savepoint; a
    //! joined transaction is left to its owner.
    void commit();
    //! Undoes the work now (rollback, or rollback to its savepoint); a joined
    //! transaction is rolled back as a whole, since it cannot go on after a failure.
    void rollback();
    //! rollback() for a failure path: an error of the rollback itself (the
    //! connection is gone) gives way to the failure being handled.
    void rollbackQuietly() noexcept;

private:
    enum class Role { Owner, Savepoint, Joined };
    Database &m_db;
    Role m_role = Role::Owner;
    QString m_savepoint;
    bool m_done = false;
};

} // namespace data
