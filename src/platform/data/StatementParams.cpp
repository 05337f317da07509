/*
 * Rewrites ":name" parameters as numbered ones by walking the token list, where a lone colon
 * directly followed by a word or number marks a parameter. Both public functions share that walk
 * and the case-blind name search, so a name listed by one is matched by the other in whatever case
 * it is written.
 */
#include "StatementParams.h"

#include "SqlTokenizer.h"

namespace data {
namespace {

// Calls found(colonToken, nameToken) for every ":name" of the text.
template<typename Found>
void forEachParam(QStringView text, const QList<SqlToken> &tokens, Found found)
{
    // Stopping one short keeps i + 1 in range, so an empty or one-token list finds nothing. A
    // space after the colon is a token of its own, so ": x" is no parameter.
    for (qsizetype i = 0; i + 1 < tokens.size(); ++i) {
        const SqlToken &name = tokens[i + 1];
        if (SqlTokenizer::isSymbol(text, tokens[i], QLatin1StringView(":"))
            && (name.kind == SqlToken::Kind::Word || name.kind == SqlToken::Kind::Number)) {
            found(tokens[i], name);
            ++i;
        }
    }
}

qsizetype indexOfName(const QStringList &names, QStringView name)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

QStringList StatementParams::names(const QString &sql)
{
    QStringList result;
    const QList<SqlToken> tokens = SqlTokenizer::tokenize(sql);
    forEachParam(sql, tokens, [&](const SqlToken &, const SqlToken &name) {
        const QStringView text = SqlTokenizer::textOf(sql, name);
        if (indexOfName(result, text) < 0)
            result.append(text.toString());
    });
    return result;
}

QString StatementParams::positional(const QString &sql, const QStringList &names,
                                    const std::function<QString(int)> &suffix)
{
    QString result;
    result.reserve(sql.size() + 16);
    qsizetype copied = 0;
    const QList<SqlToken> tokens = SqlTokenizer::tokenize(sql);
    forEachParam(sql, tokens, [&](const SqlToken &colon, const SqlToken &name) {
        const qsizetype index = indexOfName(names, SqlTokenizer::textOf(sql, name));
        // A name not in the list keeps its text: copied stays put, so the next piece takes it
        // along.
        if (index < 0)
            return;
        // With names {x}, "a=:x or b=:X" becomes "a=$1 or b=$1".
        result += QStringView(sql).mid(copied, colon.begin - copied);
        result += QLatin1Char('$') + QString::number(index + 1);
        if (suffix)
            result += suffix(int(index));
        copied = name.begin + name.length;
    });
    result += QStringView(sql).mid(copied);
    return result;
}

} // namespace data
