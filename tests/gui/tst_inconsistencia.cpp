// The accounting inconsistency window: the list with its order, shortened
// descriptions and footer count, the heading texts, and the printed report
// (checked in the rendered pages and in the text of the PDF).
#include "DataGrid.h"
#include "GridView.h"
#include <QHeaderView>
#include "Database.h"
#include "GridColumn.h"
#include "Query.h"
#include "TestDatabase.h"
#include "U_Datamodule_Library.h"
#include "U_Preview.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace testsupport;

namespace {

// A tool that is missing, fails or takes over 30 seconds leaves a warning with its error text, and
// whatever it printed is still returned. With nothing printed the result is an empty string, so
// the failure shows up in the caller's checks.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        qWarning() << program << process.readAllStandardError();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// pdftotext writes to standard output for the file name "-" and ends each page with a form feed,
// so the split leaves an empty piece after the last page: "A\fB\f" gives three pieces, and two
// once it is removed. With no output the list ends up empty, so check its size before taking a
// page.
QStringList pdfPages(const QString &fileName)
{
    QStringList pages = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), fileName, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// More than 250 characters, so the list shows it cut and the report in full.
const QString LongDescription = QStringLiteral(
    "Lançamento 2 na conta 4.1.03.006 - Gás Liquefeito de Petróleo, que está inativa desde o fechamento "
    "de novembro; o documento de ajuste do estoque de gás foi gerado pela rotina de inventário rotativo "
    "com a conta antiga e precisa ser estornado e lançado de novo na conta ativa que a substituiu, "
    "conforme a orientação da controladoria para o encerramento de dezembro.");

const QRegularExpression Spaces(QStringLiteral("\\s+"));

} // namespace

class TestInconsistencia : public QObject {
    Q_OBJECT
    QSqlDatabase db;
    QTemporaryDir m_dir;
    QString m_today;

    //! Prints through B_Imprime, the print dialog answered with a PDF file.
    QStringList printToPdf(TF_ProcessarContabilizacaoInconsistencia &window, const QString &name)
    {
        const QString file = m_dir.filePath(name + u".pdf");
        // Returning true stands for an accepted dialog, with the printer already turned to a PDF
        // file. The handler refers to locals of this method, so the previous one has to be back
        // before the method returns.
        const auto previous = PageViewer::setPrintDialog([&](QPrinter &printer, int, QWidget *) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            return true;
        });
        window.B_Imprime->click();
        PageViewer::setPrintDialog(previous);
        if (const QByteArray dir = qgetenv("VELQA_SCREENSHOT_DIR"); !dir.isEmpty())
            run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"), file,
                                             QString::fromLocal8Bit(dir) + u'/' + name});
        return pdfPages(file);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        QVERIFY(m_dir.isValid());
    }
    void init()
    {
        db = TestDatabase::fresh(Template::Demo);
        DataModule_Library = new TDataModule_Library;
        DataModule_Library->Database1->attach(db);
        DataModule_Library->SetEmpresa(3);
        m_today = scalar(db, "select to_char(localtimestamp, 'DD/MM/YYYY')").toString();
        // Recorded out of order: the list sorts by date, then by kind.
        QSqlQuery insert(db);
        // Prepared once and run for each row. exec() sets the positional binding back to the first
        // placeholder, so the six values of a row must come in the order of the columns named
        // here.
        insert.prepare("insert into velqa_fis.inconsistencia_contabilizacao "
                       "(codigo_empresa, data, chave, especie, documento, descricao_erro) values (?, ?, ?, ?, ?, ?)");
        const QList<QVariantList> rows = {
            {3, QDate(2026, 12, 10), 3902, "Rateio de Energia", "RAT-12/2026",
             "Lançamento 1 na conta 4.1.03 - Despesas Indiretas, que é sintética: lance numa conta analítica."},
            {3, QDate(2026, 12, 10), 3903, "Ajuste de Estoque", "AJ-0093", LongDescription},
            {3, QDate(2026, 12, 9), 3901, "NF-e de Entrada", "000045871",
             "Documento desbalanceado: débitos de R$ 187.450,00 e créditos de R$ 187.045,00."},
        };
        for (const QVariantList &row : rows) {
            for (const QVariant &value : row)
                insert.addBindValue(value);
            QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        }
    }
    // The data module goes first and the handle kept here second, so that neither still holds the
    // connection when the databases are dropped.
    void cleanup()
    {
        delete DataModule_Library;
        db = {};
        TestDatabase::dropAll();
    }

    void list()
    {
        TF_ProcessarContabilizacaoInconsistencia window;
        data::Query &q = *window.Q_Inconsistencia;
        QList<double> chaves;
        for (int row = 0; row < q.rowCount(); ++row)
            chaves << q.value(row, q.fieldIndex("CHAVE")).toDouble();
        // Inserted as 3902, 3903, 3901. The 9th of December puts 3901 first; on the 10th "Ajuste
        // de Estoque" comes before "Rateio de Energia", so 3903 goes ahead of 3902.
        QCOMPARE(chaves, (QList<double>{3901, 3903, 3902}));

        QCOMPARE(q.value(1, q.fieldIndex("DESCRICAO")).toString(), LongDescription.left(250));
        QCOMPARE(q.value(1, q.fieldIndex("DESCRICAO_ERRO")).toString(), LongDescription);
        QCOMPARE(window.cxGrid1->footerText(window.cxGrid1DBTableView1CODIGO_EMPRESA), QStringLiteral("Total:3"));
        QCOMPARE(window.cxGrid1->displayText(0, window.cxGrid1DBTableView1DATA), QStringLiteral("09/12/2026"));

        QCOMPARE(window.sEmpresaContabil, QStringLiteral("VELQA ALIMENTOS S.A. - BOVINOS SãO MIGUEL DO OESTE"));
        QCOMPARE(window.sPeriodoContabil, m_today + u" a " + m_today);

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Design widths; the description takes the rest, also after a resize.
        const auto widths = [&] {
            QList<int> sizes;
            for (const ui::GridColumn *column : window.cxGrid1->columns())
                sizes << window.cxGrid1->view()->header()->sectionSize(column->index());
            return sizes;
        };
        // The five fixed columns take 491 pixels, and what the viewport has beyond that belongs to
        // the sixth. It is worked out anew at each call, so the same lambda serves after the
        // resize.
        const auto rest = [&] { return window.cxGrid1->view()->viewport()->width() - (76 + 74 + 69 + 126 + 146); };
        QCOMPARE(widths(), (QList<int>{76, 74, 69, 126, 146, rest()}));
        if (const QByteArray dir = qgetenv("VELQA_SCREENSHOT_DIR"); !dir.isEmpty())
            window.grab().save(QString::fromLocal8Bit(dir) + u"/inconsistencia-lista.png");
        window.resize(1200, 600);
        QTRY_COMPARE(widths().last(), rest());
        // Of 1200 pixels at most 709 are left beside the fixed columns. Asking for over 600 proves
        // that the window really grew and that the comparison above did not just match the old
        // width.
        QVERIFY(rest() > 600);
    }

    // Each change runs on top of the three rows from init(), so 1231 more make 1234, shown with a
    // thousands separator. An emptied table must give a zero count and not a blank footer.
    void footerCount_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("footer");
        QTest::newRow("none") << "delete from velqa_fis.inconsistencia_contabilizacao" << "Total:0";
        QTest::newRow("thousands separated")
            << "insert into velqa_fis.inconsistencia_contabilizacao "
               "(codigo_empresa, data, chave, especie, documento, descricao_erro) "
               "select 3, timestamp '2026-12-01', n, 'NF-e de Entrada', n::text, 'Documento desbalanceado.' "
               "from generate_series(1, 1231) n"
            << "Total:1.234";
    }
    void footerCount()
    {
        QFETCH(QString, change);
        QFETCH(QString, footer);
        // The change has to come before the window, which reads the table as it is built.
        exec(db, change);
        TF_ProcessarContabilizacaoInconsistencia window;
        QCOMPARE(window.cxGrid1->footerText(window.cxGrid1DBTableView1CODIGO_EMPRESA), footer);
    }

    void printedReport()
    {
        TF_ProcessarContabilizacaoInconsistencia window;
        const QStringList pages = printToPdf(window, QStringLiteral("inconsistencias"));
        // Also ends the test on an empty list, before first() is called on it.
        QCOMPARE(pages.size(), 1);
        const QString page = pages.first();
        // With the multiline option ^ and $ match at the line ends inside the page, so a pattern
        // can pin down one printed row and not just words somewhere on the page.
        const auto has = [&](const QString &pattern) {
            return page.contains(QRegularExpression(pattern, QRegularExpression::MultilineOption));
        };
        QVERIFY2(has("^\\s+Relação Inconsistências Contabilização\\s*$"), qPrintable(page));
        QVERIFY(has("Empresa:\\s+VELQA ALIMENTOS S\\.A\\. - BOVINOS SãO MIGUEL DO OESTE"));
        QVERIFY(has(u"Período:\\s+" + m_today + u" a " + m_today));
        QVERIFY(has("Empresa\\s+Data\\s+Chave\\s+Espécie\\s+Documento\\s+Descrição"));
        QVERIFY(has("^\\s*3\\s+09/12/2026\\s+3901\\s+NF-e de Entrada\\s+000045871\\s+Documento desbalanceado"));
        QVERIFY(has("^\\s*3\\s+10/12/2026\\s+3903\\s+Ajuste de Estoque\\s+AJ-0093\\s+Lançamento 2"));
        QVERIFY(has("Velqa - Sistemas Corporativos - RB\\s+Emissão:\\s+\\d\\d/\\d\\d/\\d{4}\\s+Pag\\.:\\s+1\\s*$"));
        // The whole description, not the list's 250 characters, wrapped in its column.
        QString printed = page;
        // The wrapped text comes out over several lines padded with blanks. Squeezed to single
        // spaces, its closing words can be matched even across a line break; they lie beyond
        // character 250, so the cut text could not supply them.
        printed.replace(Spaces, QStringLiteral(" "));
        QVERIFY(printed.contains(u"encerramento de dezembro."));
        QVERIFY(QFileInfo(m_dir.filePath("inconsistencias.pdf")).size() > 0);
        QVERIFY(run("pdfinfo", {m_dir.filePath("inconsistencias.pdf")}).contains(QStringLiteral("(A4)")));
    }

    void layout()
    {
        // Rendered pages, in millimetres from the paper's corner; the left
        // margin is 6.35 mm.
        TF_ProcessarContabilizacaoInconsistencia window;
        // The report is rendered directly here, without the print button, so the step that fills
        // the heading labels is run by hand first.
        window.RelatorioBeforePrint();
        const report::Document document = window.Relatorio.render();
        QCOMPARE(document.pageCount(), 1);
        const report::Document::Page &page = document.page(0);
        QList<QRectF> description;  // lines of the long description, the second record
        QRectF nextRecord;           // the code of the third record
        int record = 0;
        for (const report::PageItem &item : page) {
            if (item.kind != report::PageItem::Kind::Text)
                continue;
            // The company code opens each record, so a text that is exactly "3" starts the next
            // one. The && keeps the counter from moving on other texts. This relies on the items
            // coming in print order, with the code ahead of the record's other texts.
            if (item.text == u"3" && ++record == 3)
                nextRecord = item.rect;
            // Between the second and the third code, the texts that start at 114.35 mm, the left
            // edge of the description column, are the wrapped lines of the long text.
            if (record == 2 && qAbs(item.rect.left() - (6.35 + 108.0)) < 0.01)
                description << item.rect;
        }
        QVERIFY2(description.size() >= 3, "the long description wraps over several lines");
        for (const QRectF &line : description)
            QVERIFY(line.right() <= 6.35 + 108.0 + 85.5 + 0.01);
        // The detail band grew: the next record starts below the last line.
        QVERIFY(nextRecord.top() >= description.last().bottom() - 0.01);

        // Headings and values of one line keep apart: the ink of each text
        // (measured in its font at 72 points to the inch) ends at least a
        // millimetre before the next one starts.
        QMap<int, QList<std::pair<qreal, qreal>>> lines;   // tenths of a millimetre down the page
        for (const report::PageItem &item : page) {
            if (item.kind != report::PageItem::Kind::Text || item.text.isEmpty() || item.rect.top() < 6.35 + 33.0)
                continue;
            QFont font = item.font;
            font.setPointSizeF(item.font.pointSizeF());
            // Pixels to millimetres: at 96 dots per inch an advance of 48 pixels is 12.7 mm. Of a
            // text with line breaks only the first line is measured.
            const qreal width = QFontMetricsF(font).horizontalAdvance(item.text.section(u'\n', 0, 0))
                                * 25.4 / QFontMetricsF(font).fontDpi();
            // Where the ink starts depends on the alignment: a text 10 mm wide, right-aligned in a
            // box from 20 to 50 mm, starts at 40, and centred at 30.
            const qreal left = item.alignment & Qt::AlignRight ? item.rect.right() - width
                             : item.alignment & Qt::AlignHCenter ? item.rect.center().x() - width / 2
                                                                 : item.rect.left();
            // Rounding to tenths brings together texts whose tops differ by a hair: 52.31 and
            // 52.34 both give 523. Ink is counted no further than the right edge of its box.
            lines[qRound(item.rect.top() * 10)] << std::pair{left, qMin(left + width, item.rect.right())};
        }
        QVERIFY(lines.size() >= 4);   // the headings and three records
        for (auto line = lines.begin(); line != lines.end(); ++line) {
            // The pairs sort by their left edge, so comparing neighbours is enough and the items
            // need not arrive from left to right.
            std::sort(line->begin(), line->end());
            for (qsizetype i = 1; i < line->size(); ++i)
                QVERIFY2((*line)[i].first - (*line)[i - 1].second >= 1.0,
                         qPrintable(QStringLiteral("texts %1 mm apart at %2 mm from the top")
                                        .arg((*line)[i].first - (*line)[i - 1].second)
                                        .arg(line.key() / 10.0)));
        }

        // Printing again sets the heading labels again from the same texts.
        window.sEmpresaContabil = QStringLiteral("OUTRA EMPRESA");
        window.RelatorioBeforePrint();
        QCOMPARE(window.Relatorio.element("pplbEmpresa")->text, QStringLiteral("OUTRA EMPRESA"));
    }

    void pages()
    {
        // Dated a day after the newest row of init(), so these 120 follow the other three in the
        // list and make 123 records, enough to need a second page.
        exec(db, "insert into velqa_fis.inconsistencia_contabilizacao "
                 "(codigo_empresa, data, chave, especie, documento, descricao_erro) "
                 "select 3, timestamp '2026-12-11', 5000 + n, 'Folha de Pagamento', 'FP-' || n, 'Documento desbalanceado.' "
                 "from generate_series(1, 120) n");
        TF_ProcessarContabilizacaoInconsistencia window;
        const QStringList pages = printToPdf(window, QStringLiteral("inconsistencias-paginas"));
        QVERIFY(pages.size() >= 2);
        for (int i = 0; i < pages.size(); ++i) {
            QVERIFY(pages[i].contains(u"Relação Inconsistências Contabilização"));
            // Without the multiline option $ means the end of the page's text, so the page's own
            // number, counted from 1, must be the last thing printed on it.
            QVERIFY(pages[i].contains(QRegularExpression(QStringLiteral("Pag\\.:\\s+%1\\s*$").arg(i + 1))));
        }
        QVERIFY(pages.last().contains(u"FP-120"));
    }
};

QTEST_MAIN(TestInconsistencia)
#include "tst_inconsistencia.moc"
