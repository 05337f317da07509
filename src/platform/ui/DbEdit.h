#pragma once
// Single-line edit bound to a field. Shows the field's display text, or its
// plain text while focused; typing puts the data set into editing; the text is
// stored into the field when the edit loses the focus or the record is posted.
// The exit handler runs after the text is stored; when it throws (the silent
// cancel after its own message, or any error) the focus stays in the edit.

#include "FieldLink.h"

#include <QLineEdit>
#include <functional>

namespace ui {

class DbEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DbEdit(QWidget *parent = nullptr);

    data::DataSource *dataSource() const { return m_link->dataSource(); }
    void setDataSource(data::DataSource *source) { m_link->setDataSource(source); }
    QString dataField() const { return m_link->fieldName(); }
    void setDataField(const QString &name) { m_link->setFieldName(name); }
    data::Field *field() const { return m_link->field(); }

    //! Writes typed text into the field now (throws when the field refuses it).
    void updateRecord();

    //! Runs when the focus leaves the edit for another control of the window.
    std::function<void()> onExit;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    void reload();
    bool prepareInput();

    FieldLink *m_link;
    bool m_modified = false;
};

} // namespace ui
