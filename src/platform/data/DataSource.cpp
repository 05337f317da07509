/*
 * Ties a Query and its data source together on both sides, and runs the writers that controls have
 * registered, leaving out those whose context is gone.
 */
#include "DataSource.h"

#include <algorithm>

namespace data {

DataSource::DataSource(QObject *parent)
    : QObject(parent)
{
}

DataSource::DataSource(Query *dataSet, QObject *parent)
    : QObject(parent)
{
    setDataSet(dataSet);
}

DataSource::~DataSource()
{
    if (m_dataSet)
        m_dataSet->removeSource(this);
}

void DataSource::setDataSet(Query *dataSet)
{
    if (dataSet == m_dataSet)
        return;
    // Leaves the old set before joining the new one, so a source is never registered with two.
    if (m_dataSet)
        m_dataSet->removeSource(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->addSource(this);
    Q_EMIT dataSetChanged();
}

Query::State DataSource::state() const
{
    return m_dataSet ? m_dataSet->state() : Query::State::Inactive;
}

void DataSource::addRecordUpdater(QObject *context, std::function<void()> updater)
{
    m_updaters.push_back({context, std::move(updater)});
}

void DataSource::runUpdaters()
{
    std::erase_if(m_updaters, [](const Updater &u) { return u.context.isNull(); });
    // an updater may register or drop others; run the ones present now
    const std::vector<Updater> updaters = m_updaters;
    for (const Updater &updater : updaters) {
        // Tested again because an updater that ran earlier in this loop may have destroyed this
        // one's context.
        if (updater.context)
            updater.run();
    }
}

} // namespace data
