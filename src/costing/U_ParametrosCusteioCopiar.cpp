/*
 * Starts a new costing period in a chosen unit: the dates are checked here and a database package
 * makes the copy. FormShow rereads the units and proposes the unit of the period current in the
 * main window's MainTable; the combo's change handler moves Q_Empresa to the unit picked.
 * SpeedButton1Click takes the source from MainTable and the destination from Q_Empresa, checks the
 * destination's stored periods, asks, and executes Q_Copiar. F_ParametrosCusteio must exist before
 * the dialog is shown, since both steps read through it.
 */
#include "U_ParametrosCusteioCopiar.h"

#include "DataSource.h"
#include "DbLookupComboBox.h"
#include "Field.h"
#include "Guard.h"
#include "MessageBox.h"
#include "Param.h"
#include "Query.h"
#include "U_ParametrosCusteio.h"
#include "U_Wait.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Gives 5 March 2024 as 05/03/2024 for the messages; an invalid date gives an empty text.
QString shortDate(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// A null field becomes an invalid QDate, which the copy checks read as a period without an end.
// The time of day is dropped, so only whole days count.
QDate dateOf(const data::Field &field)
{
    return field.isNull() ? QDate() : field.asDateTime().date();
}

// The throw leaves the whole click handler, so a refused check never reaches the question or the
// copy, and callers need no return after it.
[[noreturn]] void refuse(const QString &text)
{
    ui::MessageBox::show(text, ui::MessageBox::Error);
    throw data::Abort();
}

} // namespace

TF_ParametrosCusteioCopiar::TF_ParametrosCusteioCopiar(QWidget *parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ParametrosCusteioCopiar"));

    Q_Empresa = new data::Query(this);
    Q_Empresa->setObjectName(QStringLiteral("Q_Empresa"));
    Q_Empresa->setDatabaseName(QStringLiteral("Data_Base"));
    // The company code is selected twice: the combo takes its key from "Codigo Empresa", while the
    // locate below and SpeedButton1Click use CODIGO_EMPRESA. Both must stay the same column, or
    // the unit shown and the unit copied to would differ. The inner join leaves out companies that
    // are not costing units.
    Q_Empresa->setSql({
        QStringLiteral("select EMP.CODIGO_EMPRESA \"Codigo Empresa\","),
        QStringLiteral("       EMP.RAZAO_SOCIAL \"Razão Social\","),
        QStringLiteral("       EMP.CODIGO_EMPRESA || '-' || EMP.RAZAO_SOCIAL EMPRESA,"),
        QStringLiteral("       EMP.USA_PLANO_CONTAS_ESPELHO,"),
        QStringLiteral("       EMP.CODIGO_EMPRESA"),
        QStringLiteral("  from VELQA_FIS.EMPRESA EMP"),
        QStringLiteral(" inner join VELQA_CST.UNIDADE U on EMP.CODIGO_EMPRESA = U.CODIGO_UNIDADE"),
        QStringLiteral(" order by EMP.CODIGO_EMPRESA")});
    DSEmpresa = new data::DataSource(Q_Empresa, this);
    DSEmpresa->setObjectName(QStringLiteral("DSEmpresa"));

    Q_Copiar = new data::Query(this);
    Q_Copiar->setObjectName(QStringLiteral("Q_Copiar"));
    Q_Copiar->setDatabaseName(QStringLiteral("data_base"));
    // The commit sits in the same block as the package call, so once execSql returns the new
    // period is permanent and cannot be rolled back from here.
    Q_Copiar->setSql({QStringLiteral("begin"),
                      // The destination unit goes along: the package would
                      // otherwise start the period in the source's unit.
                      QStringLiteral("  VELQA_CST.PKG_BASE_CUSTO.COPIA(:id_base_custo, :data_inicial, :id_unidade);"),
                      QStringLiteral("  commit;"),
                      QStringLiteral("end;")});
    Q_Copiar->paramByName(QStringLiteral("id_base_custo")).setDataType(data::ParamType::Float);
    Q_Copiar->paramByName(QStringLiteral("data_inicial")).setDataType(data::ParamType::DateTime);
    Q_Copiar->paramByName(QStringLiteral("id_unidade")).setDataType(data::ParamType::Float);

    ToolBar1->addSeparator();
    SpeedButton1 = makeToolButton(QStringLiteral("SpeedButton1"), QString(),
                                  style()->standardIcon(QStyle::SP_FileDialogNewFolder), QString(), ToolBar1);
    ToolBar1->addWidget(SpeedButton1);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { ui::guarded([this] { SpeedButton1Click(); }); });

    Label1 = new QLabel(body());
    Label1->setObjectName(QStringLiteral("Label1"));
    cmbEmpresa = new ui::DbLookupComboBox(body());
    cmbEmpresa->setObjectName(QStringLiteral("cmbEmpresa"));
    cmbEmpresa->setListSource(DSEmpresa);
    cmbEmpresa->setKeyField(QStringLiteral("Codigo Empresa"));
    cmbEmpresa->setListField(QStringLiteral("EMPRESA"));
    Label1->setBuddy(cmbEmpresa);
    // Q_Empresa's current row is the destination shown.
    connect(cmbEmpresa, &QComboBox::currentIndexChanged, this, [this] {
        ui::guarded([this] {
            const QVariant key = cmbEmpresa->keyValue();
            if (key.isValid() && Q_Empresa->isActive())
                Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), key);
        });
    });
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(4);
    layout->addWidget(Label1);
    layout->addWidget(cmbEmpresa);
    layout->addStretch();

    retranslate();
    setClientSize(463, 217);
    FormCreate();
}

TF_ParametrosCusteioCopiar::~TF_ParametrosCusteioCopiar()
{
    ui::endHandlers(this);
    FormDestroy();
}

void TF_ParametrosCusteioCopiar::retranslate()
{
    setWindowTitle(tr("Copiar Parâmetros Custo"));
    SpeedButton1->setText(tr("&Copiar"));
    B_Sair->setText(tr("&Sair"));
    Sair1->setText(tr("&Sair"));
    Label1->setText(tr("Destino"));
}

void TF_ParametrosCusteioCopiar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    TF_Single_Form5::changeEvent(event);
}

void TF_ParametrosCusteioCopiar::FormShow()
{
    TF_Single_Form5::FormShow();
    // Closing first makes the open read the units afresh at each showing, and the list must be
    // open before a key is chosen from it. The destination proposed is the source's own unit.
    Q_Empresa->close();
    Q_Empresa->open();
    cmbEmpresa->setKeyValue(F_ParametrosCusteio->MainTable->fieldByName(QStringLiteral("ID_UNIDADE")).value());
}

void TF_ParametrosCusteioCopiar::B_SairClick()
{
    TF_Single_Form5::B_SairClick();
}

void TF_ParametrosCusteioCopiar::SpeedButton1Click()
{
    const data::Query &source = *F_ParametrosCusteio->MainTable;
    // With no source period or no destination the click does nothing and shows no message.
    if (!source.isActive() || source.isEmpty() || !Q_Empresa->isActive() || Q_Empresa->isEmpty())
        return;
    const double sourceKey = source.fieldByName(QStringLiteral("ID_BASE_CUSTO")).asFloat();
    const QDate sourceStart = dateOf(source.fieldByName(QStringLiteral("DATA_INICIAL")));
    const QDate sourceEnd = dateOf(source.fieldByName(QStringLiteral("DATA_FINAL")));
    const double destination = Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat();

    // The destination's periods, its open one (empty end) first, else its latest.
    data::Query periods;
    periods.setDatabaseName(QStringLiteral("Data_Base"));
    // A descending sort in Oracle puts nulls first, so the first row is the period without an end
    // if there is one, otherwise the one that ends last. Only that first row is read.
    periods.setSql({QStringLiteral("select B.* from VELQA_CST.BASE_CUSTO B"),
                    QStringLiteral(" where B.ID_UNIDADE = :ID_UNIDADE"),
                    QStringLiteral(" order by B.DATA_FINAL desc")});
    periods.paramByName(QStringLiteral("ID_UNIDADE")).setAsFloat(destination);
    periods.open();
    if (periods.isEmpty())
        refuse(QStringLiteral("Não existem parâmetros para está unidade!"));
    const QDate lastStart = dateOf(periods.fieldByName(QStringLiteral("DATA_INICIAL")));
    const QDate lastEnd = dateOf(periods.fieldByName(QStringLiteral("DATA_FINAL")));
    // When the destination's last period is open, the source's end stands in for the moment. If
    // the source is that open period, both ends are missing and the test below refuses; if it is
    // another period, the query for open periods refuses. A copy that passes both therefore
    // continues from the destination's own last end.
    const QDate end = lastEnd.isValid() ? lastEnd : sourceEnd;
    const auto notClosed = [](const QDate &start) {
        refuse(QStringLiteral("O parâmetro com data de vigência em %1, ainda não foi encerrado. Efetue o fechamento "
                              "antes de fazer a cópia.")
                   .arg(shortDate(start)));
    };
    if (!end.isValid())
        notClosed(lastStart);

    {
        data::Query open;
        open.setDatabaseName(QStringLiteral("data_base"));
        // The source is left out by its key because the test above has already dealt with the case
        // where it is the destination's open period.
        open.setSql({QStringLiteral("select b.* from VELQA_CST.BASE_CUSTO b"),
                     QStringLiteral(" where b.id_unidade = :id_unidade"),
                     QStringLiteral("   and b.id_base_custo <> :id_base_custo"),
                     QStringLiteral("   and b.data_final is null")});
        open.paramByName(QStringLiteral("id_unidade")).setAsFloat(destination);
        open.paramByName(QStringLiteral("id_base_custo")).setAsFloat(sourceKey);
        open.open();
        if (!open.isEmpty())
            notClosed(dateOf(open.fieldByName(QStringLiteral("DATA_INICIAL"))));
    }

    {
        data::Query inForce;
        inForce.setDatabaseName(QStringLiteral("data_base"));
        // The destination needs a PARAMETROS row and a period covering the source's first day, or
        // today if the source has no start. A period without an end takes the tested day as its
        // upper bound, so it covers every day from its start on. For example, a source starting
        // 01/03/2024 passes against a period from 01/01/2024 to 31/12/2024, but not against one
        // that starts on 01/04/2024.
        inForce.setSql({QStringLiteral("select b.* from VELQA_CST.BASE_CUSTO b, VELQA_CST.PARAMETROS p, VELQA_CST.UNIDADE u"),
                        QStringLiteral(" where u.id_unidade = b.id_unidade"),
                        QStringLiteral("   and u.id_unidade = p.id_unidade"),
                        QStringLiteral("   and b.id_unidade = :id_unidade"),
                        QStringLiteral("   and trunc(nvl(:data, sysdate)) between trunc(b.data_inicial)"),
                        QStringLiteral("       and trunc(nvl(b.data_final, nvl(:data, sysdate)))")});
        inForce.paramByName(QStringLiteral("id_unidade")).setAsFloat(destination);
        data::Param &date = inForce.paramByName(QStringLiteral("data"));
        date.setDataType(data::ParamType::DateTime);
        date.setValue(sourceStart.isValid() ? QVariant(sourceStart.startOfDay()) : QVariant());
        inForce.open();
        if (inForce.isEmpty())
            refuse(QStringLiteral("Não existem parâmetros para esta data, o último parâmetro vigente está dentro do "
                                  "período%1 à %2")
                       .arg(shortDate(lastStart), shortDate(lastEnd)));
    }

    // The new period joins the last one without gap or overlap: an end of 31/12/2024 gives a start
    // of 01/01/2025, whatever day the source began.
    const QDate start = end.addDays(1);
    if (ui::MessageBox::show(QStringLiteral("Será inserido um parâmetro com o período de vigência inicial em %1. "
                                            "Confirma a operação ?")
                                 .arg(shortDate(start)),
                             ui::MessageBox::Question, ui::MessageBox::YesNo)
        != ui::mrYes)
        return;

    // Read before the guard below is created, because the guard can bring up the wait window
    // itself.
    Waiting = F_Wait && F_Wait->isVisible();
    const WaitGuard wait(F_ParametrosCusteio); // over the main window; left alone when one already shows
    Q_Copiar->paramByName(QStringLiteral("id_base_custo")).setAsFloat(sourceKey);
    Q_Copiar->paramByName(QStringLiteral("data_inicial")).setAsDateTime(start.startOfDay());
    Q_Copiar->paramByName(QStringLiteral("id_unidade")).setAsFloat(destination);
    Q_Copiar->execSql();
}
