// The grids of the costing windows are readable at the windows' default
// size in Portuguese, Spanish and English, on the demo data: no column or
// band header cuts its caption, no grid hides columns behind a horizontal
// scroll bar, the lookup button of a button column leaves its values whole,
// and a grouped grid opens with its group headings in sight. Every page of the main window and of the unit-period window is
// brought to the front and looked at (VELQA_SCREENSHOT_DIR saves them).
#include "C_DetailGrid5.h"
#include "DataGrid.h"
#include "Database.h"
#include "GridColumn.h"
#include "GridDelegate.h"
#include "GridModel.h"
#include "GridStyles.h"
#include "GridView.h"
#include "LanguageDispatcher.h"
#include "MessageBox.h"
#include "Query.h"
#include "TestDatabase.h"
#include "U_Datamodule_Library.h"
#include "U_ParametrosCusteio.h"
#include "U_ParametrosCusteioUnidadesDetalhe.h"

#include <QHeaderView>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using namespace testsupport;

namespace {

//! Every grid of the window that shows on the current pages.
QList<ui::DataGrid *> visibleGrids(QWidget *window)
{
    QList<ui::DataGrid *> grids;
    for (ui::DataGrid *grid : window->findChildren<ui::DataGrid *>())
        if (grid->window() == window && grid->isVisible())
            grids << grid;
    return grids;
}

//! What is wrong with a grid's readability, one line per fault.
QStringList faults(ui::DataGrid *grid)
{
    QStringList found;
    const QString where = grid->window()->objectName() + u'.' + grid->objectName();
    QHeaderView *header = grid->view()->header();
    // Texts are laid out in fractions of a pixel: a rounded width would pass
    // a caption that is drawn cut.
    const QFontMetricsF captionFont(grid->styles().header.font.value_or(header->font()));
    QList<int> bandWidths(grid->bandCount(), 0);
    int total = 0;
    for (ui::GridColumn *column : grid->columns()) {
        if (!column->isVisible())
            continue;
        const int width = header->sectionSize(column->index());
        total += width;
        if (column->band() >= 0 && column->band() < bandWidths.size())
            bandWidths[column->band()] += width;
        // The header draws its caption 4 px in from each side (and keeps 12 px
        // for a sort arrow); a caption may wrap when the header has two lines.
        const int text = width - 8 - (column->sortOrder() != ui::GridColumn::Sort::None ? 12 : 0);
        bool whole = captionFont.horizontalAdvance(column->caption()) <= text;
        if (!whole) {
            const int lines = int((header->height() - 8) / captionFont.height());
            const QRectF wrapped = captionFont.boundingRect(QRectF(0, 0, text, 1000), Qt::TextWordWrap, column->caption());
            whole = lines >= 2 && wrapped.width() <= text && wrapped.height() <= lines * captionFont.lineSpacing() + 0.5;
        }
        if (!whole)
            found << QStringLiteral("%1: column \"%2\" is %3 px wide, too narrow for its caption")
                         .arg(where, column->caption())
                         .arg(width);

        if (column->editor() != ui::GridColumn::Editor::Button)
            continue;
        // The button takes the right of the cell; the value must fit beside it.
        const QFontMetricsF valueFont(grid->styles().content.font.value_or(grid->view()->font()));
        const QModelIndex first = grid->view()->indexAt(QPoint(1, 1));
        for (QModelIndex row = first.siblingAtColumn(column->index()); row.isValid();
             row = grid->view()->indexBelow(row).siblingAtColumn(column->index())) {
            if (grid->model()->kind(row) != ui::GridModel::RowKind::Record)
                continue;
            const QRect cell = grid->view()->visualRect(row);   // a grouped grid indents its first column
            if (cell.top() > grid->view()->viewport()->height())
                break;
            // GridDelegate writes the value from 3 px in to 2 px before the button.
            const int room = ui::GridDelegate::buttonRect(cell.adjusted(0, 0, -1, -1)).left() - 2 - cell.left() - 3 + 1;
            const QString value = row.data().toString();
            if (valueFont.horizontalAdvance(value) > room) {
                found << QStringLiteral("%1: the button of column \"%2\" covers the value \"%3\"")
                             .arg(where, column->caption(), value);
                break;
            }
        }
    }
    for (int band = 0; band < grid->bandCount(); ++band) {
        const qreal needed = captionFont.horizontalAdvance(grid->bandCaption(band)) + 4;
        if (!grid->bandCaption(band).isEmpty() && bandWidths[band] < needed)
            found << QStringLiteral("%1: band \"%2\" is %3 px wide, its caption needs %4")
                         .arg(where, grid->bandCaption(band))
                         .arg(bandWidths[band])
                         .arg(needed);
    }
    if (grid->model()->isGrouped()) {
        const QModelIndex top = grid->view()->indexAt(QPoint(1, 1));
        if (top.isValid() && grid->model()->kind(top) != ui::GridModel::RowKind::Group)
            found << QStringLiteral("%1: opens scrolled past its group headings").arg(where);
    }
    if (total > grid->view()->viewport()->width())
        found << QStringLiteral("%1: its columns take %2 px of %3: the last ones hide behind the scroll bar")
                     .arg(where)
                     .arg(total)
                     .arg(grid->view()->viewport()->width());
    return found;
}

//! The tab pages of a window, outermost first, each with the tab widget
//! that shows it.
QList<std::pair<QTabWidget *, int>> pages(QWidget *window)
{
    QList<std::pair<QTabWidget *, int>> all;
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>())
        if (tabs->window() == window)
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i))
                    all << std::pair{tabs, i};
    return all;
}

//! Brings each page to the front in turn (with the pages that hold it) and
//! collects the faults of the grids then showing; saves a picture of each.
QStringList lookAtEveryPage(QWidget *window, const QString &language)
{
    QStringList found;
    for (const auto &[tabs, index] : pages(window)) {
        for (QWidget *w = tabs; w && w != window; w = w->parentWidget())
            if (auto *outer = qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
                outer && qobject_cast<QStackedWidget *>(w->parentWidget()))
                outer->setCurrentWidget(w);
        tabs->setCurrentIndex(index);
        QTest::qWait(30);   // the layouts settle
        for (ui::DataGrid *grid : visibleGrids(window))
            for (const QString &fault : faults(grid))
                if (!found.contains(fault))
                    found << fault;
        if (const QByteArray dir = qgetenv("VELQA_SCREENSHOT_DIR"); !dir.isEmpty())
            window->grab().save(QStringLiteral("%1/%2-%3-%4.png")
                                    .arg(QString::fromLocal8Bit(dir), window->objectName(), tabs->widget(index)->objectName(),
                                         language));
    }
    return found;
}

} // namespace

class TestReadableGrids : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void costingWindowsShowWholeCaptionsAndValues_data();
    void costingWindowsShowWholeCaptionsAndValues();

private:
    QSqlDatabase m_db;
};

void TestReadableGrids::init()
{
    m_db = TestDatabase::fresh(Template::Demo);
    DataModule_Library = new TDataModule_Library;
    DataModule_Library->Database1->attach(m_db);
    ui::MessageBox::setAnswerer([](const ui::MessageBox::Request &) { return int(ui::mrOk); });
}

void TestReadableGrids::cleanup()
{
    ui::MessageBox::setAnswerer({});
    delete DataModule_Library;
    DataModule_Library = nullptr;
    m_db = QSqlDatabase(); // the connection goes with no handle left on it
    TestDatabase::dropAll();
}

void TestReadableGrids::costingWindowsShowWholeCaptionsAndValues_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("Portuguese") << 1;
    QTest::newRow("Spanish") << 2;
    QTest::newRow("English") << 3;
}

void TestReadableGrids::costingWindowsShowWholeCaptionsAndValues()
{
    QFETCH(int, language);
    ui::LanguageDispatcher &dispatcher = *DataModule_Library->siLangDispatcher_Main;
    dispatcher.setActiveLanguage(language);
    const auto backToPortuguese = qScopeGuard([&dispatcher] { dispatcher.setActiveLanguage(1); });
    DataModule_Library->SetEmpresa(2);
    TF_ParametrosCusteio window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QStringList found = lookAtEveryPage(&window, QString::fromLatin1(QTest::currentDataTag()));
    window.pgParametros->setCurrentIndex(0);
    QVERIFY(window.MainTable->locate(QStringLiteral("ID_BASE_CUSTO"), 223));

    TF_ParametrosCusteioUnidadesDetalhe *unit = F_ParametrosCusteioUnidadesDetalhe;
    bool looked = false;
    QTimer::singleShot(0, &window, [&] {
        const auto close = qScopeGuard([unit] { unit->hide(); });
        QTRY_VERIFY(unit->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(unit));
        found << lookAtEveryPage(unit, QString::fromLatin1(QTest::currentDataTag()));
        looked = true;
    });
    unit->AlteraRegistro(window.MainTable);
    QVERIFY(looked);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
}

QTEST_MAIN(TestReadableGrids)
#include "tst_readablegrids.moc"
