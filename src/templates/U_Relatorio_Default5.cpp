/*
 * Builds a report with a header band and a footer band, then renders it to pages or shows it in a
 * preview window. Render and Preview both run the two print hooks before they use m_report, and
 * both hooks go through loadLogo, where QRImage1Tag lets one attempt through and stops the later
 * ones. The constructor gives elements the names by which the accessors find them again, so a name
 * must be changed in both places.
 */
#include "U_Relatorio_Default5.h"

#include "U_Preview.h"
#include "U_VELQA.h"

#include <QComboBox>
#include <QTimer>

#include <stdexcept>

TF_Relatorio_Default5::TF_Relatorio_Default5()
{
    using report::Element;
    m_report.setTitle(QStringLiteral("Visualização"));
    m_report.setPageSize(QPageSize(QPageSize::A4));
    m_report.setOrientation(QPageLayout::Portrait);
    m_report.setMargins(QMarginsF(10, 10, 10, 10));
    const QFont arial(QStringLiteral("Arial"), 10);
    QFont big = arial;
    big.setPointSize(14);

    report::Band &header = QRBand2();
    header.height = 56;
    Element image = Element::picture(QRectF(4, 2, 145, 47), QImage());
    image.name = QStringLiteral("QRImage1");
    header.add(image);
    Element title = Element::label(QRectF(0, 14, 0, 0), QStringLiteral("Título do Relatório"), big,
                                   Qt::AlignRight | Qt::AlignTop);
    title.name = QStringLiteral("QRLabel1");
    header.add(title);
    Element line = Element::hLine(0, 49);
    line.name = QStringLiteral("QRShape2");
    header.add(line);

    report::Band &footer = QRBand4();
    footer.height = 33;
    // The helpers set the name before add, because e is a local that ends with the call and could
    // not be named through the band afterwards.
    const auto text = [&](const char *name, const QRectF &rect, const QString &caption,
                          Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop) {
        Element e = Element::label(rect, caption, arial, alignment);
        e.name = QLatin1String(name);
        footer.add(e);
    };
    const auto system = [&](const char *name, const QRectF &rect, Element::System what,
                            Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop) {
        Element e = Element::systemText(rect, what, arial, alignment);
        e.name = QLatin1String(name);
        footer.add(e);
    };
    text("QRLabel4", QRectF(0, 10, 250, 0), QStringLiteral(" VELQA - Sistemas Corporativos"));
    text("QRLabel5", QRectF(388, 10, 56, 0), QStringLiteral("Emissão:"));
    system("QRSysData1", QRectF(446, 10, 150, 0), Element::System::DateTime);
    text("QRLabel6", QRectF(624, 10, 50, 0), QStringLiteral("Página:"));
    // The page number's box is 40 pixels wide and starts 40 pixels before the end of the printable
    // width, so its right-aligned text ends at the margin.
    const qreal width = m_report.printableWidth();
    system("QRSysData2", QRectF(width - 40, 10, 40, 0), Element::System::PageNumber, Qt::AlignRight | Qt::AlignTop);
    Element rule = Element::hLine(0, 4);
    rule.name = QStringLiteral("ShapeRodape");
    footer.add(rule);
}

TF_Relatorio_Default5::~TF_Relatorio_Default5() = default;

// Throws for an unknown name, which lets the accessors return a reference without a null check at
// each use.
report::Element &TF_Relatorio_Default5::element(const char *name)
{
    report::Element *e = m_report.element(QLatin1String(name));
    if (!e)
        throw std::logic_error(std::string("report element missing: ") + name);
    return *e;
}

void TF_Relatorio_Default5::loadLogo()
{
    report::Element &image = QRImage1();
    // A disabled image returns before the tag is set, so one enabled later is still loaded by the
    // next hook.
    if (!image.enabled || QRImage1Tag != 0)
        return;
    // Set before the read: a failed attempt counts too, and the second hook does not ask the
    // database again.
    QRImage1Tag = 1;
    try {
        const std::optional<QImage> logo = LogotipoEmpresa();
        image.image = logo ? *logo : QImage();
    } catch (...) {
        image.image = QImage();
    }
}

void TF_Relatorio_Default5::QuickRepBeforePrint()
{
    loadLogo();
}

void TF_Relatorio_Default5::QRBand2BeforePrint()
{
    loadLogo();
}

report::Document TF_Relatorio_Default5::Render()
{
    QuickRepBeforePrint();
    QRBand2BeforePrint();
    return m_report.render();
}

void TF_Relatorio_Default5::Preview(QWidget *parent)
{
    QuickRepBeforePrint();
    QRBand2BeforePrint();
    TF_Preview preview(parent);
    // Zoomed to show the whole page once the window is up.
    QTimer::singleShot(0, &preview, [&preview] {
        // Runs from the event loop, hence after Preview has gone on to Execute. The window is the
        // timer's context object, so the call is dropped if the window is destroyed first.
        preview.AdrockComboBox1->setCurrentIndex(1);
        preview.AdrockComboBox1Change();
    });
    PreviewCreated(preview);
    preview.Execute(m_report);
}

void TF_Relatorio_Default5::PreviewCreated(TF_Preview &)
{
}
