/*
 * Turns Oracle-style statement text into what PostgreSQL accepts. translate() cuts a BEGIN ... END
 * block into steps at its outer semicolons and treats other text as a single step; each statement
 * then passes through rewrite(). That function tokenizes the text, collects replacements as
 * offsets and lets applyEdits() splice them in, so everything between them is copied unchanged.
 * Offsets count from the start of the string that was tokenized, so tokens must be used with that
 * same string.
 */
#include "Dialect.h"

#include "SqlTokenizer.h"

#include <vector>

namespace data {
namespace {

using Kind = SqlToken::Kind;

const QLatin1StringView dot(".");

// Replaces the characters from begin up to, but not including, end; equal offsets make it a plain
// insertion.
struct Edit {
    qsizetype begin;
    qsizetype end;
    QString text;
};

QString applyEdits(const QString &text, const std::vector<Edit> &edits)
{
    QString result;
    qsizetype copied = 0;
    // Edits must come in ascending order without overlapping. For "SELECT SYSDATE" with an edit
    // from 7 to 14, the first 7 characters are copied, the new text follows, and copying resumes
    // at 14.
    for (const Edit &e : edits) {
        result += QStringView(text).mid(copied, e.begin - copied);
        result += e.text;
        copied = e.end;
    }
    result += QStringView(text).mid(copied);
    return result;
}

QList<SqlToken> significantTokens(QStringView text)
{
    QList<SqlToken> result;
    for (const SqlToken &t : SqlTokenizer::tokenize(text)) {
        if (t.significant())
            result.append(t);
    }
    return result;
}

bool adjacent(const SqlToken &a, const SqlToken &b)
{
    return a.begin + a.length == b.begin;
}

// Number of significant tokens, from 'at', forming a dotted chain of words
// written without spaces (a.b.c); 0 when the token is not a word.
qsizetype chainLength(QStringView text, const QList<SqlToken> &sig, qsizetype at)
{
    if (sig[at].kind != Kind::Word)
        return 0;
    qsizetype end = at + 1;
    // Each round takes a dot and the word after it, so the length is always odd: a.b.c gives 5,
    // while "a. b" stops at 1.
    while (end + 1 < sig.size() && SqlTokenizer::isSymbol(text, sig[end], dot)
           && adjacent(sig[end - 1], sig[end]) && adjacent(sig[end], sig[end + 1])
           && sig[end + 1].kind == Kind::Word)
        end += 2;
    return end - at;
}

QStringList chainParts(QStringView text, const QList<SqlToken> &sig, qsizetype at, qsizetype length)
{
    QStringList parts;
    // Steps over the dots, which sit at every second token.
    for (qsizetype i = at; i < at + length; i += 2)
        parts.append(SqlTokenizer::textOf(text, sig[i]).toString());
    return parts;
}

} // namespace

QString Dialect::routineName(const QString &oracleName)
{
    const QStringList parts = oracleName.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return oracleName;
    // Folds the last two parts into one name, so a.b.c becomes a.b__c; names with another number
    // of parts come back unchanged.
    return parts[0] + QLatin1Char('.') + parts[1] + QLatin1String("__") + parts[2];
}

QString Dialect::nextValue(const QString &sequence)
{
    QString name = sequence.trimmed().toLower();
    // Doubles quotes so that the name cannot end the SQL literal it is placed in.
    name.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1String("nextval('") + name + QLatin1String("')");
}

QString Dialect::serverDate()
{
    return QStringLiteral("LOCALTIMESTAMP(0)");
}

QString Dialect::likeEscapeClause()
{
    return QStringLiteral(" ESCAPE ''");
}

QString Dialect::like(const QString &pattern)
{
    // The pattern is inserted as SQL text, so a literal has to arrive already quoted.
    return QLatin1String("LIKE ") + pattern + likeEscapeClause();
}

QString Dialect::rewrite(const QString &statement)
{
    const QList<SqlToken> sig = significantTokens(statement);
    if (sig.isEmpty())
        return statement;
    auto word = [&](qsizetype i, const char *w) {
        return i < sig.size() && SqlTokenizer::isWord(statement, sig[i], QLatin1StringView(w));
    };

    // SET ROLE r IDENTIFIED BY password: the server knows no role passwords,
    // and the password must go no further than here.
    if (word(0, "SET") && word(1, "ROLE") && sig.size() > 3 && word(3, "IDENTIFIED"))
        return statement.left(sig[2].begin + sig[2].length);

    std::vector<Edit> edits;
    // Oracle allows DELETE without FROM, PostgreSQL does not: "DELETE t" becomes "DELETE FROM t".
    // This edit is added before the loop because it has the lowest offset.
    if (word(0, "DELETE") && sig.size() > 1 && !word(1, "FROM")
        && (sig[1].kind == Kind::Word || sig[1].kind == Kind::QuotedName))
        edits.push_back({sig[0].begin + sig[0].length, sig[0].begin + sig[0].length, QStringLiteral(" FROM")});

    for (qsizetype i = 0; i < sig.size(); ++i) {
        // A word after a colon or a dot is a bind name or the rest of a spaced-out name, so
        // :SYSDATE stays as it is.
        const bool afterColonOrDot = i > 0 && sig[i - 1].kind == Kind::Symbol
            && (SqlTokenizer::isSymbol(statement, sig[i - 1], QLatin1StringView(":"))
                || SqlTokenizer::isSymbol(statement, sig[i - 1], dot));
        const qsizetype length = afterColonOrDot ? 0 : chainLength(statement, sig, i);
        if (length == 0)
            continue;
        const QStringList parts = chainParts(statement, sig, i, length);
        const SqlToken &last = sig[i + length - 1];
        const qsizetype begin = sig[i].begin;
        const qsizetype end = last.begin + last.length;
        // Tested before the three-part case, which would otherwise take s.seq.NEXTVAL for a
        // routine; here it becomes nextval('s.seq').
        if (parts.size() >= 2 && parts.last().compare(QLatin1String("NEXTVAL"), Qt::CaseInsensitive) == 0) {
            edits.push_back({begin, end, nextValue(parts.mid(0, parts.size() - 1).join(QLatin1Char('.')))});
        } else if (parts.size() == 3) {
            // A three-part name is taken as a routine, which PostgreSQL calls only with
            // parentheses: a.b.c becomes a.b__c(), but a.b.c(1) keeps its own list and becomes
            // a.b__c(1).
            const bool called = i + length < sig.size()
                && SqlTokenizer::isSymbol(statement, sig[i + length], QLatin1StringView("("));
            edits.push_back({begin, end, routineName(parts.join(QLatin1Char('.'))) + (called ? QString() : QStringLiteral("()"))});
        } else if (parts.size() == 1 && parts[0].compare(QLatin1String("SYSDATE"), Qt::CaseInsensitive) == 0) {
            edits.push_back({begin, end, serverDate()});
        }
        // Moves to the chain's last token; the loop's own increment then passes it.
        i += length - 1;
    }
    return applyEdits(statement, edits);
}

bool Dialect::isBlock(const QString &text)
{
    const QList<SqlToken> sig = significantTokens(text);
    // Trailing ';' and '/' do not count, so "BEGIN x; END; /" is a block. For empty text last is
    // -1, and the test on it below keeps sig[0] from being read.
    qsizetype last = sig.size() - 1;
    while (last > 0 && (SqlTokenizer::isSymbol(text, sig[last], QLatin1StringView(";"))
                        || SqlTokenizer::isSymbol(text, sig[last], QLatin1StringView("/"))))
        --last;
    return last > 0 && SqlTokenizer::isWord(text, sig[0], QLatin1StringView("BEGIN"))
        && SqlTokenizer::isWord(text, sig[last], QLatin1StringView("END"));
}

// For example, "BEGIN a.b.c(1); COMMIT; END;" yields the statement "SELECT a.b__c(1)" followed by
// a Commit step.
QList<Dialect::Step> Dialect::translate(const QString &text)
{
    if (!isBlock(text))
        return {Step{Step::Kind::Statement, rewrite(text)}};

    // The body runs from after BEGIN to the last END; statements end at a ';'
    // outside parentheses.
    const QList<SqlToken> sig = significantTokens(text);
    // Needs no lower bound, because isBlock() has already found an END behind the trailing
    // separators.
    qsizetype endToken = sig.size() - 1;
    while (!SqlTokenizer::isWord(text, sig[endToken], QLatin1StringView("END")))
        --endToken;
    QStringList statements;
    qsizetype start = sig[0].begin + sig[0].length;
    int depth = 0;
    for (qsizetype i = 1; i < endToken; ++i) {
        if (SqlTokenizer::isSymbol(text, sig[i], QLatin1StringView("(")))
            ++depth;
        else if (SqlTokenizer::isSymbol(text, sig[i], QLatin1StringView(")")))
            --depth;
        else if (depth == 0 && SqlTokenizer::isSymbol(text, sig[i], QLatin1StringView(";"))) {
            statements.append(text.mid(start, sig[i].begin - start));
            start = sig[i].begin + 1;
        }
    }
    // Picks up a last statement written without a semicolon; when there is none, the blank
    // remainder is dropped below.
    statements.append(text.mid(start, sig[endToken].begin - start));

    QList<Step> steps;
    for (const QString &statement : std::as_const(statements)) {
        // Tokenized afresh because the offsets in sig count from the start of the whole block, not
        // of this piece.
        const QList<SqlToken> own = significantTokens(statement);
        if (own.isEmpty())
            continue;
        if (own.size() == 1 && SqlTokenizer::isWord(statement, own[0], QLatin1StringView("COMMIT"))) {
            steps.append(Step{Step::Kind::Commit, {}});
            continue;
        }
        // NULL is PL/SQL's empty statement, so it produces no step.
        if (own.size() == 1 && SqlTokenizer::isWord(statement, own[0], QLatin1StringView("NULL")))
            continue;
        const QString body = statement.trimmed();
        // A bare routine call: a dotted name, optionally followed by its
        // argument list, and nothing else.
        const qsizetype chain = chainLength(statement, own, 0);
        // The length comparison comes first, so own[chain] is read only when a token follows the
        // chain.
        const bool bare = chain > 0
            && (chain == own.size()
                || (SqlTokenizer::isSymbol(statement, own[chain], QLatin1StringView("("))
                    && SqlTokenizer::isSymbol(statement, own.last(), QLatin1StringView(")"))));
        if (bare) {
            // rewrite() already adds the parentheses to a three-part name
            const qsizetype parts = (chain + 1) / 2;
            // Five tokens make three parts, which rewrite() has completed already; a.b has two, so
            // its parentheses are added here, giving "SELECT a.b()".
            const bool needsParens = chain == own.size() && parts != 3;
            steps.append(Step{Step::Kind::Statement,
                              QStringLiteral("SELECT ") + rewrite(body) + (needsParens ? QStringLiteral("()") : QString())});
        } else {
            steps.append(Step{Step::Kind::Statement, rewrite(body)});
        }
    }
    return steps;
}

} // namespace data
