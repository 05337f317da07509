/*
 * Shows the user an error as a readable message in a frameless modal dialog. TranslateError passes
 * the exception to F_Erro, whose Translate keeps the raw text for the copy action, asks the
 * database for a friendlier wording and shows the result until the user closes it. Errors whose
 * text contains CTB_ONLINE skip that dialog and open a separate window between two database
 * blocks, one run before it and one after. The child widgets are built once, on first need, so
 * code that touches them must run after ensureBuilt.
 */
#include "U_Erro.h"

#include "Database.h"
#include "DatabaseError.h"
#include "Field.h"
#include "Fonts.h"
#include "Guard.h"
#include "MessageBox.h"
#include "Query.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolButton>

// May be null; TranslateError tests it before use and falls back to a plain message box.
TF_Erro *F_Erro = nullptr;

const QString TF_Erro::ConexaoPerdida = QStringLiteral(
    "A conexão com o banco de dados foi perdida. Feche o sistema e entre novamente; "
    "as alterações que não foram gravadas precisam ser refeitas.");

namespace {

// Names the connection for the queries and also for the Database::byName lookup in Translate, so
// the lost-connection test looks at the connection the query used.
const QString kDataBase = QStringLiteral("Data_Base");
const QColor kNavy(0, 0, 128);
const QColor kDeepBlue(22, 50, 104);
const QColor kBlue(56, 106, 170);
const QColor kAmber(236, 146, 28);

// A DatabaseError supplies its own message(); for other exceptions the bytes of what() are read as
// UTF-8.
QString messageOf(const std::exception &error)
{
    if (const auto *database = dynamic_cast<const data::DatabaseError *>(&error))
        return database->message();
    return QString::fromUtf8(error.what());
}

//! Runs an anonymous block on a query of its own.
void runBlock(const QStringList &parts)
{
    data::Query query;
    query.setDatabaseName(kDataBase);
    // The parts are joined with nothing between them, so each must bring its own spacing: "BEGIN"
    // followed by "  VELQA_FIS..." works only because of the leading blanks.
    query.setSql({parts.join(QString())});
    query.execSql();
}

QPixmap canvas(QSize size, qreal ratio)
{
    // The size is in logical units and the pixmap in device pixels: 479x208 at ratio 2 allocates
    // 958x416, while painters still draw in 479x208 coordinates.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap has undefined content, so it must be filled before anything is painted over it.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

//! The window's background: a blue band with the product's mark on the left,
//! a thin frame around the borderless window and a rule under the heading.
QPixmap backgroundArtwork(QSize size, qreal ratio)
{
    QPixmap pixmap = canvas(size, ratio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(QPoint(), size), Qt::white);

    const QRectF band(0, 0, 146, size.height());
    QLinearGradient shade(band.topLeft(), band.bottomRight());
    shade.setColorAt(0, kDeepBlue);
    shade.setColorAt(1, kBlue);
    p.fillRect(band, shade);

    p.save();
    // The upper circle reaches x = 136 + 62 = 198, beyond the band's edge at 146, so the clip cuts
    // it there. The matching restore() matters too: with the clip still active, the amber stripe
    // and the frame drawn later would be lost outside the band.
    p.setClipRect(band);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 20));
    p.drawEllipse(QPointF(12, size.height() - 8), 118, 118);
    p.setBrush(QColor(255, 255, 255, 14));
    p.drawEllipse(QPointF(136, 18), 62, 62);
    p.restore();

    // The mark: a stylised "V" over two bars.
    QPainterPath mark;
    mark.moveTo(44, 46);
    mark.lineTo(58, 46);
    mark.lineTo(73, 86);
    mark.lineTo(88, 46);
    mark.lineTo(102, 46);
    mark.lineTo(80, 104);
    mark.lineTo(66, 104);
    mark.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(mark);
    p.setBrush(kAmber);
    p.drawRect(QRectF(44, 112, 58, 4));

    QFont brand = ui::makeFont({"Arial", "Liberation Sans", "DejaVu Sans"});
    brand.setPixelSize(17);
    brand.setBold(true);
    brand.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(brand);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 124, band.width(), 24), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("VELQA"));
    brand.setPixelSize(9);
    brand.setBold(false);
    brand.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    p.setFont(brand);
    p.setPen(QColor(255, 255, 255, 200));
    p.drawText(QRectF(0, 148, band.width(), 14), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("Sistemas Corporativos"));

    // QRectF::right() is x plus width, here 146, so the stripe covers 146 to 149 and starts
    // exactly where the band ends.
    p.fillRect(QRectF(band.right(), 0, 3, size.height()), kAmber);
    p.setPen(QPen(QColor(214, 220, 232), 1));
    p.drawLine(QPointF(159, 65.5), QPointF(size.width() - 15, 65.5));
    p.setPen(QPen(kDeepBlue, 1));
    // The brush is still amber from the bar under the mark; without this reset drawRect would fill
    // the whole picture.
    p.setBrush(Qt::NoBrush);
    // The half-unit inset puts the one-unit pen on the outermost pixels: for a width of 479 the
    // line runs from 0.5 to 478.5.
    p.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
    return pixmap;
}

//! The message icon: an amber warning triangle with an exclamation mark.
QPixmap messageIcon(QSize size, qreal ratio)
{
    QPixmap pixmap = canvas(size, ratio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();

    QPainterPath triangle;
    // For the 53x57 icon the tip is at (26.5, 4) and the base runs from x = 3 to 50 at y = 48,
    // leaving room below for the shadow.
    triangle.moveTo(w / 2, 4);
    triangle.lineTo(w - 3, h - 9);
    triangle.lineTo(3, h - 9);
    triangle.closeSubpath();
    QLinearGradient fill(0, 4, 0, h - 9);
    fill.setColorAt(0, QColor(255, 214, 92));
    fill.setColorAt(1, kAmber);
    p.setPen(QPen(QColor(150, 84, 8), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(triangle);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 36, 6));
    QPainterPath stroke;
    // The bar tapers from 7 wide at the top to 4 at the bottom; at height 57 it spans y = 19 to
    // 33, with the dot centred at 40.
    stroke.moveTo(w / 2 - 3.5, 19);
    stroke.lineTo(w / 2 + 3.5, 19);
    stroke.lineTo(w / 2 + 2, h - 24);
    stroke.lineTo(w / 2 - 2, h - 24);
    stroke.closeSubpath();
    p.drawPath(stroke);
    p.drawEllipse(QPointF(w / 2, h - 17), 3.2, 3.2);

    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(QRectF(8, h - 6, w - 16, 4));
    return pixmap;
}

} // namespace

TF_Erro::TF_Erro(QWidget *parent, ui::Build build) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(479, 208);
    // With any other build value the widgets wait until the first show or the first Translate.
    if (build == ui::Build::Now)
        ensureBuilt();
}

void TF_Erro::ensureBuilt()
{
    if (m_built)
        return;
    // Set before the work starts, so a nested call returns at once instead of building a second
    // set of widgets.
    m_built = true;
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    const qreal ratio = devicePixelRatioF();

    // Created first so that it lies lowest in the stacking order; the siblings made after it
    // appear on top of the artwork.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(rect());
    Image1->setPixmap(backgroundArtwork(size(), ratio));

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(164, 14, 53, 57);
    Image2->setPixmap(messageIcon(Image2->size(), ratio));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    QPalette memoPalette = Memo1->palette();
    memoPalette.setColor(QPalette::Text, kNavy);
    memoPalette.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(memoPalette);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setAutoRaise(true);
    // Keeps the keyboard focus in the memo, which the Enter shortcut below depends on.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    QFont bold = SpeedButton1->font();
    bold.setBold(true);
    SpeedButton1->setFont(bold);
    QPalette buttonPalette = SpeedButton1->palette();
    buttonPalette.setColor(QPalette::ButtonText, kNavy);
    SpeedButton1->setPalette(buttonPalette);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { ui::guarded([this] { SpeedButton1Click(); }); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QString());
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    connect(Copiarinformaestcnicas1, &QAction::triggered, this,
            [this] { ui::guarded([this] { Copiarinformaestcnicas1Click(); }); });
    Fechar1 = PopupMenu1->addAction(QString());
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // Limits the keys to the widget holding the action, so they work while Memo1 has the focus;
    // showTranslated sets that focus before each exec().
    Fechar1->setShortcutContext(Qt::WidgetShortcut);
    Memo1->addAction(Fechar1); // Enter in the memo closes the window
    connect(Fechar1, &QAction::triggered, this, [this] { ui::guarded([this] { SpeedButton1Click(); }); });
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });

    // Must come last, since it writes to the button and to both menu actions, which were created
    // without text.
    retranslateUi();
}

TF_Erro::~TF_Erro()
{
    ui::endHandlers(this);
}

void TF_Erro::retranslateUi()
{
    setWindowTitle(tr("Mensagem"));
    SpeedButton1->setText(tr("&OK"));
    Copiarinformaestcnicas1->setText(tr("Copiar informações técnicas"));
    Fechar1->setText(tr("Fechar"));
}

void TF_Erro::setVisible(bool visible)
{
    // QDialog's show() and exec() both pass through here, so a dialog with delayed building has
    // its widgets before it appears.
    if (visible)
        ensureBuilt();
    QDialog::setVisible(visible);
}

void TF_Erro::changeEvent(QEvent *event)
{
    // A language change can arrive before the widgets exist. Skipping it then loses nothing,
    // because ensureBuilt ends by setting the texts in the current language.
    if (event->type() == QEvent::LanguageChange && m_built)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TF_Erro::Translate(QObject *Sender, const std::exception &E)
{
    Q_UNUSED(Sender);
    // Needed before exec() because showTranslated fills Memo1 while the dialog is still hidden.
    ensureBuilt();
    const QString message = messageOf(E);
    // This branch returns before sMensagemTecnica is assigned, so the technical text of the
    // previous message stays as it was.
    if (message.contains(QLatin1String("CTB_ONLINE"))) {
        processAccountingInconsistencies();
        return;
    }
    sMensagemTecnica = message;
    QString translated;
    try {
        data::Query query;
        query.setDatabaseName(kDataBase);
        query.setSql({QStringLiteral("select velqa.pkg_erro.mensagem_erro(:1) mensagem from dual")});
        // The error text travels as a bound value, so quotes inside it cannot break the statement.
        query.paramByName(QStringLiteral("1")).setAsString(message);
        query.open();
        translated = query.fieldByName(QStringLiteral("mensagem")).asString();
    } catch (const std::exception &) {
        // Without the server the module says itself what it can: a lost
        // connection in its own words (the server's text stays in the
        // technical part); otherwise (an aborted transaction) the raw text
        // still tells the user more than an empty window.
        const data::Database *database = data::Database::byName(kDataBase);
        // Examines the original error E, not the one just caught from the lookup. Either the
        // connection's state or E itself is enough to choose the connection text, and a null
        // database leaves the decision to E.
        const auto *error = dynamic_cast<const data::DatabaseError *>(&E);
        const bool lost = (database && database->isConnectionLost()) || (error && error->isConnectionLoss());
        translated = lost ? ConexaoPerdida : message;
    }
    showTranslated(translated);
}

void TF_Erro::showTranslated(const QString &message)
{
    QString text = message;
    // The pair must be replaced first: "a\r\nb" becomes "a\nb", whereas converting the lone '\r'
    // first would give "a\n\nb" and an extra empty line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1); // a closing line break ends the last line, it starts no new one
    Memo1->setPlainText(text);
    Memo1->moveCursor(QTextCursor::Start);
    Memo1->setFocus();
    // Centres on the dialog's screen, or the primary one, within the area left free by task bars.
    // An area of 1920x1040 at the origin has its centre at (959, 519), and subtracting the
    // dialog's (239, 103) gives (720, 416). With no screen the position is left alone.
    if (QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    exec();
}

void TF_Erro::processAccountingInconsistencies()
{
    runBlock({QStringLiteral("BEGIN"), QStringLiteral("  VELQA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;"),
              QStringLiteral("END;")});
    // Holds any exception from the window so that the clearing block below still runs. If the
    // first block throws, neither the window nor the clearing is reached.
    std::exception_ptr failure;
    try {
        // Lives only inside the try, so it is destroyed before the clearing block deletes the
        // rows.
        TF_ProcessarContabilizacaoInconsistencia window;
        window.Q_Inconsistencia->close();
        window.Q_Inconsistencia->open();
        // With no rows there is nothing to show, and control goes straight on to the clearing.
        if (!window.Q_Inconsistencia->isEmpty())
            window.exec();
    } catch (...) {
        failure = std::current_exception();
    }
    runBlock({QStringLiteral("BEGIN"), QStringLiteral("  VELQA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"),
              QStringLiteral("  DELETE VELQA_FIS.INCONSISTENCIA_CONTABILIZACAO;"), QStringLiteral("END;")});
    // Only now does the saved exception go on to the caller, after the clearing has finished.
    if (failure)
        std::rethrow_exception(failure);
}

void TF_Erro::SpeedButton1Click()
{
    // Ends the exec() loop in showTranslated; the button and the Fechar1 action both arrive here.
    done(QDialog::Accepted);
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    const QString lineBreak = QStringLiteral("\r\n");
    QString text = QStringLiteral("****** Mensagem Exibida ******") + lineBreak;
    const QString shown = Memo1->toPlainText();
    // Splitting an empty string still yields one empty element, which would add a stray blank line
    // under the heading.
    if (!shown.isEmpty()) {
        // The memo separates lines with '\n', and each is rewritten with "\r\n": "a\nb" is copied
        // as "a\r\nb\r\n". The technical text further down is appended as received, with its line
        // breaks unchanged.
        for (const QString &line : shown.split(QLatin1Char('\n')))
            text += line + lineBreak;
    }
    text += lineBreak + lineBreak;
    text += QStringLiteral("****** Mensagem Técnica ******") + lineBreak + sMensagemTecnica + lineBreak;
    QGuiApplication::clipboard()->setText(text);
}

// Without the dialog the text of what() is shown as it is, with no database lookup and no
// CTB_ONLINE handling.
void TranslateError(const std::exception &E)
{
    if (F_Erro)
        F_Erro->Translate(nullptr, E);
    else
        ui::MessageBox::show(QString::fromUtf8(E.what()), ui::MessageBox::Error);
}
