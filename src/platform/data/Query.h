#pragma once
// A data set over one SQL statement on a named Database: the statement as a
// list of text lines with named parameters, the rows buffered in memory, a
// current record with the states inactive/browse/edit/insert, the events the
// windows hook into, and cached updates written through an UpdateSql.

#include "Field.h"
#include "Param.h"
#include "RowBuffer.h"

#include <QFlags>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace data {

class Database;
class DataSource;
class UpdateSql;

class Query : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class LocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)

    //! A remembered row; stays valid while the row is buffered.
    struct Bookmark {
        qint64 id = -1;
        bool isValid() const { return id >= 0; }
    };

    //! Handler of a data-set event. A before-event handler refuses the
    //! operation by throwing (Abort or any other exception); the query then
    //! stays as it was, an edit or insert included.
    using Event = std::function<void(Query &)>;

    explicit Query(QObject *parent = nullptr);
    ~Query() override;

    // --- Database and statement -------------------------------------------------
    //! Alias of the Database the query runs on ("Data_Base"), any case.
    QString databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString &name);
    //! The Database registered under databaseName(); DatabaseError when none.
    Database &database() const;

    //! Statement lines. Changing them closes the query; parameter values are
    //! kept for names that remain.
    QStringList sql() const { return m_sql; }
    void setSql(const QStringList &lines);
    //! The lines joined with line breaks / replaced by the lines of a text.
    QString sqlText() const { return m_sql.join(QLatin1Char('\n')); }
    void setSqlText(const QString &text);
    void addSql(const QString &line);
    void clearSql();

    // --- Parameters ---------------------------------------------------------------
    int paramCount() const { return int(m_params.size()); }
    Param &param(int index) { return *m_params[size_t(index)]; }
    //! Parameter by name, any case; nullptr when the statement has none of that name.
    Param *findParam(const QString &name);
    //! Parameter by name, any case; DatabaseError when absent.
    Param &paramByName(const QString &name);

    // --- Opening and executing ---------------------------------------------------
    //! Runs the statement and buffers every row (before/after open, then after
    //! scroll when a row exists). Opening an open query does nothing.
    void open();
    //! Drops the rows, the fields, a pending edit and the cached updates.
    void close();
    void setActive(bool active) { active ? open() : close(); }
    bool isActive() const { return m_state != State::Inactive; }
    //! Runs a statement that returns no rows (or an anonymous block).
    void execSql();
    //! Rows changed by the last execSql(); -1 when unknown.
    int rowsAffected() const { return m_rowsAffected; }

    // --- Fields -------------------------------------------------------------------
    int fieldCount() const { return int(m_fields.size()); }
    Field &field(int index) const { return *m_fields[size_t(index)]; }
    QList<Field *> fields() const;
    //! Field by name, any case; nullptr when absent.
    Field *findField(const QString &name) const;
    //! Field by name, any case; DatabaseError when absent.
    Field &fieldByName(const QString &name) const;
    //! Index of a field by name, any case; -1 when absent.
    int fieldIndex(const QString &name) const;

    // --- Rows (read straight from the buffer) ---------------------------------------
    int rowCount() const { return m_rows.rowCount(); }
    int recordCount() const { return m_rows.rowCount(); }
    bool isEmpty() const { return m_rows.rowCount() == 0; }
    //! Value of one buffered cell; row in [0, rowCount()), column in [0, fieldCount()).
    QVariant value(int row, int column) const { return m_rows.value(row, column); }

    // --- Navigation (each first posts a changed record or drops an untouched one) ----
    //! Index of the current row; -1 when there is none.
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    //! Moves by a number of rows; returns how many it moved.
    int moveBy(int distance);
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    //! Moves to the first row whose fields (names separated by ';') hold the
    //! values (a QVariantList for several fields); returns whether one was found.
    bool locate(const QString &fieldNames, const QVariant &values, LocateOptions options = {});
    Bookmark bookmark() const;
    void gotoBookmark(const Bookmark &bookmark);
    bool bookmarkValid(const Bookmark &bookmark) const;

    // --- Editing --------------------------------------------------------------------
    State state() const { return m_state; }
    //! A new row after the last one / before the current one, in insert state.
    void append();
    void insert();
    //! Edit state on the current row (insert on an empty query).
    void edit();
    //! Stores the edit or insert: bound controls write pending text, the
    //! before-post handler may refuse, then the change is cached.
    void post();
    //! Discards the edit or insert.
    void cancel();
    //! Deletes the current row (in insert state: cancels the new row).
    void remove();
    //! Posts a pending edit when something was changed, cancels it otherwise.
    void checkBrowseMode();
    //! True when a field was set during the current edit or insert.
    bool isModified() const { return m_modified; }

    // --- Cached updates -------------------------------------------------------------
    bool cachedUpdates() const { return m_cachedUpdates; }
    void setCachedUpdates(bool on);
    UpdateSql *updateObject() const { return m_updateObject; }
    void setUpdateObject(UpdateSql *updateSql) { m_updateObject = updateSql; }
    //! True while posted or deleted rows wait in the cache.
    bool updatesPending() const { return !m_changes.empty(); }
    //! Runs one statement of the update object per changed row, in the order
    //! the rows were first changed, atomically. A statement that changes no
    //! row or more than one is an error. The cache is kept as it was (on
    //! failure as on success) until commitUpdates() or cancelUpdates().
    void applyUpdates();
    //! Forgets the cache: the buffered rows become the stored state. Rows the
    //! cache inserted or modified, and rows marked with touchRow(), are read
    //! again from the database (when the update object writes a table), so
    //! that they show what is stored, values the server computed included.
    void commitUpdates();
    //! applyUpdates() then commitUpdates(), for rows written the moment they
    //! are posted or deleted. When the write fails, the buffer shows the
    //! stored state again, except that a posted row goes back into editing
    //! with the values the user gave; the error propagates.
    void applyAndCommitUpdates();
    //! Marks a row (by the update object's key) that the save under way
    //! changes by other means; commitUpdates() reads it again, cancelUpdates()
    //! forgets the mark.
    void touchRow(const QVariant &key);
    //! Reads a buffered row again from the database by the update object's
    //! key, through the query's own statement. Returns false, leaving the row
    //! as it was, when the statement no longer selects it.
    bool refreshRow(int row);
    //! Undoes every cached change: deleted rows come back, edited rows get
    //! their old values, inserted rows go.
    void cancelUpdates();

    //! Suspends / resumes notifications to the data sources; resuming sends
    //! one full refresh.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // --- Events ------------------------------------------------------------------------
    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeInsert, afterInsert, onNewRecord;
    Event beforeEdit, afterEdit;
    Event beforePost, afterPost;
    Event beforeCancel, afterCancel;
    Event beforeDelete, afterDelete;
    Event beforeScroll, afterScroll;

private:
    friend class Field;
    friend class DataSource;
    friend class UpdateSql;

    //! One changed row waiting in the update cache.
    struct Change {
        enum class Kind { Inserted, Modified, Deleted };
        Kind kind;
        qint64 rowId;
        std::vector<QVariant> oldValues;     // as stored (empty for an inserted row)
        std::vector<QVariant> deletedValues; // a deleted row's last values
    };
    //! One step of the buffer's history since the cache was last cleared,
    //! undone in reverse by cancelUpdates().
    struct Undo {
        enum class Kind { RowInserted, RowModified, RowDeleted };
        Kind kind;
        qint64 rowId;
        int position;                        // row index of an inserted or deleted row
        std::vector<QVariant> values;        // values before the step
    };

    void reparseParams();
    void requireActive() const;
    void requireEditing() const;
    void requireModifiable() const;
    void fire(const Event &event);
    void scrollTo(int row);
    void setState(State state);
    void updateEdges();
    int rowIndexOf(qint64 id) const;
    void insertRowAt(int row, qint64 id, const QVariant *values);
    void removeRowAt(int row);
    void restoreRow(int row, const std::vector<QVariant> &values);
    void insertRecord(bool atEnd);
    void postRecord();
    void endEdit();
    Change *changeFor(qint64 id);
    void setFieldValue(int column, const QVariant &value);
    QVariant oldFieldValue(int column) const;
    bool isFieldModified(int column) const;
    void closeRows();
    //! Puts the row of a change whose write failed back into editing.
    void reopenChange(const Change &change, const std::vector<QVariant> &values, int position);
    int keyColumn() const;
    std::vector<QVariant> rowValues(int row) const;
    void addSource(DataSource *source);
    void removeSource(DataSource *source);

    //! Emits a DataSource signal on every data source, unless controls are disabled.
    template<typename Signal, typename... Values>
    void notify(Signal signal, const Values &...values);
    void runRecordUpdaters();

    QString m_databaseName;
    QStringList m_sql;
    std::vector<std::unique_ptr<Param>> m_params;
    std::vector<std::unique_ptr<Field>> m_fields;
    Database *m_openOn = nullptr;

    // rows, and one id per row that stays with it while rows come and go
    RowBuffer m_rows;
    std::vector<qint64> m_rowIds;
    qint64 m_nextRowId = 0;

    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    State m_state = State::Inactive;
    int m_rowsAffected = -1;

    // current edit
    std::vector<QVariant> m_editSaved;   // row values before the edit
    std::vector<bool> m_fieldModified;
    bool m_modified = false;

    bool m_cachedUpdates = false;
    UpdateSql *m_updateObject = nullptr;
    std::vector<Change> m_changes;       // in order of first change
    QVariantList m_touched;              // keys of rows a save changes by other means
    std::vector<Undo> m_history;

    QList<DataSource *> m_sources;
    int m_disableCount = 0;
};

} // namespace data

Q_DECLARE_OPERATORS_FOR_FLAGS(data::Query::LocateOptions)
