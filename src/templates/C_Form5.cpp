/*
 * Provides two dialog bases: one with a white toolbar above a body area, and one derived from it
 * that adds an exit button, a context menu and keyboard handling. Closing runs along one path: the
 * menu entry and its Escape shortcut click B_Sair, whose handler rejects the dialog. Key presses
 * come in through a filter on the whole application, which hands those meant for this window's
 * focused widget to FormKeyPress, where Enter may move the focus on. Window size goes through
 * setClientSize, which obeys m_fixedSize.
 */
#include "C_Form5.h"
#include "TemplateParts.h"

#include "DataGrid.h"
#include "Guard.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TF_Global_Form5::TF_Global_Form5(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    Panel_ToolBar = templateparts::whitePanel(QStringLiteral("Panel_ToolBar"), 37, this);
    Panel_TopToolBar = templateparts::whitePanel(QStringLiteral("Panel_TopToolBar"), 5, Panel_ToolBar);

    ToolBar1 = templateparts::whiteToolBar(QStringLiteral("ToolBar1"), Panel_ToolBar);
    ToolBar1->setFixedHeight(30);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Panel_Separator_1 = new QWidget(ToolBar1);
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedWidth(1);
    ToolBar1->addWidget(Panel_Separator_1);

    Bevel_Panel = templateparts::bevel(QStringLiteral("Bevel_Panel"), Panel_ToolBar);

    templateparts::stackToolBar(Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel);

    m_body = templateparts::bodyBelow(this, Panel_ToolBar);

    setClientSize(398, 210);
}

void TF_Global_Form5::setClientSize(int width, int height)
{
    if (m_fixedSize) {
        setFixedSize(width, height);
    } else {
        // An earlier fixed size leaves minimum and maximum equal, and resize() would be held to
        // them. Both limits are therefore lifted first.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(width, height);
    }
}

QToolButton *TF_Global_Form5::makeToolButton(const QString &name, const QString &caption,
                                             const QIcon &icon, const QString &hint, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setIcon(icon);
    button->setIconSize(QSize(12, 12));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    // A click leaves the focus in the field being edited instead of moving it to the toolbar.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFixedSize(65, 26);
    QFont font = button->font();
    font.setBold(true);
    font.setPointSize(7);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    button->setPalette(palette);
    return button;
}

TF_Single_Form5::TF_Single_Form5(QWidget *parent) : TF_Global_Form5(parent)
{
    // The base constructor has already set a size by now, so the flag must change before
    // setClientSize is called again below. The numbers are the same, but this call makes the
    // window resizable.
    m_fixedSize = false;
    // Replaces the whole set of flags from the base: the fixed-size hint goes and a minimize
    // button comes in.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setClientSize(398, 210);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    B_Sair = makeToolButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                            style()->standardIcon(QStyle::SP_DialogCloseButton),
                            QStringLiteral("Fechar a tela"), ToolBar1);
    ToolBar1->addWidget(B_Sair);
    ui::connectGuarded(B_Sair, &QToolButton::clicked, this, &TF_Single_Form5::B_SairClick);

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(QStringLiteral("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(Qt::Key_Escape);
    addAction(Sair1); // the shortcut acts anywhere in the window
    ui::connectGuarded(Sair1, &QAction::triggered, this, &TF_Single_Form5::Sair1Click);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu3->popup(mapToGlobal(at)); });

    // Installed on the application, so it sees events for every object in the program; eventFilter
    // must narrow them down to this window.
    qApp->installEventFilter(this); // key preview
}

TF_Single_Form5::~TF_Single_Form5()
{
    ui::endHandlers(this);
}

// Processing events can run other handlers, user input included, before this call returns, so a
// derived window must not assume that nothing happened in between.
void TF_Single_Form5::FormCreate()
{
    // Let the window paint before the derived window's own creation work.
    QCoreApplication::processEvents();
}

void TF_Single_Form5::FormShow() {}

void TF_Single_Form5::FormDestroy() {}

void TF_Single_Form5::B_SairClick()
{
    reject();
}

void TF_Single_Form5::Sair1Click()
{
    // Going through the button means that a disabled B_Sair also blocks the menu entry and Escape.
    B_Sair->click();
}

bool TF_Single_Form5::FormKeyPress(QKeyEvent *event)
{
    // Covers the main Enter key and the one on the keypad. Returning false lets the widget handle
    // the key as usual.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    QWidget *focused = QApplication::focusWidget();
    // A grid moves its own column on Enter; a multi-line box starts a line.
    if (!focused || ui::DataGrid::owning(focused) || qobject_cast<QPlainTextEdit *>(focused)
        || qobject_cast<QTextEdit *>(focused))
        return false;
    // The key is consumed even if the focus finds nowhere to go, so it does not reach the dialog,
    // where Enter would press a default button.
    focusNextChild();
    return true;
}

bool TF_Single_Form5::eventFilter(QObject *watched, QEvent *event)
{
    // A key the focused widget ignores is offered to its parents and passes this filter again each
    // time; comparing with the focus widget handles it just once. That match also proves watched
    // is a widget, which the cast relies on. The window test leaves other windows' keys alone.
    if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget()
        && static_cast<QWidget *>(watched)->window() == this) {
        bool swallowed = false;
        ui::guarded([&] { swallowed = FormKeyPress(static_cast<QKeyEvent *>(event)); });
        return swallowed;
    }
    return TF_Global_Form5::eventFilter(watched, event);
}

void TF_Single_Form5::showEvent(QShowEvent *event)
{
    TF_Global_Form5::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimized
    // window, and must not run FormShow again.
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}
