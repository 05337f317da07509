/*
 * Cuts statement text into adjoining tokens in one left-to-right scan. The first character of a
 * token, at times with the one after it, picks the kind, and every branch puts the end past the
 * start, so the scan finishes and leaves no gaps. A token holds just an offset and a length, so
 * the word and symbol tests must be given the same text that was cut.
 */
#include "SqlTokenizer.h"

namespace data {
namespace {

bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

// End of a quoted run starting at 'at' (the opening quote); a doubled quote
// stays inside. An unterminated run ends with the text.
qsizetype quotedEnd(QStringView text, qsizetype at, QChar quote)
{
    // With 'it''s' the scan meets the quote after t, sees another behind it and steps over both,
    // so the run ends at offset 7, after the last quote.
    qsizetype i = at + 1;
    while (i < text.size()) {
        if (text[i] == quote) {
            if (i + 1 < text.size() && text[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return text.size();
}

} // namespace

QList<SqlToken> SqlTokenizer::tokenize(QStringView text)
{
    QList<SqlToken> tokens;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        // Past the last character this is a null QChar, so the two-character tests fail without
        // reading beyond the text.
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        SqlToken::Kind kind;
        qsizetype end;
        if (c.isSpace()) {
            kind = SqlToken::Kind::Space;
            end = i + 1;
            while (end < n && text[end].isSpace())
                ++end;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            kind = SqlToken::Kind::Comment;
            // The line break stays outside the comment and starts the next token, a space.
            end = text.indexOf(QLatin1Char('\n'), i);
            if (end < 0)
                end = n;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            kind = SqlToken::Kind::Comment;
            end = text.indexOf(QLatin1String("*/"), i + 2);
            end = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('\'')) {
            kind = SqlToken::Kind::String;
            end = quotedEnd(text, i, c);
        } else if (c == QLatin1Char('"')) {
            kind = SqlToken::Kind::QuotedName;
            end = quotedEnd(text, i, c);
        } else if (isWordStart(c)) {
            kind = SqlToken::Kind::Word;
            end = i + 1;
            while (end < n && isWordPart(text[end]))
                ++end;
        } else if (c.isDigit()) {
            kind = SqlToken::Kind::Number;
            end = i + 1;
            while (end < n && (text[end].isDigit() || text[end] == QLatin1Char('.')))
                ++end;
        } else {
            kind = SqlToken::Kind::Symbol;
            // Kept whole, the "::" of "a::int" leaves no lone colon before int that could pass for
            // a parameter.
            const bool pair = c == QLatin1Char(':') && (next == QLatin1Char(':') || next == QLatin1Char('='));
            end = i + (pair ? 2 : 1);
        }
        tokens.append({kind, i, end - i});
        i = end;
    }
    return tokens;
}

bool SqlTokenizer::isWord(QStringView text, const SqlToken &token, QLatin1StringView word)
{
    return token.kind == SqlToken::Kind::Word && textOf(text, token).compare(word, Qt::CaseInsensitive) == 0;
}

bool SqlTokenizer::isSymbol(QStringView text, const SqlToken &token, QLatin1StringView symbol)
{
    return token.kind == SqlToken::Kind::Symbol && textOf(text, token) == symbol;
}

} // namespace data
