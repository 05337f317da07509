#pragma once
// A failure reported by the database (or by the data layer on its behalf),
// carrying the server's message text unchanged and its SQLSTATE.

#include <QString>
#include <stdexcept>

class QSqlError;

namespace data {

class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString &message, const QString &sqlState = {});

    //! The error of a failed driver call: the server's primary message and SQLSTATE.
    static DatabaseError fromSqlError(const QSqlError &error);

    //! The message as the server wrote it (what() holds the same text in UTF-8).
    const QString &message() const { return m_message; }
    //! Five-character SQLSTATE code; empty for errors raised by the data layer.
    const QString &sqlState() const { return m_sqlState; }
    //! True for the errors of a lost connection: SQLSTATE class 08, or the
    //! server ending the session (57P01 to 57P03).
    bool isConnectionLoss() const;

private:
    QString m_message;
    QString m_sqlState;
};

} // namespace data
