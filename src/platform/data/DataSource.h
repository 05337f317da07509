#pragma once
// Links data-aware controls to a Query: tells them about state, record and
// field changes, and lets them store pending text before a record is posted.

#include "Query.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace data {

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject *parent = nullptr);
    explicit DataSource(Query *dataSet, QObject *parent = nullptr);
    ~DataSource() override;

    Query *dataSet() const { return m_dataSet; }
    void setDataSet(Query *dataSet);
    //! The data set's state; Inactive when there is none.
    Query::State state() const;

    //! Whether controls start editing by themselves when the user types.
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool on) { m_autoEdit = on; }

    //! Registers code that writes a control's pending text into its field;
    //! it runs when the record is about to be posted and may throw to stop
    //! the post. It is dropped when context is destroyed.
    void addRecordUpdater(QObject *context, std::function<void()> updater);

Q_SIGNALS:
    //! The data set was opened, closed, reloaded or its rows replaced as a whole
    //! (also when it was changed or set to another one).
    void dataSetChanged();
    void stateChanged(data::Query::State state);
    //! The current row moved; -1 when there is none.
    void currentChanged(int row);
    //! A row appeared at this index (insert/append, a deletion undone).
    void rowInserted(int row);
    //! The row at this index went away (delete, cancelled insert).
    void rowRemoved(int row);
    //! Values of the row at this index changed (post, cancel, reverted edit).
    void rowChanged(int row);
    //! A field of the current record got a new value while editing.
    void fieldChanged(data::Field *field);

private:
    friend class Query;
    void runUpdaters();

    struct Updater {
        QPointer<QObject> context;
        std::function<void()> run;
    };
    QPointer<Query> m_dataSet;
    bool m_autoEdit = true;
    std::vector<Updater> m_updaters;
};

} // namespace data
