/*
 * Keeps a number as the text of a line edit and converts between the two with parse() and the
 * digit rounding behind fixedText() and numberText(). No separate value is stored, so what the
 * text loses in rounding is gone. A typed key passes from keyPressEvent() to typeCharacter(),
 * which refuses it, lets the line edit act, or changes the text itself or through insertTyped();
 * the validator covers pastes and drops. Gaining the focus rewrites the text in fixed form, losing
 * it runs the range check, and painting without the focus formats the number without touching the
 * text.
 */
#include "NumEdit.h"

#include "Beep.h"
#include "FocusKeeper.h"
#include "Guard.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMetaMethod>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QValidator>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

QChar decimalSeparator()
{
    return QLocale().decimalPoint().at(0);
}

QChar thousandsSeparator()
{
    const QString group = QLocale().groupSeparator();
    return group.isEmpty() ? QChar(u' ') : group.at(0);
}

// The value rounded to `decimals` decimals after rounding it to 18
// significant digits: the integer digits and the decimal digits.
std::pair<std::string, std::string> fixedDigits(long double value, int decimals)
{
    if (!std::isfinite(value))
        return {};
    char buffer[64];
    // 18 significant digits: what the extended type holds faithfully (20
    // would show the binary noise of values such as 0.005).
    std::snprintf(buffer, sizeof buffer, "%.17Le", value);
    // buffer: d.ddddddddddddddddde[+-]xx
    std::string digits;
    const char *p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    // p stands on the 'e', so atoi reads the exponent. 1234.5 is printed as 1.2345e+03 and gives
    // 4; 0.005 has the exponent -3 and gives -2.
    int pointAt = std::atoi(p + 1) + 1; // digits before the decimal point

    // keep counts the digits that survive. With 2 decimals, 0.0005 gives -3 + 2 = -1: even its
    // first digit lies too far right to round up, so the digits are cleared. 0.005 gives 0: its 5
    // rounds up, the emptied string becomes 1 and the result is 0.01.
    const int keep = pointAt + decimals;
    if (keep < 0) {
        digits.clear();
    } else if (keep < int(digits.size())) {
        const bool roundUp = digits[keep] >= '5';
        digits.resize(keep);
        if (roundUp) {
            int i = keep - 1;
            // The carry runs left through the nines. 9.996 with 2 decimals keeps 999, which turns
            // into 000; the 1 put in front then moves the point one place, giving 10.00.
            for (; i >= 0 && digits[i] == '9'; --i)
                digits[i] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits.insert(digits.begin(), '1');
                ++pointAt;
            }
        }
    }

    std::string integer, fraction;
    if (pointAt > 0) {
        integer = digits.substr(0, std::min<size_t>(pointAt, digits.size()));
        // Beyond 18 integer digits the missing places are filled with zeros: 1e20 gets three after
        // its 18 digits.
        integer.append(pointAt - integer.size(), '0');
        if (int(digits.size()) > pointAt)
            fraction = digits.substr(pointAt);
    } else {
        fraction = std::string(-pointAt, '0') + digits;
    }
    fraction.resize(decimals, '0');
    const size_t firstNonZero = integer.find_first_not_of('0');
    integer = firstNonZero == std::string::npos ? "0" : integer.substr(firstNonZero);
    return {integer, fraction};
}

QString compose(long double value, int decimals, bool separators)
{
    if (!TNumEdit::holds(value))
        return {};
    const bool negative = value < 0;
    auto [integer, fraction] = fixedDigits(std::fabs(value), decimals);
    QString text = QString::fromStdString(integer);
    // Going from right to left keeps the positions still to come valid: 1234567 is split at 4,
    // then at 1.
    if (separators)
        for (qsizetype at = text.size() - 3; at > 0; at -= 3)
            text.insert(at, thousandsSeparator());
    if (decimals > 0)
        text += decimalSeparator() + QString::fromStdString(fraction);
    // A negative number that rounds to zero loses its sign: -0.001 with 2 decimals shows 0.00.
    const bool zero = integer == "0" && fraction.find_first_not_of('0') == std::string::npos;
    if (negative && !zero)
        text.prepend(u'-');
    return text;
}

// Refuses, with a beep, any change of the text (a paste, a drop) after which
// it would no longer read as a number the control holds.
class NumberValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        // parse() skips characters it doesn't know, so a number too large is what fails here, such
        // as a paste of 400 nines.
        if (TNumEdit::holds(TNumEdit::parse(input)))
            return Acceptable;
        ui::Beep::play();
        return Invalid;
    }
};

} // namespace

TNumEdit::TNumEdit(QWidget *parent) : QLineEdit(parent)
{
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setText(fixedText(0, m_decimals));
    setValidator(new NumberValidator(this));
}

bool TNumEdit::holds(long double value)
{
    return std::isfinite(value) && std::fabs(value) <= DBL_MAX;
}

QString TNumEdit::fixedText(long double value, int decimals)
{
    return compose(value, decimals, false);
}

QString TNumEdit::numberText(long double value, int decimals)
{
    return compose(value, decimals, true);
}

// Skips whatever is not a digit or the first decimal separator, thousands separators included:
// with a decimal comma, -1.234,56 is collected as 01234.56 and gives -1234.56. The leading 0 makes
// an empty text read as 0.
long double TNumEdit::parse(const QString &text)
{
    const QChar separator = decimalSeparator();
    std::string digits = "0";
    bool appended = false;
    bool pointSeen = false;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            digits += char(c.unicode());
            appended = true;
        } else if (c == separator && !pointSeen) {
            digits += '.';
            pointSeen = appended = true;
        }
    }
    long double number = std::strtold(digits.c_str(), nullptr);
    if (appended && text.startsWith(u'-'))
        number = -number;
    return number;
}

long double TNumEdit::value() const
{
    return parse(text());
}

void TNumEdit::setValue(long double value)
{
    if (!holds(value))
        return;
    setText(fixedText(value, m_decimals));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setDecimals(int decimals)
{
    // Read before m_decimals changes, then written back in the new form. The rounding is lasting:
    // 1.256 cut to 2 decimals becomes 1.26, and going back to 3 shows 1.260.
    const long double current = value();
    m_decimals = qBound(0, decimals, 255);
    setValue(current);
}

void TNumEdit::setAlignment(Qt::Alignment alignment)
{
    if (alignment == QLineEdit::alignment())
        return;
    QLineEdit::setAlignment(alignment);
    if (hasFocus())
        selectAll();
}

void TNumEdit::setShowSeparator(bool show)
{
    if (show == m_showSeparator)
        return;
    m_showSeparator = show;
    update();
}

// Also true for an empty text, where both sizes are 0.
bool TNumEdit::wholeTextSelected() const
{
    return selectedText().size() == text().size();
}

int TNumEdit::selectionOrCursor() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    const bool clipboard = event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Paste)
                        || event->matches(QKeySequence::Cut);
    const bool backspace = event->key() == Qt::Key_Backspace;
    const QString typed = event->text();
    const bool character = typed.size() == 1 && typed.at(0).isPrint();
    if (!clipboard && !backspace && !character) {
        // Navigation, Delete and the other editing keys are not typed characters.
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    // Backspace and the clipboard keys go through the filter as a null character.
    if (typeCharacter(clipboard || backspace ? QChar() : typed.at(0)))
        QLineEdit::keyPressEvent(event);
}

// Filters one typed character (a null character for Backspace and the
// clipboard keys). Returns true when the edit should handle the key itself.
bool TNumEdit::typeCharacter(QChar c)
{
    const QChar separator = decimalSeparator();
    // Either key gives the locale's separator, so the keypad works whichever of the two it sends.
    if (c == u',' || c == u'.')
        c = separator;

    const bool valid = c.isNull() || (c >= u'0' && c <= u'9') || c == u'-' || c == separator;
    // A digit typed in front of the minus would give a text such as 5-12.
    const bool beforeMinus = cursorPosition() == 0 && !hasSelectedText()
                          && text().startsWith(u'-') && c != u'-';
    if (!valid || beforeMinus || (c == separator && m_decimals == 0)) {
        ui::Beep::play();
        return false;
    }
    if (c.isNull())
        return true;

    const QString current = text();
    if (c == u'-') {
        if (wholeTextSelected()) {
            insertTyped(c);
            return false;
        }
        // The sign toggles in front of the same digits and the caret moves with them: 12 with the
        // caret at 1 becomes -12 with it at 2. A number equal to 0 gets no sign.
        const long double number = value();
        const int caret = cursorPosition();
        if (number > 0) {
            setText(u'-' + current);
            setCursorPosition(caret + 1);
        } else if (number < 0) {
            setText(current.mid(1));
            setCursorPosition(qMax(0, caret - 1));
        }
        return false;
    }

    const qsizetype separatorAt = current.indexOf(separator);
    if (c == separator) {
        if (!wholeTextSelected()) {
            if (separatorAt >= 0) {
                setCursorPosition(int(separatorAt) + 1);
                return false;
            }
            const int start = selectionOrCursor();
            // A new separator keeps at most m_decimals of the characters after it: 12345 with the
            // caret at 2 and 2 decimals becomes 1234, then 12.34.
            setText(current.left(start + m_decimals));
            setCursorPosition(start);
        }
        insertTyped(c);
        return false;
    }

    // A digit: a full decimal part keeps its length.
    if (separatorAt >= 0 && !hasSelectedText() && cursorPosition() > separatorAt
        && current.size() - separatorAt - 1 >= m_decimals) {
        if (cursorPosition() == current.size()) {
            ui::Beep::play();
            return false;
        }
        const int caret = cursorPosition();
        // The last decimal makes room: in 1.25 with the caret after the point, typing 7 leaves 1.2
        // and then gives 1.72.
        setText(current.left(current.size() - 1));
        setCursorPosition(caret);
    }
    insertTyped(c);
    return false;
}

// Types a character unless the text would no longer fit the box: the text
// never scrolls sideways.
void TNumEdit::insertTyped(QChar c)
{
    QString next = text();
    const int start = selectionOrCursor();
    next.replace(start, selectedText().size(), c);
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this)
                           .marginsRemoved(textMargins());
    // The 4 pixels are the margins of 2 on each side that paintEvent() leaves too.
    if (fontMetrics().horizontalAdvance(next) > area.width() - 4) {
        ui::Beep::play();
        return;
    }
    insert(QString(c));
}

void TNumEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (holds(value()))
        setText(fixedText(value(), m_decimals));
    selectAll();
    // The press that brought the focus arrives after this event and would clear the selection; the
    // flag makes mousePressEvent() swallow that one press.
    m_selectOnClick = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::mousePressEvent(QMouseEvent *event)
{
    if (m_selectOnClick) {
        m_selectOnClick = false;
        selectAll();
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void TNumEdit::focusOutEvent(QFocusEvent *event)
{
    m_selectOnClick = false;
    const bool exit = ui::FocusKeeper::isExit(event);
    const long double number = value();
    // Two zeros switch the check off. Setting one limit alone leaves the other at 0: a minimum of
    // 5 with a maximum of 0 refuses every number.
    const bool checked = m_minValue != 0 || m_maxValue != 0;
    if (exit && checked && (number < m_minValue || number > m_maxValue)) {
        if (isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::outOfRange)))
            ui::guarded([&] { Q_EMIT outOfRange(); });
        else
            ui::Beep::play();
        // A refused exit ends in this branch: the base class doesn't see the event and exited() is
        // not sent.
        selectAll();
        ui::FocusKeeper::keep(this);
        return;
    }
    QLineEdit::focusOutEvent(event);
    update();
    if (exit)
        ui::guarded([&] { Q_EMIT exited(); });
}

// With 2 decimals, a typed 1234.5 is painted as 1,234.50 in an English locale while text() still
// holds 1234.5.
QString TNumEdit::paintedText() const
{
    const long double number = value();
    if (hasFocus() || !holds(number))
        return text();
    return m_showSeparator ? numberText(number, m_decimals) : fixedText(number, m_decimals);
}

void TNumEdit::paintEvent(QPaintEvent *event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    // The text sits where the edit shows it while focused (its 2-pixel margins).
    const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this)
                           .marginsRemoved(textMargins())
                           .adjusted(2, 1, -2, -1);
    const QString shown = paintedText();
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::Text));
    painter.setClipRect(area);
    painter.drawText(area, int(QStyle::visualAlignment(layoutDirection(), alignment())
                               & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                     shown);
}
