#pragma once
// The one place that knows how PostgreSQL spells what the windows write in
// Oracle's words, so that every other statement stays as written:
//  - sequence.NEXTVAL                     -> nextval('sequence')
//  - schema.package.routine               -> schema.package__routine
//  - SYSDATE                              -> LOCALTIMESTAMP(0)
//  - DELETE table ...                     -> DELETE FROM table ...
//  - SET ROLE r IDENTIFIED BY password    -> SET ROLE r
//  - BEGIN stmt; stmt; ... END;           -> the statements one by one, a bare
//                                            routine call becoming SELECT call
// Text inside quotes and comments is never touched.

#include <QList>
#include <QString>

namespace data {

class Dialect {
public:
    struct Step {
        enum class Kind { Statement, Commit };
        Kind kind = Kind::Statement;
        QString text;
        bool operator==(const Step &other) const = default;
    };

    //! Rewrites a single statement (no anonymous block).
    static QString rewrite(const QString &statement);
    //! True when the text is an anonymous block BEGIN ... END;
    static bool isBlock(const QString &text);
    //! The steps that run a text: one rewritten statement, or the rewritten
    //! statements of a block in order, COMMIT as a Commit step.
    static QList<Step> translate(const QString &text);

    //! Server name of a routine: three-part Oracle names map to schema.package__routine.
    static QString routineName(const QString &oracleName);
    //! Expression for the next value of a sequence.
    static QString nextValue(const QString &sequence);
    //! Expression for the server's current date and time, whole seconds.
    static QString serverDate();
    //! What follows a LIKE pattern so that only '%' and '_' are special, as
    //! in Oracle: PostgreSQL takes a backslash as the escape character unless
    //! told otherwise. Begins with a blank.
    static QString likeEscapeClause();
    //! The LIKE comparison with a pattern (a parameter marker such as
    //! ":valor"): "LIKE :valor ESCAPE ''". Only '%' and '_' are wildcards;
    //! a backslash is an ordinary character, as in Oracle (PostgreSQL
    //! would otherwise take it as an escape).
    static QString like(const QString &pattern);
};

} // namespace data
