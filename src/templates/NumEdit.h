#pragma once
// TNumEdit: a one-line edit for a number. The text holds what the user typed
// or the fixed form of the value (exactly Decimals decimals, no thousands
// separators); typed keys are filtered so only a well-formed number can be
// entered; the minus key toggles the sign; without the focus the number is
// painted with thousands separators; leaving can be refused by a range check.
// Separators are those of the default QLocale.

#include <QLineEdit>

class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget *parent = nullptr);

    //! The number parsed from the text; writing it sets the fixed form.
    long double value() const;
    void setValue(long double value);

    int decimals() const { return m_decimals; }
    void setDecimals(int decimals);

    //! Hides QLineEdit::setAlignment to select the whole text when focused.
    void setAlignment(Qt::Alignment alignment);

    bool showSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool show);

    //! Range checked on leaving the control; both 0 means no check.
    long double minValue() const { return m_minValue; }
    void setMinValue(long double value) { m_minValue = value; }
    long double maxValue() const { return m_maxValue; }
    void setMaxValue(long double value) { m_maxValue = value; }

    //! What the control paints: the text while focused, otherwise the number
    //! form (or the fixed form when separators are off).
    QString paintedText() const;

    //! The value in the fixed form and in the number form (with thousands separators).
    static QString fixedText(long double value, int decimals);
    static QString numberText(long double value, int decimals);
    //! Reads a text the way value() does.
    static long double parse(const QString &text);
    //! True for the numbers the control holds: finite and within the range
    //! of a double (the type every number field has). A paste or drop that
    //! would give any other is refused; setValue ignores one.
    static bool holds(long double value);

Q_SIGNALS:
    //! The range check failed on leaving; without a receiver the control beeps.
    void outOfRange();
    //! The focus left the control and the exit completed.
    void exited();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool typeCharacter(QChar c);
    void insertTyped(QChar c);
    bool wholeTextSelected() const;
    int selectionOrCursor() const;

    int m_decimals = 2;
    bool m_showSeparator = true;
    long double m_minValue = 0;
    long double m_maxValue = 0;
    bool m_selectOnClick = false;
};
