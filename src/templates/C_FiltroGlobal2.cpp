/*
 * Turns criteria rows typed in a modal dialog into a replacement filter for a caller's query.
 * Control starts in Filtro, which shows the dialog, reads the rows of Q_Criterio, has
 * MontaCondicoes produce SQL lines with their bound values and ComFiltro splice those lines into
 * the statement, then lets Testa open a wrapped copy before the caller's query is closed. Typed
 * values stay out of the SQL text: they travel beside it in Condicoes and reach a query through
 * Atribui, after its statement is set. ParametersValues serves both the trial and the reopening
 * and holds data only during one Filtro call. Q_Criterio stays open between calls, so its rows are
 * offered again the next time.
 */
#include "C_FiltroGlobal2.h"

#include "Abort.h"
#include "DataSource.h"
#include "DbComboBox.h"
#include "DbCtrlGrid.h"
#include "DbEdit.h"
#include "Dialect.h"
#include "Field.h"
#include "Guard.h"
#include "MessageBox.h"
#include "Param.h"
#include "Query.h"
#include "StatementMarkers.h"
#include "TemplateParts.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <optional>
#include <stdexcept>

namespace {

const QColor navy(0, 0, 128);

//! Removes leading and trailing blanks and control characters.
QString trimmed(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Every code unit up to U+0020 counts as blank, so tabs and line ends go too, while a no-break
    // space stays. A blank A B tab gives begin 1 and end 3, hence AB. Text made only of blanks
    // stops at begin == end and gives an empty string.
    while (begin < end && text.at(begin).unicode() <= ' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= ' ')
        --end;
    return text.mid(begin, end - begin);
}

// Pairs an operator word with its SQL form. Three words share LIKE; what tells them apart is where
// MontaCondicoes puts the % in the bound value.
struct Operador {
    const char *palavra;
    const char *sql;
};
const Operador operadores[] = {
    {"IGUAL", "="},          {"DIFERENTE", "<>"},  {"MAIOR", ">"},      {"MAIOR IGUAL", ">="},
    {"MENOR", "<"},          {"MENOR IGUAL", "<="}, {"INICIADO", "LIKE"}, {"FINALIZADO", "LIKE"},
    {"CONTENDO", "LIKE"},    {"ENTRE", "BETWEEN"}, {"DENTRO", "IN"},     {"NULO", "IS NULL"},
};

QString sqlOperator(const QString &palavra)
{
    // The match is exact, including case, so callers trim the word first.
    for (const Operador &o : operadores)
        if (palavra == QLatin1String(o.palavra))
            return QLatin1String(o.sql);
    // An empty operator ends up here as well. Filtro catches this exception type and reports the
    // criteria as wrong.
    throw std::invalid_argument(QStringLiteral("Operador desconhecido: '%1'").arg(palavra).toStdString());
}

//! A date typed as day/month/year.
std::optional<QDateTime> readDate(const QString &text)
{
    // The second format admits a day or month without its leading zero, so 5/3/2024 is 5 March
    // 2024. Text that fits neither, empty text included, yields no date.
    for (const char *format : {"dd/MM/yyyy", "d/M/yyyy"}) {
        const QDate date = QDate::fromString(text, QLatin1String(format));
        if (date.isValid())
            return date.startOfDay();
    }
    return std::nullopt;
}

// Does not return: parameter() dereferences its optional right after this call and depends on the
// throw. The message is shown here, so whoever catches the Abort has nothing left to tell the
// user.
void invalidDate()
{
    ui::MessageBox::show(QStringLiteral("Data Inválida!\n\rFormato válido : DD/MM/AAAA"), ui::MessageBox::Error);
    throw data::Abort();
}

//! Appends one parameter of the column's kind for a trimmed value and
//! returns its marker.
QString parameter(TF_FiltroGlobal2::Condicoes &result, data::FieldType kind, const QString &value)
{
    // The number comes from the count of values already stored, so names are unique within one
    // Condicoes as long as each call appends exactly one value: with two stored, the next is
    // FILTRO_CRITERIO_3.
    const QString name = QStringLiteral("FILTRO_CRITERIO_%1").arg(result.parametros.size() + 1);
    // Starts as a null variant of string type; an empty value for a text column keeps it that way
    // instead of becoming an empty string.
    TF_FiltroGlobal2::Valor v{name, data::ParamType::String, QVariant(QMetaType::fromType<QString>())};
    if (kind == data::FieldType::String) {
        if (!value.isEmpty())
            v.valor = value;
    } else if (kind == data::FieldType::DateTime) {
        const std::optional<QDateTime> date = readDate(value);
        if (!date)
            invalidDate();
        v.tipo = data::ParamType::DateTime;
        v.valor = *date;
    } else {
        // Every kind other than text and date-time is read as a number, including Unknown, which
        // Filtro reports for a column it cannot find.
        v.tipo = data::ParamType::Float;
        bool ok = false;
        // The decimal and group separators are those of the default locale, so the same text can
        // be read differently under another one.
        const double number = QLocale().toDouble(value, &ok);
        // The conversion accepts words such as inf and nan, hence the finite test. A bad number
        // only sets the flag; the parameter is still appended, which keeps the numbering intact
        // and lets the remaining rows be processed.
        if (ok && std::isfinite(number))
            v.valor = number;
        else
            result.valorInvalido = true;
    }
    result.parametros.append(v);
    return QLatin1Char(':') + name;
}

} // namespace

// These words are shown to the user, stored in the rows and compared literally in the code, so
// they are not passed through tr(). A word added here also needs an entry in the operadores table,
// or sqlOperator throws for it.
const QStringList TF_FiltroGlobal2::Operadores = {
    QStringLiteral("CONTENDO"), QStringLiteral("DENTRO"),      QStringLiteral("DIFERENTE"),
    QStringLiteral("ENTRE"),    QStringLiteral("FINALIZADO"),  QStringLiteral("IGUAL"),
    QStringLiteral("INICIADO"), QStringLiteral("MAIOR"),       QStringLiteral("MAIOR IGUAL"),
    QStringLiteral("MENOR"),    QStringLiteral("MENOR IGUAL"), QStringLiteral("NULO"),
};

// Builds the widgets and the two helper queries. The order matters: the data source must exist
// before the grid and row controls bind to it, the grid before its panel can parent those
// controls, and every label and button before retranslate() writes to them.
TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_FiltroGlobal2"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(602, 309);
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    setFont(font);

    // Toolbar strip
    Panel_ToolBar = templateparts::whitePanel(QStringLiteral("Panel_ToolBar"), 37, this);
    Panel_TopToolBar = templateparts::whitePanel(QStringLiteral("Panel_TopToolBar"), 5, Panel_ToolBar);
    ToolBar1 = templateparts::whiteToolBar(QStringLiteral("ToolBar1"), Panel_ToolBar);
    ToolBar1->setFixedHeight(30);
    B_OK = templateparts::toolButton(QStringLiteral("B_OK"), QStyle::SP_DialogOkButton, ToolBar1);
    ToolBar1->addWidget(B_OK);
    B_Cancela = templateparts::toolButton(QStringLiteral("B_Cancela"), QStyle::SP_DialogCancelButton, ToolBar1);
    ToolBar1->addWidget(B_Cancela);
    Bevel_Panel = templateparts::bevel(QStringLiteral("Bevel_Panel"), Panel_ToolBar);
    templateparts::stackToolBar(Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel);

    // The criteria rows: in memory only, never written anywhere.
    Q_Criterio = new data::Query(this);
    Q_Criterio->setObjectName(QStringLiteral("Q_Criterio"));
    Q_Criterio->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Criterio->setCachedUpdates(true);
    // The condition 1 = 0 returns no rows; the statement serves only to give the set its five
    // columns and their widths. The 40 characters of valor1 and valor2 match the maximum length
    // set on the edits below.
    Q_Criterio->setSql({
        QStringLiteral("select CAST(rpad(' ', 2) AS VARCHAR(2)) conector,"),
        QStringLiteral("       CAST(rpad(' ', 30) AS VARCHAR(30)) campo,"),
        QStringLiteral("       CAST(rpad(' ', 15) AS VARCHAR(15)) operador,"),
        QStringLiteral("       CAST(rpad(' ', 40) AS VARCHAR(40)) valor1,"),
        QStringLiteral("       CAST(rpad(' ', 40) AS VARCHAR(40)) valor2"),
        QStringLiteral("  from dual"),
        QStringLiteral(" where 1 = 0"),
    });
    // Gives each new row its defaults, whichever call inserted it.
    Q_Criterio->afterInsert = [this](data::Query &) { Q_CriterioAfterInsert(); };
    DS_Criterio = new data::DataSource(Q_Criterio, this);
    DS_Criterio->setObjectName(QStringLiteral("DS_Criterio"));
    // A query of its own for the trial, so a statement that fails to open leaves the list query as
    // it was.
    QryTeste = new data::Query(this);
    QryTeste->setObjectName(QStringLiteral("QryTeste"));
    QryTeste->setDatabaseName(QStringLiteral("Data_Base"));

    // Header strip and the repeating panels
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel2 = new QFrame(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(35);
    Label5 = new QLabel(Panel2);
    Label5->setObjectName(QStringLiteral("Label5"));
    QFont title = font;
    title.setPointSize(10);
    title.setBold(true);
    Label5->setFont(title);
    Label5->setGeometry(8, 1, 250, 16);
    Label1 = new QLabel(Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(56, 19, 100, 14);
    Label2 = new QLabel(Panel2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(250, 19, 100, 14);
    Label3 = new QLabel(Panel2);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(357, 19, 100, 14);

    DBNavigator1 = new QFrame(Panel2);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setGeometry(530, 4, 56, 26);
    const auto navigatorButton = [this](const char *name, const QString &symbol, int left) {
        auto *b = new QToolButton(DBNavigator1);
        b->setObjectName(QLatin1String(name));
        b->setAutoRaise(true);
        b->setText(symbol);
        QFont f = b->font();
        f.setBold(true);
        f.setPointSize(11);
        b->setFont(f);
        b->setGeometry(left, 0, 26, 26);
        return b;
    };
    DBNavigator1Insert = navigatorButton("DBNavigator1Insert", QStringLiteral("+"), 0);
    DBNavigator1Delete = navigatorButton("DBNavigator1Delete", QString(QChar(0x2212)), 28);

    DBCtrlGrid1 = new ui::DbCtrlGrid(Panel1);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    DBCtrlGrid1->setRowCount(8);
    DBCtrlGrid1->setPanelSize(QSize(583, 29));
    DBCtrlGrid1->setDataSource(DS_Criterio);

    QFont bold = font;
    bold.setBold(true);
    QWidget *row = DBCtrlGrid1->panel();
    // This helper and the next capture local variables by reference, so they may be used only
    // inside the constructor.
    const auto combo = [&](const char *name, const char *field, int left, int width) {
        auto *c = new ui::DbComboBox(row);
        c->setObjectName(QLatin1String(name));
        c->setDataSource(DS_Criterio);
        c->setDataField(QLatin1String(field));
        c->setGeometry(left, 4, width, 21);
        c->setFont(bold);
        QPalette p = c->palette();
        p.setColor(QPalette::Text, navy);
        p.setColor(QPalette::ButtonText, navy);
        c->setPalette(p);
        return c;
    };
    const auto edit = [&](const char *name, const char *field, int left) {
        auto *e = new ui::DbEdit(row);
        e->setObjectName(QLatin1String(name));
        e->setDataSource(DS_Criterio);
        e->setDataField(QLatin1String(field));
        e->setGeometry(left, 4, 114, 21);
        e->setMaxLength(40);
        e->setFont(bold);
        QPalette p = e->palette();
        p.setColor(QPalette::Text, navy);
        e->setPalette(p);
        // Presses and focus changes on the two edits are seen through eventFilter, which sets
        // their read-only state.
        e->installEventFilter(this);
        return e;
    };
    DBComboBox3 = combo("DBComboBox3", "CONECTOR", 2, 48);
    DBComboBox3->setItems({QStringLiteral("E"), QStringLiteral("OU")});
    DBComboBox1 = combo("DBComboBox1", "CAMPO", 52, 192);
    DBComboBox2 = combo("DBComboBox2", "OPERADOR", 246, 105);
    DBComboBox2->setItems(Operadores);
    DBEdit1 = edit("DBEdit1", "VALOR1", 353);
    DBEdit1->setCursor(Qt::IBeamCursor);
    DBEdit2 = edit("DBEdit2", "VALOR2", 469);
    // A new row starts with IGUAL, which takes one value, so the second edit starts out looking
    // closed.
    DBEdit2->setCursor(Qt::ForbiddenCursor);

    auto *body = new QVBoxLayout(Panel1);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(Panel2);
    body->addWidget(DBCtrlGrid1);
    body->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(Panel1, 1);

    // Connects a signal to a member without parameters; arguments the signal carries, such as the
    // checked flag of clicked, are dropped. The handler runs inside ui::guarded.
    const auto on = [this](auto *sender, auto signal, void (TF_FiltroGlobal2::*handler)()) {
        connect(sender, signal, this, [this, handler] { ui::guarded([&] { (this->*handler)(); }); });
    };
    on(B_OK, &QToolButton::clicked, &TF_FiltroGlobal2::B_OK1Click);
    on(B_Cancela, &QToolButton::clicked, &TF_FiltroGlobal2::B_Cancela1Click);
    on(DBComboBox2, &ui::DbComboBox::changed, &TF_FiltroGlobal2::DBComboBox2Change);
    connect(DBNavigator1Insert, &QToolButton::clicked, this, [this] {
        ui::guarded([this] {
            if (Q_Criterio->isActive())
                Q_Criterio->insert();
        });
    });
    // Rows go without confirmation.
    connect(DBNavigator1Delete, &QToolButton::clicked, this, [this] {
        ui::guarded([this] {
            // The Insert state is accepted even when the set counts as empty, so that a row just
            // begun can be removed too.
            if (Q_Criterio->isActive() && (!Q_Criterio->isEmpty() || Q_Criterio->state() == data::Query::State::Insert))
                Q_Criterio->remove();
        });
    });

    retranslate();
}

TF_FiltroGlobal2::~TF_FiltroGlobal2() = default;

// Holds all the translatable captions, so that construction and a language change share one path.
void TF_FiltroGlobal2::retranslate()
{
    setWindowTitle(tr("Filtro"));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    Label5->setText(tr("Critério de Seleção"));
    Label1->setText(tr("Campo"));
    Label2->setText(tr("Operador"));
    Label3->setText(tr("Valor"));
    DBNavigator1Insert->setToolTip(tr("Inserir registro"));
    DBNavigator1Delete->setToolTip(tr("Excluir registro"));
}

void TF_FiltroGlobal2::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

// Runs before the edit handles the event, so the read-only state already fits the operator when
// the press or focus arrives. The second edit is also checked on focus, which covers reaching it
// with Tab. The event is then passed on to the base class.
bool TF_FiltroGlobal2::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == DBEdit1 && type == QEvent::MouseButtonPress)
        ui::guarded([this] { DBEdit1Click(); });
    else if (watched == DBEdit2
             && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::FocusIn))
        ui::guarded([this] { DBEdit2Click(); });
    return QDialog::eventFilter(watched, event);
}

TF_FiltroGlobal2::Condicoes TF_FiltroGlobal2::MontaCondicoes(const QList<Criterio> &criterios, const TipoCampo &tipo)
{
    Condicoes result;
    // Without rows there is not even a marker line, so ComFiltro removes the old filter and adds
    // nothing.
    if (criterios.isEmpty())
        return result;
    // The marker must be written with the conditions: it is how ComFiltro finds and replaces this
    // filter the next time.
    result.linhas << ClausulaWhere << QStringLiteral("WHERE ");
    bool first = true;
    for (const Criterio &c : criterios) {
        const QString operador = trimmed(c.operador);
        const QString campo = trimmed(c.campo);
        const data::FieldType kind = tipo(campo);
        const QString valor1 = trimmed(c.valor1);
        QString value;
        // The % belongs to the bound value, not to the SQL text: INICIADO with AB binds AB%,
        // FINALIZADO binds %AB and CONTENDO binds %AB%.
        if (operador == QLatin1String("INICIADO"))
            value = parameter(result, kind, valor1 + QLatin1Char('%')) + data::Dialect::likeEscapeClause();
        else if (operador == QLatin1String("FINALIZADO"))
            value = parameter(result, kind, QLatin1Char('%') + valor1) + data::Dialect::likeEscapeClause();
        else if (operador == QLatin1String("CONTENDO"))
            value = parameter(result, kind, QLatin1Char('%') + valor1 + QLatin1Char('%'))
                + data::Dialect::likeEscapeClause();
        else if (operador == QLatin1String("ENTRE")) {
            // C++ leaves open which operand of + is evaluated first, and each parameter() call
            // appends a value. The separate statement fixes the order: 10 and 20 give
            // :FILTRO_CRITERIO_1 AND :FILTRO_CRITERIO_2.
            const QString start = parameter(result, kind, valor1); // numbered before the end
            value = start + QLatin1String(" AND ") + parameter(result, kind, trimmed(c.valor2));
        }
        else if (operador == QLatin1String("DENTRO")) {
            QStringList items;
            // A comma always separates, so an item cannot contain one. The text A, B gives two
            // parameters, (:FILTRO_CRITERIO_1, :FILTRO_CRITERIO_2). Empty text still splits into
            // one empty item, so the parentheses are never left empty.
            for (const QString &item : valor1.split(QLatin1Char(',')))
                items << parameter(result, kind, trimmed(item));
            value = QLatin1Char('(') + items.join(QLatin1String(", ")) + QLatin1Char(')');
        } else if (operador != QLatin1String("NULO"))
            value = parameter(result, kind, valor1);

        QString conector;
        // The first row's connector is ignored because no condition precedes it. In later rows
        // anything but OU, an empty connector included, means AND.
        if (!first)
            conector = trimmed(c.conector) == QLatin1String("OU") ? QStringLiteral("OR") : QStringLiteral("AND");
        first = false;
        // No parentheses are added, so SQL precedence applies: rows a, E b, OU c are read as (a
        // AND b) OR c. An unknown operator word throws here, after its value has already been
        // handled as a single one.
        result.linhas << conector + QLatin1String("  ") + columnIdentifier(campo) + QLatin1Char(' ')
                             + sqlOperator(operador) + QLatin1Char(' ') + value;
    }
    return result;
}

QStringList TF_FiltroGlobal2::ComFiltro(const QStringList &sql, const QStringList &condicoes)
{
    QStringList working = sql;
    // A marker on the first line does not count, as everywhere markers are read.
    const int w = std::max(lastLineContaining(working, ClausulaWhere), 0);
    // Raising the result to at least 0 makes a missing marker and one on the first line look
    // alike, so 0 means no marker below.
    const int o = std::max(lastLineContaining(working, ClausulaOrderBy), 0);
    QStringList tail;
    if (o != 0) {
        tail = working.mid(o);
        working.erase(working.begin() + o, working.end());
    }
    // A WHERE marker below the ORDER BY marker has moved into the tail, and its index no longer
    // lies inside working; the size test keeps erase within range.
    if (w != 0 && w < working.size())
        working.erase(working.begin() + w, working.end());
    // Without a WHERE marker nothing was cut, so the conditions follow the last line before the
    // ordering.
    return working + condicoes + tail;
}

void TF_FiltroGlobal2::Filtro(data::Query &MTable)
{
    DBComboBox1->clear();
    QStringList names;
    for (int i = 0; i < MTable.fieldCount(); ++i)
        names << MTable.field(i).fieldName();
    DBComboBox1->setItems(names);
    // Gives an empty name when the query has no fields, where indexing would fail.
    CampoDefault = names.value(0);

    ParametersValues.clear();
    // The values are copied now because both the trial query and the reopened list need them later
    // through Atribui.
    for (int i = 0; i < MTable.paramCount(); ++i) {
        const data::Param &p = MTable.param(i);
        ParametersValues.append({p.name(), p.dataType(), p.value()});
    }
    // Empties the saved values on every way out: cancel, rejected criteria, an exception or
    // success.
    struct Clear {
        QList<Valor> &values;
        ~Clear() { values.clear(); }
    } clearSaved{ParametersValues};

    // Opened only the first time; opening it again would lose the rows kept from the previous use.
    if (!Q_Criterio->isActive())
        Q_Criterio->open();
    Q_Criterio->first();
    // Reset before the dialog runs, so a cancelled or rejected filter leaves it false for the
    // caller.
    OK = false;
    if (exec() != QDialog::Accepted)
        return;

    Q_Criterio->first();
    QList<Criterio> criterios;
    for (int row = 0; row < Q_Criterio->rowCount(); ++row) {
        const auto text = [&](const char *field) {
            return Q_Criterio->value(row, Q_Criterio->fieldIndex(QLatin1String(field))).toString();
        };
        // The order must follow the members of Criterio. All five are strings, so a swap would
        // compile without complaint.
        criterios.append({text("CONECTOR"), text("CAMPO"), text("OPERADOR"), text("VALOR1"), text("VALOR2")});
    }
    const TipoCampo tipo = [&MTable](const QString &campo) {
        const data::Field *field = MTable.findField(campo);
        return field ? field->dataType() : data::FieldType::Unknown;
    };

    Condicoes condicoes;
    bool sound = false;
    QStringList working;
    try {
        condicoes = MontaCondicoes(criterios, tipo);
        working = ComFiltro(MTable.sql(), condicoes.linhas);
        // Only the base and the conditions are tried: the ordering does not matter.
        const int o = std::max(lastLineContaining(MTable.sql(), ClausulaOrderBy), 0);
        // ComFiltro keeps the ordering lines unchanged at the end, so their count in the old
        // statement also fits the new one. With six old lines and the marker at 4 the tail is 2,
        // and of seven new lines the first five are tried.
        const qsizetype tail = o != 0 ? MTable.sql().size() - o : 0;
        // An unreadable number skips the trial altogether, since its parameter has no value.
        sound = !condicoes.valorInvalido && Testa(working.mid(0, working.size() - tail), MTable.databaseName(),
                                                  condicoes);
    } catch (const data::Abort &) {
        throw;
    } catch (const std::invalid_argument &) {
        sound = false;
    }
    // The list query has not been touched yet, so it goes on with its former statement and rows.
    // The criteria rows remain as well and can be corrected on the next call.
    if (!sound) {
        ui::MessageBox::show(QStringLiteral("Erro no Critério de Seleção!"), ui::MessageBox::Error);
        return;
    }
    // Parameters are assigned between setting the statement and opening it, because Atribui looks
    // them up by name in the query. OK is set last, so an exception from open() leaves it false.
    MTable.close();
    MTable.setSql(working);
    Atribui(MTable, condicoes);
    MTable.open();
    OK = true;
}

void TF_FiltroGlobal2::Atribui(data::Query &query, const Condicoes &condicoes) const
{
    // The saved values go first and the criteria second, so the criteria win if a name occurs in
    // both. Names the query does not know are skipped.
    for (const QList<Valor> *values : {&ParametersValues, &condicoes.parametros}) {
        for (const Valor &v : *values) {
            if (data::Param *p = query.findParam(v.nome)) {
                p->setDataType(v.tipo);
                p->setValue(v.valor);
            }
        }
    }
}

// The trial wraps the statement in a selection that yields nothing, so that
// proving it fetches no row whatever the conditions (an OR among them
// included).
bool TF_FiltroGlobal2::Testa(const QStringList &sql, const QString &databaseName, const Condicoes &condicoes)
{
    QryTeste->close();
    QryTeste->setDatabaseName(databaseName);
    // The user's statement becomes a derived table named FILTRO_TESTE with its parameters still
    // inside, so Atribui can fill them as it does for the list itself.
    QryTeste->setSql(QStringList{QStringLiteral("SELECT * FROM (")} + sql
                     + QStringList{QStringLiteral(") FILTRO_TESTE"), QStringLiteral("WHERE 1 = 0")});
    Atribui(*QryTeste, condicoes);
    bool opened = false;
    // The reason for a failure is dropped here; Filtro shows one general message for any unsound
    // criteria.
    try {
        QryTeste->open();
        opened = true;
    } catch (const std::exception &) {
        opened = false;
    }
    QryTeste->close();
    return opened;
}

// Only ends exec(). The rows are read and checked afterwards in Filtro, so an error message
// appears once the dialog has closed.
void TF_FiltroGlobal2::B_OK1Click()
{
    accept();
}

void TF_FiltroGlobal2::B_Cancela1Click()
{
    reject();
}

void TF_FiltroGlobal2::Q_CriterioAfterInsert()
{
    Q_Criterio->fieldByName(QStringLiteral("CONECTOR")).setValue(QStringLiteral("E"));
    Q_Criterio->fieldByName(QStringLiteral("OPERADOR")).setValue(QStringLiteral("IGUAL"));
    // The default column is filled in only when the column combo has nothing selected.
    if (DBComboBox1->currentIndex() < 0)
        Q_Criterio->fieldByName(QStringLiteral("CAMPO")).setValue(CampoDefault);
}

void TF_FiltroGlobal2::DBComboBox2Change()
{
    const QString operador = DBComboBox2->currentText();
    // In Browse state no row is being edited, so there is nothing to write to.
    if (!Q_Criterio->isActive() || Q_Criterio->state() == data::Query::State::Browse)
        return;
    // Removes values the chosen operator does not use: ENTRE keeps both, NULO passes both tests
    // and loses both, and the others lose only VALOR2.
    if (operador == QLatin1String("NULO"))
        Q_Criterio->fieldByName(QStringLiteral("VALOR1")).clear();
    if (operador != QLatin1String("ENTRE"))
        Q_Criterio->fieldByName(QStringLiteral("VALOR2")).clear();
}

// Works from the operator of the current row at the moment of the press, since the same edit
// serves rows with different operators.
void TF_FiltroGlobal2::DBEdit1Click()
{
    const bool nulo = DBComboBox2->currentText() == QLatin1String("NULO");
    DBEdit1->setReadOnly(nulo);
    DBEdit1->setCursor(nulo ? Qt::ForbiddenCursor : Qt::IBeamCursor);
}

// The reverse of the first edit's rule: open for ENTRE alone, closed for the other words and for
// an empty operator.
void TF_FiltroGlobal2::DBEdit2Click()
{
    const bool entre = DBComboBox2->currentText() == QLatin1String("ENTRE");
    DBEdit2->setReadOnly(!entre);
    DBEdit2->setCursor(entre ? Qt::IBeamCursor : Qt::ForbiddenCursor);
}
