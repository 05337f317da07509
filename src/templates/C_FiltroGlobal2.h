#pragma once
// C_FiltroGlobal2: TF_FiltroGlobal2, the filter dialog of the list windows.
// The user composes criteria, one per row (connector, column, operator, one
// or two values); on OK the rows become a WHERE clause written between the
// statement markers of the list's query, every value bound as a parameter of
// the column's kind. The new statement is tried without fetching rows first;
// only when the trial succeeds is the list reopened with it.

#include <QDialog>
#include <QHash>
#include <QVariant>

#include <functional>

class QFrame;
class QLabel;
class QToolBar;
class QToolButton;

namespace data { class DataSource; class Query; enum class FieldType; enum class ParamType; }
namespace ui { class DbComboBox; class DbCtrlGrid; class DbEdit; }

class TF_FiltroGlobal2 : public QDialog {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal2(QWidget *parent = nullptr);
    ~TF_FiltroGlobal2() override;

    //! The twelve operator words, as the operator list shows them.
    static const QStringList Operadores;

    //! One criterion row.
    struct Criterio {
        QString conector, campo, operador, valor1, valor2;
    };
    //! Conditions built from criteria: the lines that follow the WHERE
    //! marker, and the value of each parameter they name.
    struct Valor {
        QString nome;
        data::ParamType tipo;
        QVariant valor;
    };
    struct Condicoes {
        QStringList linhas;
        QList<Valor> parametros;
        //! A value that is not a number for a numeric column: the statement
        //! cannot be tried.
        bool valorInvalido = false;
    };
    //! Kind of a column: text, date-time or any other (numbers).
    using TipoCampo = std::function<data::FieldType(const QString &campo)>;
    //! The lines "/* Clausula WHERE */", "WHERE " and one condition per
    //! criterion, each value a parameter of the column's kind. A date that
    //! cannot be read shows the date message and throws data::Abort.
    static Condicoes MontaCondicoes(const QList<Criterio> &criterios, const TipoCampo &tipo);
    //! The statement with its filter replaced: lines before the WHERE
    //! marker, the new conditions, then the lines from the ORDER BY marker on.
    static QStringList ComFiltro(const QStringList &sql, const QStringList &condicoes);

    //! Lets the user edit the criteria of Q_Criterio for the list query
    //! MTable; on OK, when the new statement proves sound, reopens MTable
    //! with it (its own parameters keeping their values) and sets OK.
    void Filtro(data::Query &MTable);

    QFrame *Panel_ToolBar;
    QFrame *Panel_TopToolBar;
    QToolBar *ToolBar1;
    QFrame *Bevel_Panel;
    QToolButton *B_OK;
    QToolButton *B_Cancela;
    QFrame *Panel1;
    QFrame *Panel2;
    QLabel *Label5;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QFrame *DBNavigator1;
    QToolButton *DBNavigator1Insert;
    QToolButton *DBNavigator1Delete;
    ui::DbCtrlGrid *DBCtrlGrid1;
    ui::DbComboBox *DBComboBox3;
    ui::DbComboBox *DBComboBox1;
    ui::DbComboBox *DBComboBox2;
    ui::DbEdit *DBEdit1;
    ui::DbEdit *DBEdit2;
    //! The criteria rows, in memory only.
    data::Query *Q_Criterio;
    data::DataSource *DS_Criterio;
    data::Query *QryTeste;

    //! Saved values of the list query's parameters.
    QList<Valor> ParametersValues;
    //! Name of the list query's first field.
    QString CampoDefault;
    //! True when a new filter was applied.
    bool OK = false;

    void B_OK1Click();
    void B_Cancela1Click();
    void Q_CriterioAfterInsert();
    void DBEdit1Click();
    void DBEdit2Click();
    void DBComboBox2Change();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    //! Opens the trial query; true when the statement proved sound.
    bool Testa(const QStringList &sql, const QString &databaseName, const Condicoes &condicoes);
    //! Gives a query's parameters the saved values, then the criteria's.
    void Atribui(data::Query &query, const Condicoes &condicoes) const;
};
