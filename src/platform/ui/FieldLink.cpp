/*
 * Keeps one control in step with one field of a data source. Signals of the source end in
 * reload(), which runs the control's reload function, and an updater registered with the source
 * runs its store function. field() looks the name up afresh on each call, so no field pointer is
 * kept across a closing data set; hasValue(), canModify() and edit() build on it and on editing().
 */
#include "FieldLink.h"

#include "Guard.h"

#include <QLocale>

namespace ui {

FieldLink::FieldLink(QObject *control, std::function<void()> reload, std::function<void()> store)
    : QObject(control), m_control(control), m_reload(std::move(reload)), m_store(std::move(store))
{
}

void FieldLink::setDataSource(data::DataSource *source)
{
    if (source == m_source)
        return;
    // Without this the former source would go on triggering reloads of the control.
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_source = source;
    if (source) {
        auto refresh = [this] { reload(); };
        // When the source is destroyed, the QPointer is already null as this signal arrives, so
        // field() gives nullptr during that reload.
        m_connections << connect(source, &data::DataSource::dataSetChanged, this, refresh)
                      << connect(source, &data::DataSource::stateChanged, this, refresh)
                      << connect(source, &data::DataSource::currentChanged, this, refresh)
                      << connect(source, &data::DataSource::rowChanged, this,
                                 [this](int row) {
                                     if (m_source->dataSet() && row == m_source->dataSet()->currentRow())
                                         reload();
                                 })
                      << connect(source, &data::DataSource::fieldChanged, this,
                                 [this](data::Field *changed) {
                                     if (changed == field())
                                         reload();
                                 })
                      << connect(source, &QObject::destroyed, this, refresh);
        if (m_store)
            source->addRecordUpdater(m_control, [this, source] {
                // Switching sources does not unregister this function here; the comparison keeps
                // it from storing for a source no longer bound.
                if (m_source == source)
                    m_store();
            });
    }
    reload();
}

void FieldLink::setFieldName(const QString &name)
{
    m_fieldName = name;
    reload();
}

data::Field *FieldLink::field() const
{
    data::Query *query = m_source ? m_source->dataSet() : nullptr;
    if (!query || !query->isActive() || m_fieldName.isEmpty())
        return nullptr;
    return query->findField(m_fieldName);
}

bool FieldLink::hasValue() const
{
    const data::Field *f = field();
    // A negative current row still counts as a value while the data set is in Edit or Insert
    // state.
    return f && (f->dataSet()->currentRow() >= 0 || editing());
}

bool FieldLink::editing() const
{
    const auto state = m_source ? m_source->state() : data::Query::State::Inactive;
    return state == data::Query::State::Edit || state == data::Query::State::Insert;
}

bool FieldLink::canModify() const
{
    const data::Field *f = field();
    return f && f->dataSet()->cachedUpdates() && (editing() || m_source->autoEdit());
}

bool FieldLink::edit()
{
    if (editing())
        return true;
    if (!canModify())
        return false;
    // canModify() has just found the field, so it is not null here. The result is read from the
    // state afterwards, not assumed.
    field()->dataSet()->edit();
    return editing();
}

QString FieldLink::editText(const data::Field &field, const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (field.dataType()) {
    case data::FieldType::Float: {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    }
    case data::FieldType::DateTime: {
        // A value of 5 March 2024 at midnight gives 05/03/2024, at half past two in the afternoon
        // 05/03/2024 14:30:00.
        const QDateTime at = value.toDateTime();
        return at.toString(at.time() == QTime(0, 0) ? QStringLiteral("dd/MM/yyyy")
                                                    : QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    default:
        return value.toString();
    }
}

void FieldLink::reload()
{
    ui::guarded(m_reload);
}

} // namespace ui
