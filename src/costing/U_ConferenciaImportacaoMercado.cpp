/*
 * Shows the outcome of a trial price import in three grids and a summary sentence. setCheck()
 * copies the check result, the path and the overwrite flag into members and fills the grids, then
 * retranslate() builds the tab counts, column headers and summary from those members. Since that
 * text depends on the members alone, a language change can rebuild it without the caller, while
 * the grid cells stay as setCheck() left them.
 */
#include "U_ConferenciaImportacaoMercado.h"
#include "Guard.h"

#include "FormatFloat.h"

#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// At least two decimals and at most four: 1.5 reads with two decimals, while 1.2345 keeps all its
// digits.
const QString PriceFormat = QStringLiteral("#,##0.00##");

// Builds a read-only grid with fixed columns and no rows; setCheck() sizes the rows later. The
// parent owns the grid.
QTableWidget *table(const char *name, int columns, QWidget *parent)
{
    auto *grid = new QTableWidget(0, columns, parent);
    grid->setObjectName(QLatin1String(name));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// The item has no owner until setItem() hands it to a grid, so each result must be placed in one
// or deleted.
QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

QTableWidgetItem *number(int value)
{
    return cell(QString::number(value), Qt::AlignRight);
}

QTableWidgetItem *price(double value)
{
    return cell(data::formatFloat(PriceFormat, value), Qt::AlignRight);
}

} // namespace

TF_ConferenciaImportacaoMercado::TF_ConferenciaImportacaoMercado(QWidget *parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ConferenciaImportacaoMercado"));
    lblResumo = new QLabel(body());
    lblResumo->setObjectName(QStringLiteral("lblResumo"));
    lblResumo->setWordWrap(true);
    pgConferencia = new QTabWidget(body());
    pgConferencia->setObjectName(QStringLiteral("pgConferencia"));
    grdImportadas = table("grdImportadas", 6, pgConferencia);
    grdIgnoradas = table("grdIgnoradas", 3, pgConferencia);
    grdNaoCadastrados = table("grdNaoCadastrados", 2, pgConferencia);
    pgConferencia->addTab(grdImportadas, QString());
    pgConferencia->addTab(grdIgnoradas, QString());
    pgConferencia->addTab(grdNaoCadastrados, QString());
    grdImportadas->setColumnWidth(0, 50);
    grdImportadas->setColumnWidth(1, 80);
    grdImportadas->setColumnWidth(2, 330);
    for (int c = 3; c < 6; ++c)
        grdImportadas->setColumnWidth(c, 95);
    grdIgnoradas->setColumnWidth(0, 50);
    grdIgnoradas->setColumnWidth(1, 160);
    grdNaoCadastrados->setColumnWidth(0, 50);

    // The stretch factor of 1 on the tab widget gives it the spare height, and the summary label
    // keeps only what its wrapped text needs.
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(8, 6, 8, 8);
    layout->addWidget(lblResumo);
    layout->addWidget(pgConferencia, 1);

    // Needs the label, tabs and grids above to exist. setCheck() has not run yet, so the tabs
    // start with a count of 0.
    retranslate();
    setClientSize(800, 520);
    FormCreate();
}

TF_ConferenciaImportacaoMercado::~TF_ConferenciaImportacaoMercado()
{
    ui::endHandlers(this);
    FormDestroy();
}

// Can be called again with another check: setRowCount() trims or extends each grid, and setItem()
// deletes the item it replaces. The check is copied because retranslate() needs its counts after
// the caller's object may be gone.
void TF_ConferenciaImportacaoMercado::setCheck(const costing::PriceCheck &check, const QString &path, bool overwrite)
{
    m_check = check;
    m_path = path;
    m_overwrite = overwrite;

    grdImportadas->setRowCount(int(check.imported.size()));
    for (int r = 0; r < int(check.imported.size()); ++r) {
        const costing::PriceCheck::Line &line = check.imported[size_t(r)];
        grdImportadas->setItem(r, 0, number(line.row));
        grdImportadas->setItem(r, 1, cell(line.code, Qt::AlignRight));
        grdImportadas->setItem(r, 2, cell(line.description));
        // An empty line.current means there is no price to compare with. This cell and the
        // difference in column 5 then stay blank, which keeps them apart from a real price of 0.
        grdImportadas->setItem(r, 3, line.current ? price(*line.current) : cell(QString()));
        QTableWidgetItem *newPrice = price(line.price);
        // The row still counts as imported although its price cell could not be read as a number,
        // so it is marked in red instead of being moved to the skipped grid.
        if (!line.priceConverted) {
            newPrice->setForeground(Qt::red);
            newPrice->setToolTip(QStringLiteral("O preço da planilha não é um número: será gravado 0"));
        }
        grdImportadas->setItem(r, 4, newPrice);
        // New minus current, so a rise is positive: from 12.50 to 13.00 shows 0.50, and from 13.00
        // to 12.50 shows -0.50.
        grdImportadas->setItem(r, 5, line.current ? price(line.price - *line.current) : cell(QString()));
    }
    grdIgnoradas->setRowCount(int(check.skipped.size()));
    for (int r = 0; r < int(check.skipped.size()); ++r) {
        const costing::PriceCheck::Skipped &row = check.skipped[size_t(r)];
        grdIgnoradas->setItem(r, 0, number(row.row));
        grdIgnoradas->setItem(r, 1, cell(row.cell));
        grdIgnoradas->setItem(r, 2, cell(row.reason));
    }
    grdNaoCadastrados->setRowCount(int(check.unknown.size()));
    for (int r = 0; r < int(check.unknown.size()); ++r) {
        grdNaoCadastrados->setItem(r, 0, number(check.unknown[size_t(r)].row));
        grdNaoCadastrados->setItem(r, 1, cell(check.unknown[size_t(r)].code));
    }
    // Unknown codes open first because a single one stops the whole import; otherwise the tab
    // already selected stays in front.
    if (!check.unknown.empty())
        pgConferencia->setCurrentWidget(grdNaoCadastrados);
    // Must follow the assignment of the members, since the counts and the summary are read from
    // them and not from the grids.
    retranslate();
}

// Tab indexes and header labels are positional: they must follow the order of the addTab() calls
// in the constructor and the column numbers used in setCheck().
void TF_ConferenciaImportacaoMercado::retranslate()
{
    setWindowTitle(tr("Conferência da Planilha"));
    const QLocale locale;
    pgConferencia->setTabText(0, tr("Importadas (%1)").arg(locale.toString(qlonglong(m_check.imported.size()))));
    pgConferencia->setTabText(1, tr("Ignoradas (%1)").arg(locale.toString(qlonglong(m_check.skipped.size()))));
    pgConferencia->setTabText(2,
                              tr("Não cadastrados (%1)").arg(locale.toString(qlonglong(m_check.unknown.size()))));
    grdImportadas->setHorizontalHeaderLabels(
        {tr("Linha"), tr("Código"), tr("Descrição"), tr("Preço Atual"), tr("Preço Novo"), tr("Diferença")});
    grdIgnoradas->setHorizontalHeaderLabels({tr("Linha"), tr("Código"), tr("Motivo")});
    grdNaoCadastrados->setHorizontalHeaderLabels({tr("Linha"), tr("Código")});

    // The summary is a message of this window: Portuguese only.
    QString summary = QStringLiteral("%1: %2 linhas lidas, %3 preços a importar, %4 linhas ignoradas.")
                          .arg(QFileInfo(m_path).fileName(), locale.toString(m_check.rowsRead),
                               locale.toString(qlonglong(m_check.imported.size())),
                               locale.toString(qlonglong(m_check.skipped.size())));
    // front() is read only after the empty test. Its row is the one named as the stopping point,
    // so the list has to be in sheet order for the sentence to hold.
    if (!m_check.unknown.empty())
        summary += QStringLiteral(" %1 códigos não cadastrados: a importação pararia na linha %2 e nenhum preço "
                                  "seria atualizado.")
                       .arg(locale.toString(qlonglong(m_check.unknown.size())))
                       .arg(m_check.unknown.front().row);
    // The removal warning needs both the overwrite option and at least one price that would go; an
    // update never shows it.
    if (m_overwrite && m_check.removedByOverwrite > 0)
        summary += QStringLiteral(" Sobrepor apagaria %1 preços do período que não estão na planilha.")
                       .arg(locale.toString(m_check.removedByOverwrite));
    lblResumo->setText(summary);
}

void TF_ConferenciaImportacaoMercado::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    TF_Single_Form5::changeEvent(event);
}
