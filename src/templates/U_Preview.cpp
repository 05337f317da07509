/*
 * Displays a rendered report one page at a time and lets the user page, zoom, print and save it as
 * PDF. TF_Preview::Execute stores the report and opens the window; the first focus on the page
 * number box renders it and hands the document to PageViewer. Buttons, menu items and keys then
 * call the viewer, which holds the page, zoom and status. Its pageChanged and statusChanged
 * signals bring changes back to the number box and the status line. Pages count from 1 in the
 * viewer, and 0 means there is nothing to show.
 */
#include "U_Preview.h"

#include "C_Form5.h"
#include "Guard.h"
#include "NumEdit.h"
#include "Report.h"
#include "TemplateParts.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <QtMath>

#include <algorithm>
#include <stdexcept>

namespace {

// Holds the replacement for the print dialog, shared by all viewers and created on first use.
// While it is empty, print() falls back to qtPrintDialog.
PageViewer::PrintDialog &printDialog()
{
    static PageViewer::PrintDialog dialog;
    return dialog;
}

// The same arrangement for the PDF file name: empty means qtPdfFileDialog.
PageViewer::PdfFileDialog &pdfFileDialog()
{
    static PageViewer::PdfFileDialog dialog;
    return dialog;
}

// The user's choices end up in the printer passed in; false means cancelled. The range that can be
// entered is limited to the pages of the document.
bool qtPrintDialog(QPrinter &printer, int pageCount, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, pageCount);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    return dialog.exec() == QDialog::Accepted;
}

// Gives an empty string when the user cancels, which saveAsPdf takes as "do nothing".
QString qtPdfFileDialog(const QString &suggestedName, QWidget *parent)
{
    return QFileDialog::getSaveFileName(parent, PageViewer::tr("Salvar como PDF"), suggestedName,
                                        PageViewer::tr("Arquivos PDF (*.pdf)"));
}

// Paging arrows: one triangle, with a bar where the way ends at the first or last page.
QIcon arrowIcon(bool forward, bool toEnd)
{
    // Draws the forward arrow and mirrors it for the backward one, so both share one set of
    // coordinates.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 128));
    QPolygonF triangle{{4, 3}, {12, 8}, {4, 13}};
    if (toEnd) {
        // Moves the tip from x 12 to 11, which leaves a gap of one pixel before the bar at 12.
        triangle.translate(-1, 0);
        p.drawRect(QRectF(12, 3, 2, 10));
    }
    p.drawPolygon(triangle);
    // The painter has to let go of the pixmap before it is copied into an icon or mirrored.
    p.end();
    return forward ? QIcon(pixmap) : QIcon(pixmap.transformed(QTransform().scale(-1, 1)));
}

} // namespace

// ---------------------------------------------------------------- PageViewer

PageViewer::PageViewer(QWidget *parent) : QAbstractScrollArea(parent)
{
    // Keeps the keyboard focus in the preview's number box, whose key handler does the scrolling
    // and paging.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    verticalScrollBar()->setSingleStep(16);
    horizontalScrollBar()->setSingleStep(16);
}

void PageViewer::setDocument(report::Document document)
{
    m_document = std::move(document);
    // Set before updateScrollBars, which reads m_page to decide whether there is paper to scroll.
    m_page = pageCount() > 0 ? 1 : 0;
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    // Sent even if the page number is the same as before, because the document behind it is new.
    Q_EMIT pageChanged();
    setStatus(m_page ? tr("Página %1 de %2").arg(m_page).arg(pageCount()) : QString());
}

void PageViewer::setCurrentPage(int page)
{
    // The lower bound drops to 0 for an empty document, so clamp's bounds stay in order. With 5
    // pages, 9 becomes 5 and -2 becomes 1; with none, any number becomes 0.
    page = std::clamp(page, std::min(1, pageCount()), pageCount());
    if (page == m_page)
        return;
    m_page = page;
    // A new page starts at its top, while the horizontal position is kept. A caller that wants
    // another position must set it after this call.
    verticalScrollBar()->setValue(0);
    viewport()->update();
    Q_EMIT pageChanged();
    setStatus(tr("Página %1 de %2").arg(m_page).arg(pageCount()));
}

void PageViewer::setZoom(Zoom zoom)
{
    m_zoom = zoom;
    updateScrollBars();
    viewport()->update();
}

// The percentage is stored first, because setZoom recomputes the scroll ranges from it.
void PageViewer::setZoomPercentage(int percentage)
{
    m_percentage = percentage;
    setZoom(Zoom::Percentage);
}

// Gives viewport pixels per millimetre of paper, the unit in which painting and scroll ranges are
// worked out.
qreal PageViewer::scale() const
{
    // Without a document, A4 in millimetres stands in, so there is a size to divide by.
    const QSizeF paper = m_document.pageCount() ? m_document.pageSize() : QSizeF(210, 297);
    const qreal width = viewport()->width() - 2 * Gap;
    const qreal height = viewport()->height() - 2 * Gap;
    switch (m_zoom) {
    case Zoom::PageWidth:
        // The lower limit here, and the 0.01 for the whole page, keep the scale above zero when
        // the viewport is smaller than its two gaps.
        return std::max(width, 1.0) / paper.width();
    case Zoom::WholePage:
        // The smaller ratio wins, so that both width and height fit.
        return std::max(std::min(width / paper.width(), height / paper.height()), 0.01);
    case Zoom::Percentage:
        break;
    }
    // At 96 dpi, 100% gives 96 / 25.4, about 3.78 pixels per millimetre, so an A4 page is about
    // 794 pixels wide; 50% halves that.
    return m_percentage / 100.0 * logicalDpiX() / 25.4;
}

void PageViewer::print()
{
    print(m_document, this);
}

// Uses nothing from the viewer, just the document and the parent for the dialog. An empty document
// returns quietly, as does a cancelled dialog; a failed print throws.
void PageViewer::print(const report::Document &document, QWidget *parent)
{
    if (!document.pageCount())
        return;
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog opens, so the dialog starts from the report's own paper and
    // orientation.
    printer.setPageLayout(document.pageLayout());
    printer.setDocName(document.title());
    // The conditional makes a temporary PrintDialog that the reference keeps alive to the end of
    // the method. Replacing the shared dialog while this one is open does not disturb the call.
    const PrintDialog &dialog = printDialog() ? printDialog() : qtPrintDialog;
    if (!dialog(printer, document.pageCount(), parent))
        return;
    if (!document.print(printer))
        throw std::runtime_error("Não foi possível imprimir o relatório.");
}

void PageViewer::saveAsPdf()
{
    if (!pageCount())
        return;
    // An untitled report is offered as "relatorio.pdf".
    const QString title = m_document.title().isEmpty() ? QStringLiteral("relatorio") : m_document.title();
    const PdfFileDialog &dialog = pdfFileDialog() ? pdfFileDialog() : qtPdfFileDialog;
    QString fileName = dialog(title + QStringLiteral(".pdf"), this);
    if (fileName.isEmpty())
        return;
    // Completes a name without an extension; another extension, as in "copia.txt", is kept
    // although the content is PDF.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".pdf");
    if (!m_document.writePdf(fileName))
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(fileName).toStdString());
    // Stays in the status line until the next status, such as a page change, replaces it.
    setStatus(tr("Gravado em %1").arg(fileName));
}

// Returns the former dialog so that the caller can put it back. Passing an empty one brings Qt's
// dialog back.
PageViewer::PrintDialog PageViewer::setPrintDialog(PrintDialog dialog)
{
    return std::exchange(printDialog(), std::move(dialog));
}

PageViewer::PdfFileDialog PageViewer::setPdfFileDialog(PdfFileDialog dialog)
{
    return std::exchange(pdfFileDialog(), std::move(dialog));
}

void PageViewer::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::darkGray);
    if (!m_page)
        return;
    const qreal s = scale();
    const QSizeF paper = m_document.pageSize() * s;
    // Centres a page that fits with its two gaps, otherwise starts one gap in, less the scrolled
    // distance. A 600 pixel page in a 1000 pixel area starts at 200, provided the gaps fit into
    // the other 400. At the end of the scroll range one gap is left after the page.
    const auto origin = [](qreal area, qreal page, int scrolled) {
        return page + 2 * Gap <= area ? (area - page) / 2 : Gap - scrolled;
    };
    const QRectF page(origin(viewport()->width(), paper.width(), horizontalScrollBar()->value()),
                      origin(viewport()->height(), paper.height(), verticalScrollBar()->value()),
                      paper.width(), paper.height());

    // The shadow goes first, 4 pixels down and right, so that the white sheet covers all but its
    // edge.
    painter.fillRect(page.translated(4, 4), QColor(60, 60, 60));
    painter.fillRect(page, Qt::white);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Set while the painter still works in viewport coordinates, the ones page is given in; it
    // keeps the report's drawing off the grey surround.
    painter.setClipRect(page);
    // Must come before the scaling, or the page's offset would be scaled too.
    painter.translate(page.topLeft());
    // paintPage draws at the device's resolution: scale that to the zoom.
    const qreal zoom = s / (viewport()->logicalDpiX() / 25.4);
    // At 100% the factor is 1 and at 50% it is 0.5, whatever the screen's resolution.
    painter.scale(zoom, zoom);
    // paintPage counts from 0, m_page from 1.
    m_document.paintPage(painter, m_page - 1);
}

void PageViewer::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // In the page width and whole page modes the scale depends on the viewport, so a resize
    // changes the paper size as well as the visible area.
    updateScrollBars();
}

// The page is placed from the scroll bar values at each paint, so a scroll needs a full repaint
// and not a shift of old pixels.
void PageViewer::scrollContentsBy(int, int)
{
    viewport()->update();
}

void PageViewer::updateScrollBars()
{
    const QSizeF paper = (m_page ? m_document.pageSize() : QSizeF()) * scale();
    const QSize area = viewport()->size();
    // The range is the paper and its two gaps less what is visible, not below 0. Rounding up keeps
    // the last partial pixel within reach.
    horizontalScrollBar()->setRange(0, std::max(0, qCeil(paper.width()) + 2 * Gap - area.width()));
    horizontalScrollBar()->setPageStep(area.width());
    verticalScrollBar()->setRange(0, std::max(0, qCeil(paper.height()) + 2 * Gap - area.height()));
    verticalScrollBar()->setPageStep(area.height());
}

void PageViewer::setStatus(const QString &status)
{
    // An unchanged text sends no signal.
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

// ---------------------------------------------------------------- TF_Preview

TF_Preview::TF_Preview(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(979, 692);
    // Comes after resize, since rect() supplies the size to centre. This is the place the window
    // has when it is not maximized.
    move(screen()->availableGeometry().center() - rect().center());

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFixedHeight(55);

    // Captions and hints may be empty here, because retranslate() fills them in at the end of the
    // constructor.
    const auto toolButton = [this](const QString &name, const QString &caption, const QIcon &icon,
                                   const QString &hint) {
        QToolButton *button = TF_Global_Form5::makeToolButton(name, caption, icon, hint, ToolBar1);
        button->setIconSize(QSize(24, 24));
        button->setFixedSize(65, 50);
        ToolBar1->addWidget(button);
        return button;
    };
    // The order of these additions matters beyond looks: TF_Listagem5::PreviewCreated inserts its
    // button before the third toolbar item, Panel2.
    B_Sair = toolButton(QStringLiteral("B_Sair"), {}, style()->standardIcon(QStyle::SP_DialogCloseButton), {});
    B_Imprime = toolButton(QStringLiteral("B_Imprime"), {}, templateparts::printerIcon(), {});

    // Also creates the title and stores it in Label2, through the reference parameter.
    Panel2 = makeGroup(QStringLiteral("Panel2"), Label2);
    auto *paging = new QHBoxLayout;
    paging->setSpacing(1);
    const auto pagingButton = [&](const QString &name, bool forward, bool toEnd) {
        auto *button = new QToolButton(Panel2);
        button->setObjectName(name);
        button->setAutoRaise(true);
        // A click on an arrow leaves the focus in the number box, so its scrolling keys go on
        // working.
        button->setFocusPolicy(Qt::NoFocus);
        button->setIcon(arrowIcon(forward, toEnd));
        button->setFixedSize(24, 22);
        paging->addWidget(button);
        return button;
    };
    SpeedButton3 = pagingButton(QStringLiteral("SpeedButton3"), false, true);
    SpeedButton4 = pagingButton(QStringLiteral("SpeedButton4"), false, false);
    // Created between the two pairs of arrows because pagingButton adds to the layout as it goes:
    // the order of creation is the order on screen.
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setFixedWidth(34);
    NumEdit1->setAlignment(Qt::AlignCenter);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setValue(1);
    paging->addWidget(NumEdit1);
    SpeedButton5 = pagingButton(QStringLiteral("SpeedButton5"), true, false);
    SpeedButton6 = pagingButton(QStringLiteral("SpeedButton6"), true, true);
    // The cast relies on makeGroup, which gives the group a QVBoxLayout.
    static_cast<QVBoxLayout *>(Panel2->layout())->addLayout(paging);
    ToolBar1->addWidget(Panel2);

    Panel3 = makeGroup(QStringLiteral("Panel3"), Label3);
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    // 124 px at least, wider when a named choice needs it ("Largura da Página"
    // and its translations are shown whole).
    AdrockComboBox1->setMinimumWidth(124);
    AdrockComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The first three items are named in the language; the percentages follow them.
    AdrockComboBox1->addItems({QString(), QString(), QString(), QStringLiteral("10%"), QStringLiteral("25%"),
                               QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                               QStringLiteral("150%")});
    Panel3->layout()->addWidget(AdrockComboBox1);
    ToolBar1->addWidget(Panel3);

    auto *edge = new QFrame(this);
    edge->setFrameShape(QFrame::HLine);
    edge->setFrameShadow(QFrame::Sunken);

    ppViewer1 = new PageViewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    auto *statusLayout = new QHBoxLayout(Panel1);
    statusLayout->setContentsMargins(4, 0, 4, 0);
    statusLayout->addWidget(L_Status);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(edge);
    layout->addWidget(ppViewer1, 1);
    layout->addWidget(Panel1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Creates the menu entry without text, which retranslate() supplies, and ties the handler to
    // the action, so that menu and shortcut take the same path.
    const auto item = [this](const QString &name, const QKeySequence &shortcut, void (TF_Preview::*handler)()) {
        QAction *action = PopupMenu1->addAction(QString());
        action->setObjectName(name);
        action->setShortcut(shortcut);
        addAction(action);  // the shortcut acts anywhere in the window
        ui::connectGuarded(action, &QAction::triggered, this, handler);
        return action;
    };
    const auto separator = [this](const QString &name) {
        QAction *action = PopupMenu1->addSeparator();
        action->setObjectName(name);
        return action;
    };
    Imprime1 = item(QStringLiteral("Imprime1"), Qt::CTRL | Qt::Key_P, &TF_Preview::Imprime1Click);
    SalvaPDF1 = item(QStringLiteral("SalvaPDF1"), Qt::CTRL | Qt::Key_S, &TF_Preview::SalvaPDF1Click);
    N1 = separator(QStringLiteral("N1"));
    Irparapgina1 = item(QStringLiteral("Irparapgina1"), Qt::CTRL | Qt::Key_G, &TF_Preview::Irparapgina1Click);
    Zoom1 = item(QStringLiteral("Zoom1"), Qt::CTRL | Qt::Key_Z, &TF_Preview::Zoom1Click);
    N3 = separator(QStringLiteral("N3"));
    Sair1 = item(QStringLiteral("Sair1"), Qt::Key_Escape, &TF_Preview::Sair1Click);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(mapToGlobal(at)); });

    const auto click = [this](QToolButton *button, void (TF_Preview::*handler)()) {
        ui::connectGuarded(button, &QToolButton::clicked, this, handler);
    };
    click(B_Sair, &TF_Preview::B_SairClick);
    click(B_Imprime, &TF_Preview::B_ImprimeClick);
    click(SpeedButton3, &TF_Preview::SpeedButton3Click);
    click(SpeedButton4, &TF_Preview::SpeedButton4Click);
    click(SpeedButton5, &TF_Preview::SpeedButton5Click);
    click(SpeedButton6, &TF_Preview::SpeedButton6Click);
    // activated reports a choice by the user, not a change by code, so FormShow can set the index
    // without altering the zoom.
    ui::connectGuarded(AdrockComboBox1, &QComboBox::activated, this, &TF_Preview::AdrockComboBox1Change);
    ui::connectGuarded(NumEdit1, &TNumEdit::exited, this, &TF_Preview::NumEdit1Exit);
    ui::connectGuarded(ppViewer1, &PageViewer::pageChanged, this, &TF_Preview::ppViewer1PageChange);
    ui::connectGuarded(ppViewer1, &PageViewer::statusChanged, this, &TF_Preview::ppViewer1StatusChange);
    // The filter sees the box's events before the box does. It reads PopupMenu1, which therefore
    // has to exist by now.
    NumEdit1->installEventFilter(this);

    // The page number box comes first, so it holds the focus when the window opens.
    setTabOrder(NumEdit1, AdrockComboBox1);
    // This focus also starts the rendering: when the window opens, the box's FocusIn reaches
    // NumEdit1Enter through eventFilter.
    NumEdit1->setFocus();
    // Comes last because it writes to the widgets and actions created above.
    retranslate();
}

TF_Preview::~TF_Preview()
{
    // Runs while the members and the child widgets still exist; Qt deletes the children later, in
    // the base class destructor.
    ui::endHandlers(this);
}

void TF_Preview::retranslate()
{
    setWindowTitle(tr("Visualização"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a janela"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
    Label2->setText(tr("Paginação"));
    SpeedButton3->setToolTip(tr("Primeira página"));
    SpeedButton4->setToolTip(tr("Página anterior"));
    NumEdit1->setToolTip(tr("Ir para a página ..."));
    SpeedButton5->setToolTip(tr("Próxima página"));
    SpeedButton6->setToolTip(tr("Última página"));
    Label3->setText(tr("Zoom"));
    AdrockComboBox1->setToolTip(tr("Zoom"));
    // Replacing the text in place keeps the list's order and the current choice through a change
    // of language.
    AdrockComboBox1->setItemText(0, tr("Largura da Página"));
    AdrockComboBox1->setItemText(1, tr("Página Inteira"));
    AdrockComboBox1->setItemText(2, tr("Tamanho Normal"));
    Imprime1->setText(tr("Imprime"));
    SalvaPDF1->setText(tr("Salva PDF ..."));
    Irparapgina1->setText(tr("Ir para página ..."));
    Zoom1->setText(tr("Zoom"));
    Sair1->setText(tr("Sair"));
}

void TF_Preview::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

// Returns a sunken frame holding just its title; the caller adds the controls to its layout. The
// title is handed back through the second parameter.
QFrame *TF_Preview::makeGroup(const QString &name, QLabel *&title)
{
    auto *group = new QFrame(ToolBar1);
    group->setObjectName(name);
    group->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    group->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Set on the group so that the title and the controls added later inherit the 8 point size.
    QFont font = group->font();
    font.setPointSize(8);
    group->setFont(font);
    title = new QLabel(group);
    title->setObjectName(name == QLatin1String("Panel2") ? QStringLiteral("Label2") : QStringLiteral("Label3"));
    title->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(group);
    layout->setContentsMargins(6, 2, 6, 4);
    layout->setSpacing(2);
    layout->addWidget(title);
    return group;
}

void TF_Preview::Execute(report::Report &Report)
{
    // Stored before exec(), as the first focus inside it already needs the report. Only the
    // address is kept, so the report must live until the window closes.
    m_report = &Report;
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void TF_Preview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimized window is
    // restored. They must not reset Executed, or the report would be rendered again.
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

bool TF_Preview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != NumEdit1)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        ui::guarded([this] { NumEdit1Enter(); });
        break;
    case QEvent::ShortcutOverride: {
        // The window's shortcuts win over the box's own (Ctrl+Z is undo there).
        const auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(key->keyCombination());
        for (const QAction *action : PopupMenu1->actions()) {
            // Returning true withholds the event from the box, which so cannot claim the key, and
            // Qt goes on to the shortcut: Ctrl+S saves the PDF even while the box has the focus.
            if (!action->isSeparator() && action->shortcut() == pressed)
                return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        // Keys that NumEdit1KeyDown does not take, such as digits, return false and go on to the
        // box.
        bool handled = false;
        ui::guarded([&] { handled = NumEdit1KeyDown(static_cast<QKeyEvent *>(event)); });
        return handled;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Preview::FormShow()
{
    // Lets the next focus on the number box render the report afresh for this opening.
    Executed = false;
    // The viewer starts at page width already: show the choice, apply nothing.
    AdrockComboBox1->setCurrentIndex(0);
}

// Renders once per opening; returning to the box later finds Executed set and does nothing.
void TF_Preview::NumEdit1Enter()
{
    if (Executed || !m_report)
        return;
    ppViewer1->setDocument(m_report->render());
    // Set after rendering, so if render() throws, the next focus tries again.
    Executed = true;
}

// Turns the entry into a whole number by way of text, with the same locale writing and reading it.
// 3000000000 does not fit an int and raises the error with that text. A page beyond the end is no
// error: in a report of 5 pages, 99 is clamped to 5 by setCurrentPage.
void TF_Preview::NumEdit1Exit()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString text = locale.toString(double(NumEdit1->value()), 'g', 15);
    bool ok = false;
    const int page = locale.toInt(text, &ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' não é um valor inteiro válido").arg(text).toStdString());
    ppViewer1->setCurrentPage(page);
}

// Handles scrolling and paging keys for the viewer, which takes no focus itself. True means the
// key is used up and does not reach the box.
bool TF_Preview::NumEdit1KeyDown(QKeyEvent *event)
{
    QScrollBar *vertical = ppViewer1->verticalScrollBar();
    QScrollBar *horizontal = ppViewer1->horizontalScrollBar();
    // A step is the 16 pixels set in PageViewer, so 10 steps move 160. setValue holds the result
    // within the range, so the ends need no test here.
    const auto scroll = [](QScrollBar *bar, int steps) { bar->setValue(bar->value() + steps * bar->singleStep()); };
    // Ignoring the keypad flag lets Ctrl+Home on the numeric keypad count too; Ctrl+Shift+Home
    // does not.
    const bool ctrlAlone = (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter goes to the page without leaving the box.
        NumEdit1Exit();
        return true;
    case Qt::Key_PageUp:
        if (vertical->value() != 0) {
            scroll(vertical, -10);
        } else {
            ppViewer1->priorPage();
            // Follows the page change because setCurrentPage puts the bar at 0; going back thus
            // lands at the foot of the earlier page.
            vertical->setValue(vertical->maximum());
        }
        return true;
    case Qt::Key_PageDown:
        // If the whole page is visible, the maximum is 0 and equals the value, so each press moves
        // on a page instead of scrolling.
        if (vertical->value() != vertical->maximum()) {
            scroll(vertical, 10);
        } else {
            ppViewer1->nextPage();
            vertical->setValue(0);
        }
        return true;
    case Qt::Key_Home:
        if (ctrlAlone)
            ppViewer1->firstPage();
        else
            vertical->setValue(0);
        return true;
    case Qt::Key_End:
        if (ctrlAlone)
            ppViewer1->lastPage();
        else
            vertical->setValue(vertical->maximum());
        return true;
    case Qt::Key_Up:
        scroll(vertical, -1);
        return true;
    case Qt::Key_Down:
        scroll(vertical, 1);
        return true;
    case Qt::Key_Left:
        scroll(horizontal, -1);
        return true;
    case Qt::Key_Right:
        scroll(horizontal, 1);
        return true;
    default:
        return false;
    }
}

void TF_Preview::AdrockComboBox1Change()
{
    // The named items come first, in every language; the others are percentages.
    switch (AdrockComboBox1->currentIndex()) {
    case 0:
        ppViewer1->setZoom(PageViewer::Zoom::PageWidth);
        break;
    case 1:
        ppViewer1->setZoom(PageViewer::Zoom::WholePage);
        break;
    case 2:
        // Normal size is the same zoom as the "100%" entry.
        ppViewer1->setZoomPercentage(100);
        break;
    default:
        // "75%" loses its sign and becomes 75. These entries are not translated, so this works in
        // any language.
        ppViewer1->setZoomPercentage(AdrockComboBox1->currentText().remove(QLatin1Char('%')).toInt());
    }
    // Returns the focus to the box, where the paging and scrolling keys are handled.
    NumEdit1->setFocus();
}

void TF_Preview::ppViewer1PageChange()
{
    // Covers changes that did not start in the box, and corrected entries: 99 typed on page 2 of 5
    // ends up as 5.
    NumEdit1->setValue(ppViewer1->currentPage());
}

void TF_Preview::ppViewer1StatusChange()
{
    // The label keeps its initial "..." until the viewer reports its first change of status.
    L_Status->setText(ppViewer1->status());
}

void TF_Preview::B_SairClick()
{
    // Closing the window ends exec(), and with it Execute().
    close();
}

void TF_Preview::B_ImprimeClick()
{
    ppViewer1->print();
}

void TF_Preview::SpeedButton3Click()
{
    ppViewer1->firstPage();
}

void TF_Preview::SpeedButton4Click()
{
    ppViewer1->priorPage();
}

void TF_Preview::SpeedButton5Click()
{
    ppViewer1->nextPage();
}

void TF_Preview::SpeedButton6Click()
{
    ppViewer1->lastPage();
}

void TF_Preview::Imprime1Click()
{
    ppViewer1->print();
}

void TF_Preview::SalvaPDF1Click()
{
    ppViewer1->saveAsPdf();
}

void TF_Preview::Irparapgina1Click()
{
    // Goes nowhere by itself: the user types the number and Enter applies it.
    NumEdit1->setFocus();
}

void TF_Preview::Zoom1Click()
{
    // Choosing an entry then applies the zoom and sends the focus back to the number box.
    AdrockComboBox1->setFocus();
}

void TF_Preview::Sair1Click()
{
    // Reached from the menu and through Escape, the shortcut given to Sair1.
    close();
}
