#include "DatabaseError.h"

#include <QRegularExpression>
#include <QSqlError>

namespace data {
namespace {

// The driver hands over libpq's whole report: "ERROR:  <message>" followed by
// DETAIL/HINT/CONTEXT/LINE lines and "(SQLSTATE)". The message proper is the
// text between the severity and the first of those lines.
QString primaryMessage(QString text)
{
    static const QRegularExpression severity(QStringLiteral("^(ERROR|FATAL|PANIC|WARNING):  "));
    static const QRegularExpression trailer(
        QStringLiteral("\\n(DETAIL|HINT|CONTEXT|QUERY|LOCATION|WHERE):  |\\nLINE \\d+: |\\n\\([0-9A-Z]{5}\\)$|\\n?\\(\\)$"));
    const int cut = int(text.indexOf(trailer));
    if (cut >= 0)
        text.truncate(cut);
    const QRegularExpressionMatch m = severity.match(text);
    if (m.hasMatch())
        text.remove(0, m.capturedLength());
    else if (const int at = int(text.indexOf(QLatin1String("failed: FATAL:  "))); at >= 0)
        text.remove(0, at + 16);   // connection failures: "connection to server ... failed: FATAL:  ..."
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

} // namespace

DatabaseError::DatabaseError(const QString &message, const QString &sqlState)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_sqlState(sqlState)
{
}

bool DatabaseError::isConnectionLoss() const
{
    return m_sqlState.startsWith(QLatin1String("08")) || m_sqlState == QLatin1String("57P01")
        || m_sqlState == QLatin1String("57P02") || m_sqlState == QLatin1String("57P03");
}

DatabaseError DatabaseError::fromSqlError(const QSqlError &error)
{
    QString message = primaryMessage(error.databaseText());
    if (message.isEmpty())
        message = error.driverText();
    return DatabaseError(message, error.nativeErrorCode());
}

} // namespace data
