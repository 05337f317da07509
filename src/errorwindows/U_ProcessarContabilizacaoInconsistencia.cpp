/*
 * Shows the recorded inconsistencies in a read-only grid and prints them as a report. The
 * constructor works in a fixed order: query and data source, grid, row adapter, report layout,
 * captions, and only then the opening of the query and the heading texts. Grid and report read
 * through one data source, so both draw on the records of the same query. Printing copies the
 * company and period texts into the report just before it is rendered.
 */
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "DataGrid.h"
#include "DataSource.h"
#include "Fonts.h"
#include "GridView.h"
#include "GridColumn.h"
#include "Guard.h"
#include "Query.h"
#include "RowSource.h"
#include "TemplateParts.h"
#include "U_Preview.h"
#include "U_VELQA.h"

#include <QAction>
#include <QEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QFont arial(qreal points, bool bold = false, bool italic = false)
{
    // Arial where it is installed, else a font of the same build.
    QFont font = ui::makeFont({"Arial", "Liberation Sans", "DejaVu Sans"});
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace

//! The report's data link: reads the rows straight from the data source's query.
class TF_ProcessarContabilizacaoInconsistencia::Rows : public report::RowSource {
public:
    explicit Rows(data::DataSource *source) : m_source(source) {}

    int rowCount() const override
    {
        // A missing or closed query counts as no rows. value() relies on this: it uses the query
        // without checking it, so rowCount() has to be asked first.
        const data::Query *query = m_source->dataSet();
        return query && query->isActive() ? query->rowCount() : 0;
    }
    QVariant value(int row, const QString &column) const override
    {
        const data::Query *query = m_source->dataSet();
        // A column the query does not have gives a null value, so a misspelt field name in
        // buildRelatorio raises no error here.
        const int index = query->fieldIndex(column);
        return index < 0 ? QVariant() : query->value(row, index);
    }

private:
    // Not owned. It is a child of the window and goes with the window's children, after the member
    // that holds this object.
    data::DataSource *m_source;
};

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setClientSize(885, 560);

    // The separator and the print button follow whatever the template has already put on ToolBar1.
    // The button gets its text and tooltip later, in retranslateUi.
    ToolButton1 = ToolBar1->addSeparator();
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    B_Imprime = makeToolButton(QStringLiteral("B_Imprime"), QString(), templateparts::printerIcon(), QString(), ToolBar1);
    ToolBar1->addWidget(B_Imprime);
    ui::connectGuarded(B_Imprime, &QToolButton::clicked, this, &TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick);

    Q_Inconsistencia = new data::Query(this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setDatabaseName(QStringLiteral("Data_Base"));
    // i.* brings the whole record, and descricao adds the first 250 characters of the error text.
    // The grid shows this shortened column, while the report prints the full DESCRICAO_ERRO.
    Q_Inconsistencia->setSql({QStringLiteral("select i.*, substr(i.descricao_erro, 1, 250) descricao"),
                              QStringLiteral("  from velqa_fis.inconsistencia_contabilizacao i"),
                              QStringLiteral(" order by i.data, i.especie")});
    DS_Inconsistencia = new data::DataSource(Q_Inconsistencia, this);
    DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));

    cxGrid1 = new ui::DataGrid(body());
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setDataSource(DS_Inconsistencia);
    cxGrid1->setReadOnly(true);
    // Builds the object name from the field, so DATA becomes cxGrid1DBTableView1DATA. The caption
    // stays empty until retranslateUi fills it.
    const auto column = [this](const char *field, int width) {
        const QString name = QLatin1String(field);
        ui::GridColumn *c = cxGrid1->addColumn(QStringLiteral("cxGrid1DBTableView1") + name, name, QString(), width);
        c->setHeaderAlignment(Qt::AlignCenter);
        return c;
    };
    // The six widths add up to 883, just under the 885 of the client area. The last one is only a
    // starting value, as fitDescriptionColumn recalculates it when the viewport is resized.
    cxGrid1DBTableView1CODIGO_EMPRESA = column("CODIGO_EMPRESA", 76);
    cxGrid1DBTableView1DATA = column("DATA", 74);
    cxGrid1DBTableView1CHAVE = column("CHAVE", 69);
    cxGrid1DBTableView1ESPECIE = column("ESPECIE", 126);
    cxGrid1DBTableView1DOCUMENTO = column("DOCUMENTO", 146);
    cxGrid1DBTableView1DESCRICAO = column("DESCRICAO", 392);
    cxGrid1->view()->viewport()->installEventFilter(this); // the description takes the rest of the width
    cxGrid1DBTableView1CODIGO_EMPRESA->setAlignment(Qt::AlignRight);
    cxGrid1DBTableView1CHAVE->setAlignment(Qt::AlignRight);
    cxGrid1DBTableView1CODIGO_EMPRESA->setFooterSummary(ui::GridColumn::Summary::Count, QStringLiteral("Total:,0"));
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxGrid1);

    // The adapter has to exist before buildRelatorio, which hands its plain pointer to the report;
    // the window keeps the ownership.
    Q_Relatorio = std::make_unique<Rows>(DS_Inconsistencia);
    buildRelatorio();
    retranslateUi();

    // Opened when grid and report are already attached. Nothing catches an error here, so an
    // exception leaves the constructor and the caller gets no window.
    Q_Inconsistencia->open();
    FormCreate();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia()
{
    // Done first, while every member and child widget still exists; FormDestroy and the freeing of
    // the members follow.
    ui::endHandlers(this);
    FormDestroy();
}

// Runs at the end of building and again at each language change, and needs the buttons and all six
// columns in place. The report's texts are not included: buildRelatorio writes them as fixed
// literals.
void TF_ProcessarContabilizacaoInconsistencia::retranslateUi()
{
    setWindowTitle(tr("Inconsistências Contábeis"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a tela"));
    Sair1->setText(tr("&Sair"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
    cxGrid1DBTableView1CODIGO_EMPRESA->setCaption(tr("Empresa"));
    cxGrid1DBTableView1DATA->setCaption(tr("Data"));
    cxGrid1DBTableView1CHAVE->setCaption(tr("Chave"));
    cxGrid1DBTableView1ESPECIE->setCaption(tr("Espécie"));
    cxGrid1DBTableView1DOCUMENTO->setCaption(tr("Documento"));
    cxGrid1DBTableView1DESCRICAO->setCaption(tr("Descrição"));
}

void TF_ProcessarContabilizacaoInconsistencia::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    TF_Single_Form5::changeEvent(event);
}

// Acts only on resizes of the grid's viewport and still passes every event on to the template,
// whose own filtering depends on seeing them.
bool TF_ProcessarContabilizacaoInconsistencia::eventFilter(QObject *watched, QEvent *event)
{
    // The template watches the whole application's keys, so this sees events
    // from before the grid exists.
    if (event->type() == QEvent::Resize && cxGrid1 && watched == cxGrid1->view()->viewport())
        fitDescriptionColumn();
    return TF_Single_Form5::eventFilter(watched, event);
}

// Gives the description what the other visible columns leave free. With the initial widths these
// take 76 + 74 + 69 + 126 + 146 = 491, so a viewport of 900 leaves 409.
void TF_ProcessarContabilizacaoInconsistencia::fitDescriptionColumn()
{
    int others = 0;
    for (const ui::GridColumn *c : cxGrid1->columns())
        if (c != cxGrid1DBTableView1DESCRICAO && c->isVisible())
            others += c->width();
    // Lower limit for small windows: a viewport of 550 would leave only 59, so the column gets 120
    // and the columns together become wider than the viewport.
    constexpr int narrowest = 120;
    cxGrid1DBTableView1DESCRICAO->setWidth(std::max(cxGrid1->view()->viewport()->width() - others, narrowest));
}

// Lays the report out once; afterwards only the two named heading labels change. The positions fit
// an A4 width of 210 mm: less 6.35 on each side, 197.3 remain, and the rightmost elements end at
// 196.9.
void TF_ProcessarContabilizacaoInconsistencia::buildRelatorio()
{
    using report::Band;
    using report::Element;

    // Set before the header is built, because the title label below takes its text from
    // Relatorio.title().
    Relatorio.setTitle(QStringLiteral("Relação Inconsistências Contabilização"));
    Relatorio.setPageSize(QPageSize(QPageSize::A4));
    Relatorio.setOrientation(QPageLayout::Portrait);
    Relatorio.setMargins(QMarginsF(6.35, 6.35, 6.35, 19.05));
    Relatorio.setRows(Q_Relatorio.get());

    const QFont heading = arial(9, false, true);
    const QFont small = arial(8);

    Band &header = Relatorio.band(Band::Kind::PageHeader);
    header.height = 38.1;
    // The title keeps its right edge; a wider title grows to the left.
    header.add(Element::label({0, 11.4, 196.9, 0}, Relatorio.title(), arial(14, true), Qt::AlignRight));
    header.add(Element::hLine(0, 18.3));
    header.add(Element::label({0.8, 20.6, 14.0, 0}, QStringLiteral("Empresa:"), heading));
    // add returns a reference to the stored element, so the name can be set on it directly.
    // RelatorioBeforePrint finds the label by this name and fills in its text.
    header.add(Element::label({15.6, 20.6, 0, 0}, QString(), heading)).name = QStringLiteral("pplbEmpresa");
    header.add(Element::label({2.1, 25.4, 13.0, 0}, QStringLiteral("Período:"), heading));
    header.add(Element::label({15.6, 25.4, 0, 0}, QString(), heading)).name = QStringLiteral("pplbPeriodo");
    header.add(Element::hLine(0, 32.8));
    header.add(Element::hLine(0, 37.3));
    // The classic positions, except where texts ran into each other: the date
    // starts a little further right, the key's heading stands over its
    // right-aligned numbers, and the kind keeps clear of the key.
    const struct { qreal x; qreal width; const char *caption; Qt::Alignment align; } columns[] = {
        {0.8, 12.2, "Empresa", Qt::AlignLeft}, {14.8, 16.0, "Data", Qt::AlignLeft},
        {31.0, 17.4, "Chave", Qt::AlignRight}, {51.0, 35.0, "Espécie", Qt::AlignLeft},
        {86.5, 21.3, "Documento", Qt::AlignLeft}, {108.0, 85.5, "Descrição", Qt::AlignLeft},
    };
    // The captions hold accented letters as UTF-8 in plain char strings, hence fromUtf8.
    for (const auto &c : columns)
        header.add(Element::label({c.x, 33.4, c.width, 0}, QString::fromUtf8(c.caption), small, c.align));

    // The left edges repeat those of the headings, except for the right-aligned company number,
    // which ends at 0.5 + 11.1 = 11.6. Moving a column means changing both places.
    Band &detail = Relatorio.band(Band::Kind::Detail);
    detail.height = 3.7;
    detail.add(Element::field({0.5, 0.2, 11.1, 0}, QStringLiteral("CODIGO_EMPRESA"), small, Qt::AlignRight));
    detail.add(Element::field({14.8, 0.2, 16.0, 0}, QStringLiteral("DATA"), small));
    detail.add(Element::field({31.0, 0.2, 17.4, 0}, QStringLiteral("CHAVE"), small, Qt::AlignRight));
    detail.add(Element::field({51.0, 0.2, 35.0, 0}, QStringLiteral("ESPECIE"), small));
    detail.add(Element::field({86.5, 0.2, 20.6, 0}, QStringLiteral("DOCUMENTO"), small));
    Element &description = detail.add(Element::field({108.0, 0.2, 85.5, 0}, QStringLiteral("DESCRICAO_ERRO"), small));
    // The full error text may need more than one line of the 85.5 wide column, so this element
    // alone may wrap and stretch.
    description.wordWrap = true;
    description.stretch = true;

    const QFont footerFont = arial(9);
    Band &footer = Relatorio.band(Band::Kind::PageFooter);
    footer.height = 5.0;
    footer.add(Element::hLine(0, 0));
    footer.add(Element::label({0, 0.9, 90.0, 0}, QStringLiteral("Velqa - Sistemas Corporativos - RB"), footerFont));
    footer.add(Element::label({138.4, 0.9, 15.0, 0}, QStringLiteral("Emissão:"), footerFont));
    footer.add(Element::systemText({153.7, 0.9, 22.0, 0}, Element::System::Date, footerFont));
    footer.add(Element::label({178.9, 0.9, 9.0, 0}, QStringLiteral("Pag.:"), footerFont));
    footer.add(Element::systemText({186.9, 0.9, 10.0, 0}, Element::System::PageNumber, footerFont, Qt::AlignRight));
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate()
{
    TF_Single_Form5::FormCreate();
    sEmpresaContabil = NomeEmpresa(EmpresaAtual().toDouble());
    // Both ends of the period are the server's current date, so the heading shows that day twice
    // with " a " between. Capital MM is the month; in Qt formats mm stands for minutes.
    const QString format = QStringLiteral("dd/MM/yyyy");
    sPeriodoContabil = DataServidor().toString(format);
    sPeriodoContabil += QStringLiteral(" a ") + DataServidor().toString(format);
}

// Must run before the report is rendered. buildRelatorio cannot set these texts, because
// FormCreate obtains them only after it, and the names have to match those given there.
void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    Relatorio.element(QStringLiteral("pplbEmpresa"))->text = sEmpresaContabil;
    Relatorio.element(QStringLiteral("pplbPeriodo"))->text = sPeriodoContabil;
}

// Renders anew on each click, so the printout follows the rows the query holds at that moment.
void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    RelatorioBeforePrint();
    // The preview's page viewer holds the module's print dialog and printing;
    // this one stays hidden and only gives the dialog its place over the window.
    PageViewer printing(this);
    printing.setDocument(Relatorio.render());
    printing.print();
}
