#pragma once
// Splits statement text into tokens so that quoted text and comments are
// never mistaken for names, parameters or keywords. Not a parser: it only
// tells words, numbers, quotes, comments, spaces and symbols apart.

#include <QList>
#include <QString>
#include <QStringView>

namespace data {

struct SqlToken {
    enum class Kind { Space, Comment, String, QuotedName, Word, Number, Symbol };
    Kind kind;
    qsizetype begin;   // offset in the text
    qsizetype length;

    bool significant() const { return kind != Kind::Space && kind != Kind::Comment; }
};

class SqlTokenizer {
public:
    //! Tokens covering the whole text in order. "::" and ":=" are one symbol each.
    static QList<SqlToken> tokenize(QStringView text);
    //! True when the token is the word given, in any case.
    static bool isWord(QStringView text, const SqlToken &token, QLatin1StringView word);
    static bool isSymbol(QStringView text, const SqlToken &token, QLatin1StringView symbol);
    static QStringView textOf(QStringView text, const SqlToken &token)
    {
        return text.mid(token.begin, token.length);
    }
};

} // namespace data
