/*
 * Gives the windows small database look-ups and helpers for their controls. The database routines
 * build a TempQuery, bind its parameters if it has some, run it and copy the result out before the
 * query is destroyed. BuscaCampo() and BuscaRegistro() share the statement built by
 * lookupStatement(). HabilitaControles() walks a widget tree, with ruleFor() choosing what happens
 * to a control and isContainer() deciding whether to go inside it.
 */
#include "U_VELQA.h"

#include "DatabaseError.h"
#include "Field.h"
#include "Query.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QScrollArea>
#include <QTabBar>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

namespace {

const QString kDataBase = QStringLiteral("Data_Base");

//! A short-lived query on Data_Base, freed when it goes out of scope.
struct TempQuery : data::Query {
    // Only names the database and stores the text; the caller still binds the parameters and then
    // calls open() or execSql().
    explicit TempQuery(const QStringList &sql)
    {
        setDatabaseName(kDataBase);
        setSql(sql);
    }
};

//! Letters a-z in capitals; accented letters stay as they are.
QString upperAscii(QString text)
{
    // "São Paulo" becomes "SãO PAULO", because ã lies outside a-z.
    for (QChar &c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return text;
}

QStringList lookupStatement(const QString &tabela, const QString &campos, const QString &chave,
                            const QString &condicao)
{
    // For table T, columns "A, B", key K and condition "X = 1 OR Y = 2" this gives SELECT A, B
    // FROM T WHERE K = :1 followed by AND (X = 1 OR Y = 2). Without the parentheses the OR would
    // let in rows whose key does not match.
    QStringList sql{QStringLiteral("SELECT ") + campos + QStringLiteral(" FROM ") + tabela
                    + QStringLiteral(" WHERE ") + chave + QStringLiteral(" = :1")};
    if (!condicao.isEmpty())
        sql << QStringLiteral("AND (") + condicao + QLatin1Char(')');
    return sql;
}

} // namespace

QDateTime DataServidor()
{
    TempQuery q({QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")});
    q.open();
    return q.fieldByName(QStringLiteral("Data")).asDateTime();
}

QVariant EmpresaAtual()
{
    TempQuery q({QStringLiteral("select VELQA.PKG_VELQA.Get_Empresa EMPRESA from dual")});
    q.open();
    return QVariant(q.fieldByName(QStringLiteral("EMPRESA")).asInteger());
}

QString NomeEmpresa(double codigo_empresa)
{
    // Zero and negative codes are answered without a query.
    if (codigo_empresa <= 0)
        return QStringLiteral("<Todas>");
    TempQuery q({QStringLiteral("select RAZAO_SOCIAL NOME from VELQA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa")});
    q.paramByName(QStringLiteral("empresa")).setAsFloat(codigo_empresa);
    q.open();
    return upperAscii(q.fieldByName(QStringLiteral("NOME")).asString());
}

std::optional<QImage> LogotipoEmpresa()
{
    // A failing query counts as no logo, so the caller sees the same empty result for an error, a
    // missing row, a Null column and bytes that are not an image.
    try {
        TempQuery q({QStringLiteral("SELECT LOGOTIPO FROM VELQA_FIS.EMPRESA"),
                     QStringLiteral(" WHERE CODIGO_EMPRESA = VELQA.PKG_VELQA.GET_EMPRESA")});
        q.open();
        if (q.isEmpty())
            return std::nullopt;
        const QVariant bytes = q.fieldByName(QStringLiteral("LOGOTIPO")).value();
        if (bytes.isNull())
            return std::nullopt;
        QImage image;
        // No format is passed, so Qt works it out from the bytes themselves.
        if (!image.loadFromData(bytes.toByteArray()))
            return std::nullopt;
        return image;
    } catch (...) {
        return std::nullopt;
    }
}

QString UsuarioBanco()
{
    TempQuery q({QStringLiteral("select user \"USER\" from dual")});
    q.open();
    return q.fieldByName(QStringLiteral("USER")).asString();
}

// Each successful call uses up a value of the sequence, so call it once per number needed.
double ProximaSequencia(const QString &sequencia)
{
    const QString name = sequencia.trimmed();
    try {
        TempQuery q({QStringLiteral("SELECT ") + name + QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL")});
        q.open();
        return q.fieldByName(QStringLiteral("SEQUENCIAL")).asFloat();
    } catch (...) {
        // Replaces whatever error occurred, so a lost connection is reported with this same text.
        throw data::DatabaseError(QStringLiteral("Sequence ") + name + QStringLiteral(" não existe!"));
    }
}

QVariant BuscaCampo(const QString &tabela, const QString &campo, const QString &chave,
                    const QString &condicao, const QVariant &valor)
{
    TempQuery q(lookupStatement(tabela, campo, chave, condicao));
    // The key travels as text; the server converts it where the column is numeric.
    data::Param &key = q.paramByName(QStringLiteral("1"));
    key.setDataType(data::ParamType::String);
    // A Null key is bound as an empty text, still typed String.
    key.setValue(valor.isNull() ? QString() : valor.toString());
    q.open();
    if (q.isEmpty())
        return {};
    return q.field(0).value();
}

std::unique_ptr<TParams> BuscaRegistro(const QString &tabela, const QString &campos, const QString &chave,
                                       const QString &condicao, const QVariant &valor)
{
    TempQuery q(lookupStatement(tabela, campos, chave, condicao));
    // Unlike in BuscaCampo(), the key is bound as the variant the caller passed, without being
    // turned into text.
    q.paramByName(QStringLiteral("1")).setValue(valor);
    q.open();
    // A null pointer means no row was found; a row whose columns are all Null still gives a list,
    // with an empty text for each column.
    if (q.isEmpty())
        return nullptr;
    auto list = std::make_unique<TParams>();
    for (int i = 0; i < q.fieldCount(); ++i) {
        const data::Field &f = q.field(i);
        data::Param p(f.fieldName());
        // The parameter keeps the column's kind even though its value is text. Kinds without a
        // case here become String.
        switch (f.dataType()) {
        case data::FieldType::Float: p.setDataType(data::ParamType::Float); break;
        case data::FieldType::DateTime: p.setDataType(data::ParamType::DateTime); break;
        case data::FieldType::Boolean: p.setDataType(data::ParamType::Boolean); break;
        case data::FieldType::Blob: p.setDataType(data::ParamType::Blob); break;
        default: p.setDataType(data::ParamType::String); break;
        }
        // The value is handed over as text, the empty text standing for Null.
        p.setValue(f.isNull() ? QString() : f.asString());
        list->push_back(std::move(p));
    }
    return list;
}

bool DataSetAlterado(const data::Query *query)
{
    if (!query || !query->isActive() || query->isEmpty())
        return false;
    const auto state = query->state();
    for (int i = 0; i < query->fieldCount(); ++i) {
        const data::Field &f = query->field(i);
        // Blobs are judged by their modified flag, in whatever state the query is, instead of by
        // comparing contents.
        if (f.dataType() == data::FieldType::Blob) {
            if (f.isModified())
                return true;
            continue;
        }
        if (state == data::Query::State::Edit) {
            // Compares texts, so a value changed from 10 to 12 and back to 10 is no change, and
            // neither is Null against an empty text.
            if (f.value().toString() != f.oldValue().toString())
                return true;
        } else if (state == data::Query::State::Insert) {
            // A new record has no old values to compare with, so one filled field is enough, even
            // if a default filled it.
            if (!f.isNull())
                return true;
        }
    }
    return false;
}

namespace {

// None leaves the control itself untouched, ReadOnly blocks typing but allows selecting, and
// Enabled switches the whole control on or off.
enum class Rule { None, ReadOnly, Enabled };

// The kinds of control and what locking does to them. Single-line edits stay
// selectable (read-only); numeric edits and every other listed kind are
// greyed out. Names of higher layers are matched by class name.
Rule ruleFor(QWidget *w)
{
    // Must stay ahead of the QLineEdit test: a TNumEdit that is also a line edit would otherwise
    // become read-only instead of greyed out.
    if (w->inherits("TNumEdit"))
        return Rule::Enabled;
    if (qobject_cast<QLineEdit *>(w))
        return Rule::ReadOnly;
    if (qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w))
        return Rule::Enabled;
    if (qobject_cast<QPushButton *>(w) || qobject_cast<QToolButton *>(w) || qobject_cast<QCheckBox *>(w))
        return Rule::Enabled;
    // inherits() compares class names at run time and accepts subclasses too. Renaming one of
    // these classes without changing the text here would silently drop it from the lock.
    if (w->inherits("ui::RadioGroup") || w->inherits("ui::DbRadioGroup"))
        return Rule::Enabled;
    if (qobject_cast<QDateTimeEdit *>(w) || w->inherits("ui::DbDateEdit") || w->inherits("ui::DateEdit"))
        return Rule::Enabled;
    if (w->inherits("ui::DbLookupComboBox") || w->inherits("ui::DataGrid"))
        return Rule::Enabled;
    return Rule::None;
}

// Qt builds some controls out of inner widgets (a combo box's line edit, a
// tab bar's scroll buttons, a view's scroll bars); those are parts of one
// control, not controls of the window, and are not walked.
bool isContainer(QWidget *w)
{
    if (qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QTabBar *>(w)
        || qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w))
        return false;
    // A QScrollArea holds controls of the window and is walked; other scrolling widgets, such as
    // views and text edits, are not.
    if (qobject_cast<QAbstractScrollArea *>(w) && !qobject_cast<QScrollArea *>(w))
        return false;
    return !w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty();
}

} // namespace

void HabilitaControles(QWidget *container, bool habilitar)
{
    if (!container)
        return;
    const auto children = container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        // A panel gets Rule::None, so it is entered but not disabled itself. Unlocking does not
        // recall earlier states: with habilitar true, a listed control that was disabled before
        // the lock is enabled as well.
        const Rule rule = ruleFor(child);
        // Containers are walked first.
        if (rule == Rule::None && isContainer(child))
            HabilitaControles(child, habilitar);
        switch (rule) {
        // The cast holds because ruleFor() returns ReadOnly only after a successful cast to
        // QLineEdit.
        case Rule::ReadOnly: static_cast<QLineEdit *>(child)->setReadOnly(!habilitar); break;
        case Rule::Enabled: child->setEnabled(habilitar); break;
        case Rule::None: break;
        }
    }
}

// Both results are evaluated before the call, unlike with the ?: operator, so neither argument may
// rely on the condition having been checked.
QVariant IIF(const QVariant &condicao, const QVariant &verdadeiro, const QVariant &falso)
{
    if (condicao.isNull())
        throw std::invalid_argument("Could not convert variant of type (Null) into type (Boolean)");
    return condicao.toBool() ? verdadeiro : falso;
}

QString CarregaParametrosSessao()
{
    QString text;
    {
        // In LIKE only the % is a wildcard here; the asterisks are matched literally. A row named
        // *BDE*USER with value ANA adds the line USER=ANA.
        TempQuery q({QStringLiteral("select * from velqa.velqa_session where name like '*BDE*%' order by n_value")});
        q.open();
        const int name = q.fieldIndex(QStringLiteral("NAME"));
        const int value = q.fieldIndex(QStringLiteral("C_VALUE"));
        for (int row = 0; row < q.rowCount(); ++row) {
            QString n = q.value(row, name).toString();
            n.remove(QStringLiteral("*BDE*"));
            text += n + QLatin1Char('=') + q.value(row, value).toString() + QStringLiteral("\r\n");
        }
    }
    // Runs after the rows have been copied into text and the reading query is gone. The caller
    // must keep the result, since a second call no longer finds these rows.
    TempQuery del({QStringLiteral("delete velqa.velqa_session where name like '*BDE*%'")});
    del.execSql();
    return text;
}
