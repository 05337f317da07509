/*
 * Combines a line edit and a calendar popup over one nullable date field. Typing first asks for
 * edit mode in eventFilter(), then sets m_modified; leaving the box or the link's second callback
 * runs updateRecord(), which checks the text and hands the date to store(). The calendar skips the
 * text and calls store() directly. reload() goes the other way, from field to box, and clears
 * m_modified, so typed text not yet stored is lost by it.
 */
#include "DbDateEdit.h"

#include "Beep.h"
#include "FocusKeeper.h"
#include "GridLocalizer.h"
#include "Guard.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

namespace {
const QString dateFormat = QStringLiteral("dd/MM/yyyy");
}

DbDateEdit::DbDateEdit(QWidget *parent) : QWidget(parent)
{
    m_edit = new QLineEdit(this);
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("calendarButton"));
    m_button->setArrowType(Qt::DownArrow);
    // A click on the button must not move the focus out of the text box, which could run
    // updateRecord().
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setCursor(Qt::ArrowCursor);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);
    setSizePolicy(m_edit->sizePolicy());
    m_button->setFixedWidth(m_edit->sizeHint().height());

    m_link = new FieldLink(this, [this] { reload(); }, [this] { updateRecord(); });
    m_edit->installEventFilter(this);
    // textEdited comes from user input only; setText() in reload() doesn't raise it.
    connect(m_edit, &QLineEdit::textEdited, this, [this] { m_modified = true; });
    connect(m_button, &QToolButton::clicked, this, [this] { ui::guarded([this] { showCalendar(); }); });
    reload();
}

QDate DbDateEdit::date() const
{
    return QDate::fromString(m_edit->text().trimmed(), dateFormat);
}

void DbDateEdit::reload()
{
    const data::Field *f = m_link->field();
    QString shown;
    if (f && m_link->hasValue() && !f->isNull())
        shown = f->value().toDateTime().date().toString(dateFormat);
    // setText() also moves the cursor, so an equal text is left alone.
    if (shown != m_edit->text())
        m_edit->setText(shown);
    m_modified = false;
}

void DbDateEdit::store(const QDate &date)
{
    data::Field *f = m_link->field();
    if (!f || !m_link->edit())
        return;
    // An invalid date becomes null; a valid one is stored with the time 00:00.
    f->setValue(date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant());
    m_modified = false;
}

void DbDateEdit::updateRecord()
{
    // Leaving an untouched box must not put the data set into editing.
    if (!m_modified)
        return;
    const QString typed = m_edit->text().trimmed();
    const QDate typedDate = date();
    // Empty text passes and is stored as null, while 31/02/2024 is refused, being no real date.
    if (!typed.isEmpty() && !typedDate.isValid()) {
        Beep::play();
        reload();
        return;
    }
    store(typedDate);
}

void DbDateEdit::showCalendar()
{
    if (!isEnabled() || !m_link->canModify())
        return;
    auto *popup = new QFrame(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::Box);
    auto *calendar = new QCalendarWidget(popup);
    calendar->setGridVisible(true);
    calendar->setSelectedDate(date().isValid() ? date() : QDate::currentDate());
    auto *today = new QPushButton(GridLocalizer::text(GridLocalizer::DateToday), popup);
    auto *clear = new QPushButton(GridLocalizer::text(GridLocalizer::DateClear), popup);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(today);
    buttons->addWidget(clear);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(popup);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(calendar);
    layout->addLayout(buttons);

    // Shared by the calendar and both buttons. reload() follows even a failed store, so the box
    // shows what the field holds. Clear passes an invalid QDate, which store() turns into null.
    auto pick = [this, popup](const QDate &picked) {
        popup->close();
        ui::guarded([&] { store(picked); });
        reload();
    };
    connect(calendar, &QCalendarWidget::clicked, popup, pick);
    connect(calendar, &QCalendarWidget::activated, popup, pick);
    connect(today, &QPushButton::clicked, popup, [pick] { pick(QDate::currentDate()); });
    connect(clear, &QPushButton::clicked, popup, [pick] { pick(QDate()); });
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
    calendar->setFocus();
}

bool DbDateEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Down && key->modifiers() & Qt::AltModifier) || key->key() == Qt::Key_F4) {
            ui::guarded([this] { showCalendar(); });
            return true;
        }
        // Arrow keys and Ctrl+C give no printable text and pass through; a key that would change
        // the text is swallowed when edit mode is refused.
        const bool changesText = (!key->text().isEmpty() && key->text().at(0).isPrint())
                              || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete
                              || key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut);
        if (changesText && !m_edit->isReadOnly()) {
            bool ok = false;
            ui::guarded([&] { ok = m_link->edit(); });
            if (!ok)
                return true;
        }
        break;
    }
    case QEvent::FocusOut:
        // The event still goes on to the line edit afterwards.
        if (FocusKeeper::isExit(static_cast<QFocusEvent *>(event)))
            ui::guarded([this] { updateRecord(); });
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ui
