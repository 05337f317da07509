/*
 * Lets the user pick a price sheet and either check it or import it into the costing period
 * selected in F_ParametrosCusteio. Both buttons first validate the path and then take the period
 * key from that window's MainTable, so it must be open on a row. The reading and writing is done
 * by functions of the costing namespace, which report progress through ProgressDisplay to the wait
 * window. A check leaves this dialog open and shows its result in a second window, whereas a
 * confirmed import closes it with a result code.
 */
#include "U_ParametroCustoImportacaoMercado.h"

#include "DatabaseError.h"
#include "FileDialog.h"
#include "Guard.h"
#include "MarketPriceImport.h"
#include "MessageBox.h"
#include "Query.h"
#include "U_ConferenciaImportacaoMercado.h"
#include "U_ParametrosCusteio.h"
#include "U_Wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

//! Shows the progress of a long step on the wait window, at most a few times
//! a second; user input waits until the step is over.
class ProgressDisplay {
public:
    // Called by the import or check for each advance. A report is dropped when the last one shown
    // is under 100 ms old, unless it starts another step or completes the count. For one step
    // reported at 0, 40 and 120 ms, the first and third are shown. Without F_Wait nothing happens.
    void operator()(const QString &step, int done, int total)
    {
        if (!F_Wait || (m_shown.isValid() && m_shown.elapsed() < 100 && done != total && step == m_step))
            return;
        m_step = step;
        // Restarts the clock, so the 100 ms run from the last report shown and not from the last
        // one received.
        m_shown.start();
        const QLocale locale;
        // A total of 0 or less means the amount of work is not known, so only the step name is
        // shown.
        F_Wait->setProgress(total > 0 ? QStringLiteral("%1: %2 de %3")
                                            .arg(step, locale.toString(done), locale.toString(total))
                                      : step + QStringLiteral("..."));
        // The work runs on the GUI thread, so the wait window repaints only if events are
        // processed here. Excluding user input keeps a click from starting a second import inside
        // the first; Qt holds such events back until later.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    QString m_step;
    QElapsedTimer m_shown;
};

//! The window the wait window covers: the one the dialog was opened over.
QWidget *coveredBy(QWidget *dialog)
{
    return dialog->parentWidget() ? dialog->parentWidget()->window() : dialog;
}

} // namespace

TF_ParametroCustoImportacaoMercado::TF_ParametroCustoImportacaoMercado(QWidget *parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ParametroCustoImportacaoMercado"));

    btnImportar = makeToolButton(QStringLiteral("btnImportar"), QString(),
                                 style()->standardIcon(QStyle::SP_ArrowDown), QString(), ToolBar1);
    ToolBar1->addWidget(btnImportar);
    btnConferir = makeToolButton(QStringLiteral("btnConferir"), QString(),
                                 style()->standardIcon(QStyle::SP_FileDialogContentsView), QString(), ToolBar1);
    ToolBar1->addWidget(btnConferir);
    // The handlers stop by throwing (data::Abort from requireFile(), DatabaseError from
    // periodKey()), so they run through ui::guarded and are not connected directly: an exception
    // must not travel through Qt's signal delivery.
    connect(btnImportar, &QToolButton::clicked, this, [this] { ui::guarded([this] { btnImportarClick(); }); });
    connect(btnConferir, &QToolButton::clicked, this, [this] { ui::guarded([this] { btnConferirClick(); }); });

    QWidget *area = body();
    Label1 = new QLabel(area);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 12, 200, 16);
    ed_Arquivo = new QLineEdit(area);
    ed_Arquivo->setObjectName(QStringLiteral("ed_Arquivo"));
    ed_Arquivo->setGeometry(16, 29, 520, 22);
    SpeedButton1 = new QToolButton(area);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setGeometry(540, 27, 26, 26);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { ui::guarded([this] { SpeedButton1Click(); }); });

    RgFormato = new QGroupBox(area);
    RgFormato->setObjectName(QStringLiteral("RgFormato"));
    RgFormato->setGeometry(16, 62, 550, 48);
    // Radio buttons under one parent exclude each other, so testing either one tells the mode.
    // btnImportarClick() reads this one and btnConferirClick() reads the other.
    RbAtualizar = new QRadioButton(RgFormato);
    RbAtualizar->setObjectName(QStringLiteral("RbAtualizar"));
    RbAtualizar->setChecked(true);
    RbSobrepor = new QRadioButton(RgFormato);
    RbSobrepor->setObjectName(QStringLiteral("RbSobrepor"));
    auto *options = new QHBoxLayout(RgFormato);
    options->setContentsMargins(12, 6, 12, 6);
    options->addWidget(RbAtualizar, 1);
    options->addWidget(RbSobrepor, 1);

    Label2 = new QLabel(area);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(16, 122, 550, 16);

    // Needs every button and label to exist, as it sets all their texts.
    retranslate();
    setClientSize(590, 220);
    ed_Arquivo->setFocus();
    FormCreate();
}

TF_ParametroCustoImportacaoMercado::~TF_ParametroCustoImportacaoMercado()
{
    ui::endHandlers(this);
    FormDestroy();
}

void TF_ParametroCustoImportacaoMercado::retranslate()
{
    setWindowTitle(tr("Importação Referência Mercado"));
    btnImportar->setText(tr("&Importar"));
    btnImportar->setToolTip(tr("Importar Planilha"));
    btnConferir->setText(tr("&Conferir"));
    btnConferir->setToolTip(tr("Conferir a planilha sem gravar nada"));
    Label1->setText(tr("Planilha"));
    RbAtualizar->setText(tr("Atualizar"));
    RbAtualizar->setToolTip(tr("Atualiza os registros conforme dados da planinha"));
    RbSobrepor->setText(tr("Sobrepor"));
    RbSobrepor->setToolTip(tr("Apaga os registros e importa a planilha"));
    Label2->setText(tr("*Os campos da Planilha devem ser os mesmos da Grid"));
}

void TF_ParametroCustoImportacaoMercado::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    TF_Single_Form5::changeEvent(event);
}

QString TF_ParametroCustoImportacaoMercado::OpenDialog1Filter()
{
    return QStringLiteral("*.xls (*.xls);;*.xlsx (*.xlsx);;*.ods (*.ods);;*.csv (*.csv);;*.* (*)");
}

// Cancelling the chooser returns an empty path and leaves the typed one untouched. The field stays
// editable, so requireFile() checks it again at use.
void TF_ParametroCustoImportacaoMercado::SpeedButton1Click()
{
    const QString path = ui::FileDialog::getOpenFileName(this, QString(), QString(), OpenDialog1Filter());
    if (!path.isEmpty())
        ed_Arquivo->setText(QFileInfo(path).absoluteFilePath());
}

// Throws rather than returning a dummy key when the main window is absent or its table is closed
// or empty, so no import can run against a period that was not chosen.
double TF_ParametroCustoImportacaoMercado::periodKey() const
{
    if (!F_ParametrosCusteio || !F_ParametrosCusteio->MainTable || !F_ParametrosCusteio->MainTable->isActive()
        || F_ParametrosCusteio->MainTable->isEmpty())
        throw data::DatabaseError(QStringLiteral("Nenhum período de custeio selecionado"));
    return F_ParametrosCusteio->MainTable->fieldByName(QStringLiteral("ID_BASE_CUSTO")).asFloat();
}

// Returns only if the text names an existing entry that is not a folder. Otherwise it shows the
// message itself and throws data::Abort, which ends the calling handler.
void TF_ParametroCustoImportacaoMercado::requireFile() const
{
    const QFileInfo file(ed_Arquivo->text());
    if (ed_Arquivo->text().isEmpty() || !file.exists() || file.isDir()) {
        ui::MessageBox::show(QStringLiteral("Planilha não encontrada!"), ui::MessageBox::Error);
        throw data::Abort();
    }
}

// The path is checked before the question, so the user never confirms an import of a missing file.
// Answering no keeps the dialog open with the focus back on the path.
void TF_ParametroCustoImportacaoMercado::btnImportarClick()
{
    requireFile();
    const bool update = RbAtualizar->isChecked();
    const QChar operation = update ? QLatin1Char('A') : QLatin1Char('S');
    const QString question = update ? QStringLiteral("Confirma a Atualização da Planinha?")
                                    : QStringLiteral("Confirma a Sobreposição da Planinha?");
    if (ui::MessageBox::show(question, ui::MessageBox::Question, ui::MessageBox::YesNo) != ui::mrYes) {
        if (ed_Arquivo->isEnabled() && ed_Arquivo->isVisible())
            ed_Arquivo->setFocus();
        return;
    }

    // From here on the dialog closes whatever happens; an error is shown after it closed.
    costing::ImportResult result;
    // periodKey() is inside the try on purpose: a missing period also closes the dialog, like any
    // other failure after the confirmation.
    try {
        const double period = periodKey();
        // Lives only inside the try block, so the wait window is released before the error message
        // or done() below.
        WaitGuard wait(coveredBy(this));
        ProgressDisplay progress;
        // std::ref makes the callee use this one object, so the time and step of the last report
        // are kept between calls instead of living in copies.
        result = costing::importMarketPrices(ed_Arquivo->text(), period, operation, std::ref(progress));
    } catch (...) {
        done(QDialog::Rejected);
        throw;
    }
    // A row number other than 0 means that row's product code was not found. The message comes
    // before done(), so it appears over the dialog while that is still open.
    if (result.unknownRow)
        ui::MessageBox::show(QStringLiteral("Produto da linha %1 não cadastrado no sistema! Verifique!")
                                 .arg(result.unknownRow),
                             ui::MessageBox::Error);
    // The caller sees Accepted only if prices were merged, and can use that to decide whether to
    // refresh.
    done(result.merged ? QDialog::Accepted : QDialog::Rejected);
}

// Unlike the import, a failure here passes through without closing the dialog, so the user can
// correct the path or the period and try again.
void TF_ParametroCustoImportacaoMercado::btnConferirClick()
{
    requireFile();
    const double period = periodKey();
    costing::PriceCheck check;
    {
        WaitGuard wait(coveredBy(this));
        ProgressDisplay progress;
        check = costing::checkMarketPrices(ed_Arquivo->text(), period, std::ref(progress));
    }
    // A child of this dialog on the stack: exec() blocks until it is closed, and leaving the
    // handler destroys it. The wait window is gone by then because its guard ended with the block
    // above.
    TF_ConferenciaImportacaoMercado window(this);
    window.setCheck(check, ed_Arquivo->text(), RbSobrepor->isChecked());
    window.exec();
}
