// The import-layout page of the unit-period window: how the spreadsheet of
// market reference prices must look, on our letterhead, with a drawn example.

#include "U_ParametrosCusteioUnidadesDetalhe.h"

#include "Fonts.h"
#include "Query.h"
#include "Report.h"
#include "RowSource.h"
#include "U_Preview.h"

#include <QPainter>

namespace {

//! The rows of a query as a report's detail rows.
class QueryRows : public report::RowSource {
public:
    explicit QueryRows(const data::Query &query) : m_query(query) {}
    int rowCount() const override { return m_query.isActive() ? m_query.rowCount() : 0; }
    QVariant value(int row, const QString &column) const override
    {
        const int index = m_query.fieldIndex(column);
        return index < 0 ? QVariant() : m_query.value(row, index);
    }

private:
    const data::Query &m_query;
};

QFont tahoma(qreal points, bool bold = false)
{
    QFont font = ui::makeFont({"Tahoma"});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

const QColor Navy(0, 45, 98);
const QColor Accent(196, 120, 24);

//! The letterhead: a navy strip with the name at the top, a rule and a line of
//! address at the bottom of the page (millimetres, page-wide); its texts are
//! set with the page's other texts, in the active language.
void letterhead(report::Band &band)
{
    report::Element strip = report::Element::frame(QRectF(0, 0, 210.08, 20));
    strip.name = QStringLiteral("letterheadStrip");
    strip.background = Navy;
    strip.color = Navy;
    band.add(strip);
    report::Element accent = report::Element::frame(QRectF(0, 20, 210.08, 1.2));
    accent.name = QStringLiteral("letterheadAccent");
    accent.background = Accent;
    accent.color = Accent;
    band.add(accent);

    report::Element name = report::Element::label(QRectF(27.25, 5, 100, 10), QStringLiteral("VELQA"),
                                                  tahoma(20, true), Qt::AlignLeft | Qt::AlignVCenter);
    name.name = QStringLiteral("letterheadName");
    name.color = Qt::white;
    band.add(name);
    report::Element motto = report::Element::label(QRectF(100, 5, 83, 10), {}, tahoma(9),
                                                   Qt::AlignRight | Qt::AlignVCenter);
    motto.name = QStringLiteral("letterheadMotto");
    motto.color = QColor(210, 222, 240);
    band.add(motto);

    report::Element rule = report::Element::hLine(27.25, 272, 155.58);
    rule.color = Navy;
    band.add(rule);
    report::Element footer = report::Element::label(QRectF(27.25, 274, 155.58, 5), {}, tahoma(7.5),
                                                    Qt::AlignHCenter | Qt::AlignTop);
    footer.name = QStringLiteral("letterheadFooter");
    footer.color = QColor(90, 90, 90);
    band.add(footer);
}

//! A picture of the spreadsheet the import reads: titles in row 1, then one
//! product per row with its code, description and price (decimal comma), on
//! the sheet Planilha1. Drawn at 8 pixels per millimetre.
QImage exampleSheet(const QSizeF &millimetres)
{
    constexpr qreal scale = 8;
    QImage image((millimetres * scale).toSize(), QImage::Format_RGB32);
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(scale, scale); // from here on, millimetres

    const qreal width = millimetres.width();
    const qreal height = millimetres.height();
    const QColor grid(208, 215, 229);
    const QColor headerFill(238, 240, 244);
    const QColor headerText(70, 70, 70);
    // The image has 72 dots per inch, so a point is one unit: a millimetre here.
    const auto font = [](qreal mm, bool bold = false) {
        QFont f = ui::makeFont({"Arial"});
        f.setStyleHint(QFont::SansSerif);
        f.setPointSizeF(mm);
        f.setBold(bold);
        return f;
    };

    // Window frame and formula bar
    p.setPen(QPen(QColor(150, 150, 150), 0.3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.2, 0.2, width - 0.4, height - 0.4));
    p.fillRect(QRectF(0.35, 0.35, width - 0.7, 8), QColor(33, 115, 70));
    p.setPen(Qt::white);
    p.setFont(font(3.2, true));
    p.drawText(QRectF(4, 0.35, width - 8, 8), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Precos.xls"));
    p.setPen(QPen(QColor(180, 180, 180), 0.25));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2, 10, 18, 6));
    p.drawRect(QRectF(22, 10, width - 24, 6));
    p.setPen(headerText);
    p.setFont(font(2.6));
    p.drawText(QRectF(2, 10, 18, 6), Qt::AlignCenter, QStringLiteral("A1"));
    p.drawText(QRectF(25, 10, width - 28, 6), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("CODIGO"));

    // The cells: a row-number column and columns A to E.
    const qreal top = 18;
    const qreal rowNumbers = 10;
    const qreal rowHeight = 7;
    const QList<qreal> columnWidths{28, 78, 22, 9, 9};
    const QList<QStringList> rows{
        {QStringLiteral("CODIGO"), QStringLiteral("PRODUTO"), QStringLiteral("PRECO")},
        {QStringLiteral("100001"), QStringLiteral("Pernil Suíno sem Osso Congelado"), QStringLiteral("14,90")},
        {QStringLiteral("100051"), QStringLiteral("Paleta Suína sem Osso Congelada"), QStringLiteral("12,35")},
        {QStringLiteral("101051"), QStringLiteral("Picanha Bovina Resfriada"), QStringLiteral("69,90")},
        {QStringLiteral("101451"), QStringLiteral("Coração Bovino Congelado"), QStringLiteral("9,80")},
        {QStringLiteral("101651"), QStringLiteral("Salsicha Hot Dog"), QStringLiteral("8,45")},
        {QStringLiteral("101801"), QStringLiteral("Linguiça Toscana"), QStringLiteral("15,70")},
        {QStringLiteral("102601"), QStringLiteral("Farinha de Carne e Ossos"), QStringLiteral("2,15")},
        {QStringLiteral("102651"), QStringLiteral("Sebo Bovino Industrial"), QStringLiteral("4,60")},
    };
    const int rowCount = int((height - top - 14) / rowHeight);

    qreal x = rowNumbers;
    QList<qreal> columnLeft;
    for (qreal w : columnWidths) {
        columnLeft << x;
        x += w;
    }
    const qreal right = std::min(x, width - 0.4);

    // Headers: letters across, numbers down.
    p.fillRect(QRectF(0.35, top, width - 0.7, rowHeight), headerFill);
    p.fillRect(QRectF(0.35, top, rowNumbers - 0.35, rowCount * rowHeight + rowHeight), headerFill);
    p.setFont(font(2.6));
    p.setPen(headerText);
    for (int c = 0; c < columnWidths.size(); ++c)
        p.drawText(QRectF(columnLeft[c], top, columnWidths[c], rowHeight), Qt::AlignCenter,
                   QString(QChar(u'A' + c)));
    for (int r = 0; r < rowCount; ++r)
        p.drawText(QRectF(0.35, top + (r + 1) * rowHeight, rowNumbers - 0.35, rowHeight), Qt::AlignCenter,
                   QString::number(r + 1));

    // Grid lines
    p.setPen(QPen(grid, 0.2));
    for (int r = 0; r <= rowCount + 1; ++r)
        p.drawLine(QPointF(0.35, top + r * rowHeight), QPointF(right, top + r * rowHeight));
    for (int c = 0; c <= columnWidths.size(); ++c) {
        const qreal at = c == 0 ? rowNumbers : columnLeft[c - 1] + columnWidths[c - 1];
        p.drawLine(QPointF(at, top), QPointF(at, top + (rowCount + 1) * rowHeight));
    }

    // Cell A1 selected, as a spreadsheet opens
    p.setPen(QPen(QColor(33, 115, 70), 0.6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(columnLeft[0], top + rowHeight, columnWidths[0], rowHeight));

    // Contents: titles in bold, codes as text on the left, prices on the right.
    for (int r = 0; r < rows.size() && r < rowCount; ++r) {
        const qreal y = top + (r + 1) * rowHeight;
        p.setPen(Qt::black);
        p.setFont(font(2.8, r == 0));
        for (int c = 0; c < rows[r].size(); ++c) {
            const Qt::Alignment alignment = c == 2 && r > 0 ? Qt::AlignRight : Qt::AlignLeft;
            p.drawText(QRectF(columnLeft[c] + 1, y, columnWidths[c] - 2, rowHeight),
                       alignment | Qt::AlignVCenter, rows[r][c]);
        }
    }

    // Sheet tabs at the bottom
    const qreal tabs = top + (rowCount + 1) * rowHeight + 1.5;
    p.setPen(QPen(QColor(150, 150, 150), 0.25));
    p.drawLine(QPointF(0.35, tabs), QPointF(width - 0.35, tabs));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(12, tabs, 26, 6));
    p.setPen(QColor(33, 115, 70));
    p.setFont(font(2.8, true));
    p.drawText(QRectF(12, tabs, 26, 6), Qt::AlignCenter, QStringLiteral("Planilha1"));
    p.setPen(headerText);
    p.setFont(font(2.8));
    p.drawText(QRectF(40, tabs, 26, 6), Qt::AlignCenter, QStringLiteral("Planilha2"));
    p.drawText(QRectF(66, tabs, 26, 6), Qt::AlignCenter, QStringLiteral("Planilha3"));
    return image;
}

} // namespace

void TF_ParametrosCusteioUnidadesDetalhe::buildLayoutReport()
{
    ppRelLayout = std::make_unique<report::Report>(report::Report::Unit::Millimetre);
    report::Report &r = *ppRelLayout;
    r.setPageSize(QPageSize(QPageSize::A4));
    r.setOrientation(QPageLayout::Portrait);
    r.setMargins(QMarginsF(0, 0, 0, 0));
    m_layoutRows = std::make_unique<QueryRows>(*q_layout);
    r.setRows(m_layoutRows.get());

    report::Band &detail = r.band(report::Band::Kind::Detail);
    detail.height = 286.28;
    letterhead(detail);

    constexpr qreal left = 27.25;
    report::Element title = report::Element::label(QRectF(left, 29.63, 158.22, 0), {}, tahoma(14, true),
                                                   Qt::AlignHCenter | Qt::AlignTop);
    title.name = QStringLiteral("ppLabelTitulo");
    detail.add(title);
    const auto line = [&detail, left](const char *name, qreal top, bool bold = false) {
        report::Element e = report::Element::label(QRectF(left, top, 158.22, 0), {}, tahoma(10, bold));
        e.name = QLatin1String(name);
        detail.add(e);
    };
    line("ppLabelInformacoes", 42.86, true);
    line("ppLabelFormato", 48.95);
    line("ppLabelColunas", 56.09);
    line("ppLabelExemplo", 62.98);

    const QSizeF pictureSize(157.69, 146.05);
    report::Element example = report::Element::picture(QRectF(QPointF(left, 68.79), pictureSize),
                                                       exampleSheet(pictureSize));
    example.name = QStringLiteral("ppImageExemplo");
    detail.add(example);
}

void TF_ParametrosCusteioUnidadesDetalhe::retranslateLayoutReport()
{
    report::Report &r = *ppRelLayout;
    r.setTitle(tr("Leiaute Importação Referência de Mercado"));
    const struct { const char *name; const char *text; } labels[] = {
        {"ppLabelTitulo", QT_TR_NOOP("Leiaute Importação Referência de Mercado")},
        {"ppLabelInformacoes", QT_TR_NOOP("Informações gerais sobre a planilha de importação")},
        {"ppLabelFormato", QT_TR_NOOP("Formato Excel, com extensão XLS")},
        {"ppLabelColunas", QT_TR_NOOP("Colunas: Código do Produto, Descrição do Produto e Valor Referência")},
        {"ppLabelExemplo", QT_TR_NOOP("Exemplo:")},
        {"letterheadMotto", QT_TR_NOOP("Gestão para a indústria de carnes")},
        {"letterheadFooter", QT_TR_NOOP("VELQA · Custos Industriais · Parâmetros de Custeio")},
    };
    for (const auto &l : labels)
        r.element(QLatin1String(l.name))->text = tr(l.text);
}

void TF_ParametrosCusteioUnidadesDetalhe::b_leiauteImportacaoClick()
{
    q_layout->close();
    q_layout->open();
    TF_Preview preview(this);
    preview.Execute(*ppRelLayout);
}
