/*
 * Runs a select, keeps its rows in memory, and lets callers move over them, edit them and write
 * the edits back together. Rows in m_rows have ids in m_rowIds, and the change list and undo
 * history refer to those ids, since indexes shift as rows come and go. Posting a record only adds
 * to these two lists. applyUpdates() writes the change list to the database; commitUpdates() then
 * drops both lists, while cancelUpdates() plays the history backwards. Moving to another record
 * first settles the current one in checkBrowseMode(), and attached sources hear of changes through
 * notify().
 */
#include "Query.h"

#include "DataSource.h"
#include "Database.h"
#include "DatabaseError.h"
#include "Executor.h"
#include "StatementParams.h"
#include "RowBuffer.h"
#include "TransactionGuard.h"
#include "UpdateSql.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace data {
namespace {

// Null matches only null, so a null target finds null cells and not those holding 0 or empty text.
// The options count for String fields alone: with PartialKey and CaseInsensitive the key "sil"
// matches "Silva".
bool matches(const QVariant &cell, const QVariant &target, FieldType type, Query::LocateOptions options)
{
    if (target.isNull() || cell.isNull())
        return target.isNull() && cell.isNull();
    switch (type) {
    case FieldType::Float:
        return cell.toDouble() == target.toDouble();
    case FieldType::DateTime:
        return cell.toDateTime() == target.toDateTime();
    case FieldType::String: {
        const QString text = cell.toString();
        const QString key = target.toString();
        const Qt::CaseSensitivity cs = options.testFlag(Query::LocateOption::CaseInsensitive) ? Qt::CaseInsensitive
                                                                                              : Qt::CaseSensitive;
        return options.testFlag(Query::LocateOption::PartialKey) ? text.startsWith(key, cs)
                                                                 : text.compare(key, cs) == 0;
    }
    default:
        return cell == target;
    }
}

} // namespace

Query::Query(QObject *parent)
    : QObject(parent)
{
}

Query::~Query()
{
    // closeRows() rather than close(), so beforeClose and afterClose do not run during
    // destruction. Further down, a source loses its pointer before it signals, so a slot that
    // looks at it finds no data set instead of one half destroyed.
    closeRows();
    const QList<DataSource *> sources = m_sources;
    for (DataSource *source : sources) {
        source->m_dataSet = nullptr;
        Q_EMIT source->dataSetChanged();
    }
}

// --- Database and statement -------------------------------------------------------

void Query::setDatabaseName(const QString &name)
{
    if (name == m_databaseName)
        return;
    close();
    m_databaseName = name;
}

Database &Query::database() const
{
    Database *db = Database::byName(m_databaseName);
    if (!db)
        throw DatabaseError(QStringLiteral("Banco de dados '%1' não encontrado").arg(m_databaseName));
    return *db;
}

void Query::setSql(const QStringList &lines)
{
    close();
    m_sql = lines;
    reparseParams();
}

void Query::setSqlText(const QString &text)
{
    setSql(text.split(QLatin1Char('\n')));
}

void Query::addSql(const QString &line)
{
    QStringList lines = m_sql;
    lines.append(line);
    setSql(lines);
}

void Query::clearSql()
{
    setSql({});
}

void Query::reparseParams()
{
    // The new list is built beside the old one, because findParam() still looks in m_params for
    // what to carry over: a name kept in the new text, in whatever case, keeps its type and value.
    // The type goes first, since setValue() would otherwise derive one. Pointers from findParam()
    // or paramByName() dangle once the list is replaced.
    std::vector<std::unique_ptr<Param>> params;
    for (const QString &name : StatementParams::names(sqlText())) {
        auto param = std::make_unique<Param>(name);
        if (const Param *old = findParam(name)) {
            param->setDataType(old->dataType());
            param->setValue(old->value());
        }
        params.push_back(std::move(param));
    }
    m_params = std::move(params);
}

Param *Query::findParam(const QString &name)
{
    for (const auto &param : m_params) {
        if (param->name().compare(name, Qt::CaseInsensitive) == 0)
            return param.get();
    }
    return nullptr;
}

Param &Query::paramByName(const QString &name)
{
    if (Param *param = findParam(name))
        return *param;
    throw DatabaseError(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
}

// --- Opening and executing ---------------------------------------------------------

void Query::open()
{
    if (isActive())
        return;
    Database &db = database();
    fire(beforeOpen);
    try {
        SelectResult result = Executor::select(db, sqlText(), [this](const QString &name) { return findParam(name); });
        std::vector<FieldType> types;
        for (const SelectResult::Column &column : result.columns()) {
            // Columns ID, ID, ID become ID, ID_1 and ID_2. fieldIndex() returns the first match,
            // so without the suffix the later ones could not be reached by name.
            QString name = column.name;
            for (int n = 1; findField(name); ++n)   // a repeated name gets a suffix
                name = column.name + QLatin1Char('_') + QString::number(n);
            m_fields.push_back(std::make_unique<Field>(this, int(m_fields.size()), name, column.type, column.size));
            types.push_back(column.type);
        }
        m_rows = RowBuffer(types);
        // closeRows() does not restart the counter, so a bookmark from an earlier opening names no
        // row of this one.
        while (result.readRow(m_rows))
            m_rowIds.push_back(m_nextRowId++);
    } catch (...) {
        closeRows();
        throw;
    }
    m_rows.squeeze();
    m_fieldModified.assign(m_fields.size(), false);
    // Set only after the rows are read: closeRows() takes a non-null m_openOn to mean the set is
    // registered, so a failed open skips the unregistering.
    m_openOn = &db;
    db.registerDataSet(this);
    m_current = isEmpty() ? -1 : 0;
    updateEdges();
    m_bof = true;
    setState(State::Browse);
    notify(&DataSource::dataSetChanged);
    fire(afterOpen);
    if (!isEmpty())
        fire(afterScroll);
}

void Query::close()
{
    if (!isActive())
        return;
    // Nothing is posted from here on. Unless a beforeClose handler saves them, a record being
    // edited and changes not yet applied are dropped by closeRows().
    fire(beforeClose);
    closeRows();
    notify(&DataSource::dataSetChanged);
    fire(afterClose);
}

// Empties rows, fields, edit state and change lists, both for close() and after an open() that
// failed halfway. Field pointers handed out earlier die here. The state changes last, so a slot on
// stateChanged sees the set already emptied.
void Query::closeRows()
{
    if (m_openOn)
        m_openOn->unregisterDataSet(this);
    m_openOn = nullptr;
    m_fields.clear();
    m_rows = {};
    m_rowIds = {};
    m_current = -1;
    m_eof = m_bof = true;
    m_editSaved.clear();
    m_fieldModified.clear();
    m_modified = false;
    m_changes.clear();
    m_touched.clear();
    m_history.clear();
    setState(State::Inactive);
}

void Query::execSql()
{
    m_rowsAffected = Executor::execute(database(), sqlText(), [this](const QString &name) { return findParam(name); });
}

// --- Fields ------------------------------------------------------------------------------

QList<Field *> Query::fields() const
{
    QList<Field *> result;
    for (const auto &field : m_fields)
        result.append(field.get());
    return result;
}

Field *Query::findField(const QString &name) const
{
    const int index = fieldIndex(name);
    return index < 0 ? nullptr : m_fields[size_t(index)].get();
}

Field &Query::fieldByName(const QString &name) const
{
    if (Field *field = findField(name))
        return *field;
    throw DatabaseError(QStringLiteral("Campo '%1' não encontrado").arg(name));
}

int Query::fieldIndex(const QString &name) const
{
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i]->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// --- Navigation ----------------------------------------------------------------------------

void Query::requireActive() const
{
    if (!isActive())
        throw DatabaseError(QStringLiteral("Operação não permitida: o conjunto de dados está fechado"));
}

void Query::requireEditing() const
{
    if (m_state != State::Edit && m_state != State::Insert)
        throw DatabaseError(QStringLiteral("O conjunto de dados não está em modo de edição ou inclusão"));
}

void Query::requireModifiable() const
{
    if (!m_cachedUpdates)
        throw DatabaseError(QStringLiteral("Não é possível modificar um conjunto de dados somente leitura"));
}

void Query::fire(const Event &event)
{
    if (event)
        event(*this);
}

void Query::updateEdges()
{
    m_eof = m_bof = isEmpty();
}

void Query::scrollTo(int row)
{
    if (row == m_current)
        return;
    fire(beforeScroll);
    m_current = row;
    notify(&DataSource::currentChanged, m_current);
    fire(afterScroll);
}

void Query::setCurrentRow(int row)
{
    requireActive();
    checkBrowseMode();
    if (isEmpty())
        return;
    // A row out of range goes to the nearest end. Unlike first() and last(), arriving on an end
    // row this way sets neither edge flag.
    scrollTo(std::clamp(row, 0, rowCount() - 1));
    updateEdges();
}

int Query::moveBy(int distance)
{
    requireActive();
    checkBrowseMode();
    if (distance == 0 || isEmpty())
        return 0;
    const int from = m_current;
    scrollTo(std::clamp(from + distance, 0, rowCount() - 1));
    const int moved = m_current - from;
    // An edge is reported only when the move fell short. With 10 rows, moveBy(1) from row 8
    // reaches row 9 and eof stays false; the next moveBy(1) moves 0 and sets it, so a loop on eof
    // handles the last row too.
    m_eof = distance > 0 && moved != distance;
    m_bof = distance < 0 && moved != distance;
    return moved;
}

void Query::first()
{
    requireActive();
    checkBrowseMode();
    if (!isEmpty())
        scrollTo(0);
    m_bof = true;
    m_eof = isEmpty();
}

void Query::last()
{
    requireActive();
    checkBrowseMode();
    if (!isEmpty())
        scrollTo(rowCount() - 1);
    m_eof = true;
    m_bof = isEmpty();
}

void Query::next()
{
    moveBy(1);
    if (isEmpty())
        m_eof = true;
}

void Query::prior()
{
    moveBy(-1);
    if (isEmpty())
        m_bof = true;
}

bool Query::locate(const QString &fieldNames, const QVariant &values, LocateOptions options)
{
    requireActive();
    checkBrowseMode();
    const QStringList names = fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QVariantList list = values.typeId() == QMetaType::QVariantList ? values.toList() : QVariantList{values};
    if (names.isEmpty() || list.size() < names.size())
        throw DatabaseError(QStringLiteral("Locate: campos e valores não correspondem"));
    std::vector<const Field *> keys;
    std::vector<QVariant> targets;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const Field &field = fieldByName(names[i].trimmed());
        keys.push_back(&field);
        try {
            targets.push_back(field.dataType() == FieldType::String ? list[i] : field.convert(list[i]));
        } catch (const std::invalid_argument &) {
            return false;   // a value of the wrong kind matches no row
        }
    }
    for (int row = 0; row < rowCount(); ++row) {
        bool all = true;
        for (size_t k = 0; all && k < keys.size(); ++k)
            all = matches(value(row, keys[k]->index()), targets[k], keys[k]->dataType(), options);
        if (all) {
            scrollTo(row);
            m_eof = m_bof = false;
            return true;
        }
    }
    // A search without a hit leaves the cursor and the edge flags as they are.
    return false;
}

Query::Bookmark Query::bookmark() const
{
    return m_current < 0 ? Bookmark{} : Bookmark{m_rowIds[size_t(m_current)]};
}

void Query::gotoBookmark(const Bookmark &bookmark)
{
    const int row = bookmark.isValid() ? rowIndexOf(bookmark.id) : -1;
    if (row < 0)
        throw DatabaseError(QStringLiteral("Registro não encontrado"));
    setCurrentRow(row);
}

bool Query::bookmarkValid(const Bookmark &bookmark) const
{
    return bookmark.isValid() && rowIndexOf(bookmark.id) >= 0;
}

// Returns -1 for an id that has left the set. The shortcut compares the id stored at that index,
// so after inserts and deletes it merely falls back to the search: with ids 0, 2, 3 left, index 2
// holds 3, and id 2 is found at index 1.
int Query::rowIndexOf(qint64 id) const
{
    // rows keep the order they were read in, so a row's id is usually its index
    if (id < rowCount() && m_rowIds[size_t(id)] == id)
        return int(id);
    const auto it = std::find(m_rowIds.begin(), m_rowIds.end(), id);
    return it == m_rowIds.end() ? -1 : int(it - m_rowIds.begin());
}

// --- Editing ---------------------------------------------------------------------------------

void Query::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    notify(&DataSource::stateChanged, m_state);
}

// m_rows and m_rowIds run in parallel, so both change before sources are told. m_current is left
// to the caller, which must fit it to the shifted rows.
void Query::insertRowAt(int row, qint64 id, const QVariant *values)
{
    m_rows.insertRow(row, values);
    m_rowIds.insert(m_rowIds.begin() + row, id);
    notify(&DataSource::rowInserted, row);
}

void Query::removeRowAt(int row)
{
    m_rows.removeRow(row);
    m_rowIds.erase(m_rowIds.begin() + row);
    notify(&DataSource::rowRemoved, row);
}

std::vector<QVariant> Query::rowValues(int row) const
{
    return m_rows.row(row);
}

void Query::restoreRow(int row, const std::vector<QVariant> &values)
{
    m_rows.setRow(row, values);
    notify(&DataSource::rowChanged, row);
}

Query::Change *Query::changeFor(qint64 id)
{
    const auto it = std::find_if(m_changes.begin(), m_changes.end(), [id](const Change &c) { return c.rowId == id; });
    return it == m_changes.end() ? nullptr : &*it;
}

void Query::endEdit()
{
    m_editSaved.clear();
    m_fieldModified.assign(m_fields.size(), false);
    m_modified = false;
}

void Query::append()
{
    insertRecord(true);
}

void Query::insert()
{
    insertRecord(false);
}

// The new row is in the buffer from the start and in Insert state, so onNewRecord can fill it
// through setFieldValue(). Posting merely records it, and cancel() takes it out again. insert()
// places it before the current row, append() after the last.
void Query::insertRecord(bool atEnd)
{
    requireActive();
    requireModifiable();
    checkBrowseMode();
    fire(beforeInsert);
    fire(beforeScroll);
    const int row = atEnd || m_current < 0 ? rowCount() : m_current;
    insertRowAt(row, m_nextRowId++, nullptr);
    m_current = row;
    m_eof = m_bof = false;
    endEdit();
    setState(State::Insert);
    notify(&DataSource::currentChanged, m_current);
    try {
        fire(onNewRecord);
    } catch (...) {
        // A handler that throws takes the half-made record back out, leaving the set in Browse on
        // a neighbouring row, or at -1 when no row is left.
        removeRowAt(row);
        m_current = std::min(row, rowCount() - 1);
        endEdit();
        setState(State::Browse);
        notify(&DataSource::currentChanged, m_current);
        throw;
    }
    endEdit();   // defaults set for a new record do not count as changes
    fire(afterInsert);
    fire(afterScroll);
}

void Query::edit()
{
    requireActive();
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (isEmpty()) {
        insert();
        return;
    }
    requireModifiable();
    fire(beforeEdit);
    // endEdit() empties m_editSaved, so the copy that cancel() restores must be taken after it.
    endEdit();
    m_editSaved = rowValues(m_current);
    setState(State::Edit);
    fire(afterEdit);
}

void Query::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    runRecordUpdaters();
    postRecord();
}

void Query::postRecord()
{
    fire(beforePost);
    const int row = m_current;
    const qint64 id = m_rowIds[size_t(row)];
    if (m_state == State::Insert) {
        m_changes.push_back({Change::Kind::Inserted, id, {}, {}});
        m_history.push_back({Undo::Kind::RowInserted, id, row, {}});
    } else {
        // The change list holds one entry per row with the values before its first edit, the
        // history one entry per step. A price of 10 posted as 12 and then as 15 leaves one change
        // with old value 10 and two undo steps with 10 and 12. A pending Inserted row stays
        // Inserted however often it is edited.
        if (!changeFor(id))
            m_changes.push_back({Change::Kind::Modified, id, m_editSaved, {}});
        m_history.push_back({Undo::Kind::RowModified, id, row, m_editSaved});
    }
    endEdit();
    setState(State::Browse);
    notify(&DataSource::rowChanged, row);
    fire(afterPost);
}

void Query::cancel()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    fire(beforeCancel);
    const int row = m_current;
    if (m_state == State::Insert) {
        removeRowAt(row);
        // Removing the only row gives min(0, -1), so the cursor becomes -1, as in any empty set.
        m_current = std::min(row, rowCount() - 1);
        updateEdges();
    } else {
        restoreRow(row, m_editSaved);
    }
    const bool moved = m_state == State::Insert;
    endEdit();
    setState(State::Browse);
    if (moved)
        notify(&DataSource::currentChanged, m_current);
    fire(afterCancel);
}

void Query::remove()
{
    requireActive();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (isEmpty())
        throw DatabaseError(QStringLiteral("Não há registro para excluir"));
    requireModifiable();
    fire(beforeDelete);
    const int row = m_current;
    const qint64 id = m_rowIds[size_t(row)];
    if (m_state == State::Edit)
        restoreRow(row, m_editSaved);   // an edit in progress goes with the row
    std::vector<QVariant> values = rowValues(row);
    Change *change = changeFor(id);
    if (change && change->kind == Change::Kind::Inserted) {
        // never stored: nothing to write
        m_changes.erase(m_changes.begin() + (change - m_changes.data()));
    } else {
        // Keeps the old values of an earlier edit beside the last ones: a price read as 10 and
        // posted as 12 is deleted with oldValues 10 and deletedValues 12. Without an earlier
        // change both are the same.
        Change deleted{Change::Kind::Deleted, id, change ? change->oldValues : values, values};
        if (change)
            m_changes.erase(m_changes.begin() + (change - m_changes.data()));
        m_changes.push_back(std::move(deleted));
    }
    // Recorded even when the row's insertion was just dropped from m_changes, so that undoing
    // backwards meets the same positions as before.
    m_history.push_back({Undo::Kind::RowDeleted, id, row, std::move(values)});
    removeRowAt(row);
    m_current = std::min(row, rowCount() - 1);
    updateEdges();
    endEdit();
    setState(State::Browse);
    notify(&DataSource::currentChanged, m_current);
    fire(afterDelete);
    fire(afterScroll);
}

// Settles the record being edited before the cursor leaves it: posted when a field was set,
// otherwise cancelled, so an untouched new record disappears. The updaters must run before
// m_modified is read, because a field they set counts as a change. If beforePost throws, the
// caller does not get to move.
void Query::checkBrowseMode()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    runRecordUpdaters();
    if (m_modified)
        postRecord();
    else
        cancel();
}

void Query::setFieldValue(int column, const QVariant &value)
{
    requireEditing();
    Field &f = *m_fields[size_t(column)];
    // Validation comes before storing, so an onValidate that throws leaves value and flags as they
    // were. onChange follows once the new value is in place.
    if (f.onValidate)
        f.onValidate(f, value);
    m_rows.setValue(m_current, column, value);
    m_fieldModified[size_t(column)] = true;
    m_modified = true;
    notify(&DataSource::fieldChanged, &f);
    if (f.onChange)
        f.onChange(f);
}

QVariant Query::oldFieldValue(int column) const
{
    if (m_current < 0)
        return {};
    // A pending change outranks the current edit: after 10 was posted as 12, a second edit still
    // reports 10. A new record has no old values, posted or not.
    const qint64 id = m_rowIds[size_t(m_current)];
    const auto it = std::find_if(m_changes.begin(), m_changes.end(), [id](const Change &c) { return c.rowId == id; });
    if (it != m_changes.end())
        return it->kind == Change::Kind::Inserted ? QVariant() : it->oldValues[size_t(column)];
    if (m_state == State::Insert)
        return {};
    if (m_state == State::Edit)
        return m_editSaved[size_t(column)];
    return value(m_current, column);
}

bool Query::isFieldModified(int column) const
{
    return column < int(m_fieldModified.size()) && m_fieldModified[size_t(column)];
}

// --- Cached updates --------------------------------------------------------------------------

void Query::setCachedUpdates(bool on)
{
    if (on == m_cachedUpdates)
        return;
    close();
    m_cachedUpdates = on;
}

void Query::applyUpdates()
{
    if (!isActive())
        return;
    checkBrowseMode();
    if (m_changes.empty())
        return;
    if (!m_updateObject)
        throw DatabaseError(QStringLiteral("Não há instruções de atualização para gravar as alterações"));
    // The changes share one guard, committed only after the last of them went through. m_changes
    // stays filled, so the caller follows with commitUpdates() or cancelUpdates(); applying twice
    // would write the same changes again.
    TransactionGuard guard(*m_openOn);
    const std::vector<QVariant> none(m_fields.size());
    for (const Change &change : m_changes) {
        switch (change.kind) {
        case Change::Kind::Inserted:
            m_updateObject->apply(UpdateSql::Kind::Insert, *this, rowValues(rowIndexOf(change.rowId)), none);
            break;
        case Change::Kind::Modified:
            m_updateObject->apply(UpdateSql::Kind::Modify, *this, rowValues(rowIndexOf(change.rowId)), change.oldValues);
            break;
        case Change::Kind::Deleted:
            m_updateObject->apply(UpdateSql::Kind::Delete, *this, change.deletedValues, change.oldValues);
            break;
        }
    }
    guard.commit();
}

void Query::commitUpdates()
{
    // Collects the keys of rows to reread before the list naming them is cleared: those noted by
    // touchRow() and those of inserted or modified rows. Without a key column the lists are still
    // cleared, only the rereading is left out.
    QVariantList keys = std::exchange(m_touched, {});
    const int key = keyColumn();
    if (key >= 0) {
        for (const Change &change : m_changes) {
            if (change.kind == Change::Kind::Deleted)
                continue;
            if (const int row = rowIndexOf(change.rowId); row >= 0)
                keys.push_back(value(row, key));
        }
    }
    m_changes.clear();
    m_history.clear();
    if (key < 0)
        return;
    for (const QVariant &k : std::as_const(keys)) {
        for (int row = 0; row < rowCount(); ++row) {
            // A record in editing is passed over, since rereading it would overwrite what was
            // entered.
            if (row != m_current || m_state == State::Browse) {
                if (!value(row, key).isNull() && value(row, key) == k) {
                    refreshRow(row);
                    break;
                }
            }
        }
    }
}

void Query::applyAndCommitUpdates()
{
    if (!isActive())
        return;
    checkBrowseMode();
    if (m_changes.empty())
        return;
    try {
        applyUpdates();
    } catch (...) {
        // Copied, not referenced, because cancelUpdates() clears m_changes and undoes the row's
        // present values. They are needed afterwards to put the last change back as an open edit,
        // so its input is not lost.
        const Change last = m_changes.back();
        const int row = rowIndexOf(last.rowId);
        const std::vector<QVariant> values = row >= 0 ? rowValues(row) : std::vector<QVariant>{};
        // For a new row the place it was inserted at serves, not its present index, which other
        // pending changes may have shifted.
        int position = row;
        for (const Undo &undo : m_history) {
            if (undo.rowId == last.rowId && undo.kind == Undo::Kind::RowInserted)
                position = undo.position;
        }
        cancelUpdates();
        reopenChange(last, values, position);
        throw;
    }
    commitUpdates();
}

// The state is set directly, because notifications are off and setState() would lose its signal;
// both signals follow after enableControls(). An insertion place beyond the restored rows is
// clamped: place 5 with 3 rows left becomes 3, the end.
void Query::reopenChange(const Change &change, const std::vector<QVariant> &values, int position)
{
    if (change.kind == Change::Kind::Deleted)
        return;   // cancelUpdates() brought it back
    disableControls();
    if (change.kind == Change::Kind::Inserted) {
        position = std::clamp(position, 0, rowCount());
        insertRowAt(position, change.rowId, values.data());
        m_current = position;
        endEdit();
        // Marks the record as changed, so checkBrowseMode() posts it instead of cancelling it.
        m_modified = true;
        m_state = State::Insert;
    } else {
        const int row = rowIndexOf(change.rowId);
        if (row < 0) {
            enableControls();
            return;
        }
        m_current = row;
        endEdit();
        m_editSaved = rowValues(row);
        m_rows.setRow(row, values);
        for (size_t i = 0; i < m_fields.size(); ++i) {
            // Two nulls count as unchanged even when their variant types differ.
            const bool changed = !(values[i].isNull() && m_editSaved[i].isNull()) && values[i] != m_editSaved[i];
            m_fieldModified[i] = changed;
            m_modified = m_modified || changed;
        }
        m_state = State::Edit;
    }
    m_eof = m_bof = false;
    enableControls();
    notify(&DataSource::stateChanged, m_state);
    notify(&DataSource::currentChanged, m_current);
}

// Marks a row by its key for rereading at the next commitUpdates(). A null key would match no row
// there and is dropped.
void Query::touchRow(const QVariant &key)
{
    if (!key.isNull())
        m_touched.push_back(key);
}

// The result is -1 without a usable key, also when the key is not among the columns; refreshRow()
// and commitUpdates() then reread nothing.
int Query::keyColumn() const
{
    if (!m_updateObject || !m_updateObject->writesTable())
        return -1;
    return fieldIndex(m_updateObject->key());
}

bool Query::refreshRow(int row)
{
    const int key = keyColumn();
    if (!isActive() || key < 0 || row < 0 || row >= rowCount())
        return false;
    // the statement's own columns and joins, narrowed to the row's key
    const QString keyParam = QStringLiteral("VELQA_ROW_KEY__");
    // With key ID this gives select * from (the statement) velqa_row where ID = :VELQA_ROW_KEY__.
    // The line break before the closing parenthesis keeps a line comment at the end of the
    // statement from swallowing it.
    const QString text = QStringLiteral("select * from (\n") + sqlText() + QStringLiteral("\n) velqa_row where ")
        + m_updateObject->key() + QStringLiteral(" = :") + keyParam;
    Param keyValue(keyParam);
    keyValue.setDataType(field(key).dataType() == FieldType::Float ? ParamType::Float : ParamType::Unknown);
    keyValue.setValue(value(row, key));
    std::vector<FieldType> types;
    for (const auto &f : m_fields)
        types.push_back(f->dataType());
    RowBuffer fresh(types);
    bool found = false;
    {
        // a failure here must not spoil a transaction the caller goes on with
        std::optional<TransactionGuard> savepoint;
        if (m_openOn->inTransaction())
            savepoint.emplace(*m_openOn);
        // The extra name is answered here without touching m_params; the statement's own
        // parameters come from findParam() with their current values.
        SelectResult result = Executor::select(*m_openOn, text, [&](const QString &name) -> const Param * {
            return name.compare(keyParam, Qt::CaseInsensitive) == 0 ? &keyValue : findParam(name);
        });
        // Values go into the row by position, so a result with another column count cannot be
        // used.
        if (result.columns().size() != m_fields.size())
            return false;
        found = result.readRow(fresh);
        if (found && result.readRow(fresh))
            found = false;   // the key does not single the row out
        while (result.readRow(fresh)) {
        }
        if (savepoint)
            savepoint->commit();
    }
    if (!found)
        return false;
    restoreRow(row, fresh.row(0));
    return true;
}

// Undoes the history from the newest step to the oldest, because a recorded position holds only
// once the later steps are gone. With rows A and B, deleting A at 0 and then B at 0 is undone by
// putting B at 0 and then A at 0, which gives the old order. An open edit is cancelled first, as
// it is not in the history.
void Query::cancelUpdates()
{
    if (!isActive())
        return;
    cancel();
    disableControls();
    for (auto it = m_history.rbegin(); it != m_history.rend(); ++it) {
        switch (it->kind) {
        case Undo::Kind::RowInserted:
            if (const int row = rowIndexOf(it->rowId); row >= 0)
                removeRowAt(row);
            break;
        case Undo::Kind::RowModified:
            if (const int row = rowIndexOf(it->rowId); row >= 0)
                restoreRow(row, it->values);
            break;
        case Undo::Kind::RowDeleted:
            insertRowAt(it->position, it->rowId, it->values.data());
            break;
        }
    }
    m_changes.clear();
    m_history.clear();
    m_touched.clear();
    // The cursor keeps its index, not its row, cut to the rows now present.
    m_current = isEmpty() ? -1 : std::clamp(m_current, 0, rowCount() - 1);
    updateEdges();
    enableControls();
}

// --- Data sources ----------------------------------------------------------------------------

void Query::disableControls()
{
    ++m_disableCount;
}

// Calls nest, and only the outermost one reports. It sends dataSetChanged because signals raised
// in the meantime were dropped, so sources have to read the set anew. A surplus call does nothing.
void Query::enableControls()
{
    if (m_disableCount > 0 && --m_disableCount == 0)
        notify(&DataSource::dataSetChanged);
}

void Query::addSource(DataSource *source)
{
    if (!m_sources.contains(source))
        m_sources.append(source);
}

void Query::removeSource(DataSource *source)
{
    m_sources.removeOne(source);
}

void Query::runRecordUpdaters()
{
    const QList<DataSource *> sources = m_sources;
    for (DataSource *source : sources)
        source->runUpdaters();
}

// Sends one DataSource signal, given as a member pointer, to the attached sources. The loop runs
// on a copy of the list, so a slot that calls addSource() or removeSource() does not disturb it.
template<typename Signal, typename... Values>
void Query::notify(Signal signal, const Values &...values)
{
    if (m_disableCount > 0)
        return;
    const QList<DataSource *> sources = m_sources;
    for (DataSource *source : sources)
        Q_EMIT(source->*signal)(values...);
}

} // namespace data
