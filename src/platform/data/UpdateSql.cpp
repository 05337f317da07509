#include "UpdateSql.h"

#include "DatabaseError.h"
#include "Executor.h"
#include "Param.h"
#include "Query.h"
#include "StatementParams.h"

#include <memory>

namespace data {
namespace {

ParamType paramType(FieldType type)
{
    switch (type) {
    case FieldType::Float:
        return ParamType::Float;
    case FieldType::String:
        return ParamType::String;
    case FieldType::DateTime:
        return ParamType::DateTime;
    case FieldType::Boolean:
        return ParamType::Boolean;
    case FieldType::Blob:
        return ParamType::Blob;
    case FieldType::Unknown:
        break;
    }
    return ParamType::Unknown;
}

const char *kindName(UpdateSql::Kind kind)
{
    switch (kind) {
    case UpdateSql::Kind::Insert:
        return "inclusão";
    case UpdateSql::Kind::Modify:
        return "alteração";
    case UpdateSql::Kind::Delete:
        return "exclusão";
    }
    return "";
}

} // namespace

UpdateSql::UpdateSql(QObject *parent)
    : QObject(parent)
{
}

QStringList UpdateSql::sql(Kind kind) const
{
    switch (kind) {
    case Kind::Insert:
        return m_insert;
    case Kind::Modify:
        return m_modify;
    case Kind::Delete:
        return m_delete;
    }
    return {};
}

void UpdateSql::setSql(Kind kind, const QStringList &lines)
{
    switch (kind) {
    case Kind::Insert:
        m_insert = lines;
        break;
    case Kind::Modify:
        m_modify = lines;
        break;
    case Kind::Delete:
        m_delete = lines;
        break;
    }
}

void UpdateSql::apply(Kind kind, Query &query, const std::vector<QVariant> &values,
                      const std::vector<QVariant> &oldValues) const
{
    const QString text = sql(kind).join(QLatin1Char('\n'));
    if (text.trimmed().isEmpty())
        throw DatabaseError(QStringLiteral("Não há instrução de %1 para gravar a alteração").arg(QString::fromUtf8(kindName(kind))));

    // :COL is the row's value of COL, :OLD_COL the value it was read with
    std::vector<std::unique_ptr<Param>> params;
    for (const QString &name : StatementParams::names(text)) {
        const bool old = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
        const Field &field = query.fieldByName(old ? name.mid(4) : name);
        auto param = std::make_unique<Param>(name);
        param->setDataType(paramType(field.dataType()));
        param->setValue((old ? oldValues : values)[size_t(field.index())]);
        params.push_back(std::move(param));
    }
    const auto lookup = [&params](const QString &name) -> const Param * {
        for (const auto &param : params) {
            if (param->name().compare(name, Qt::CaseInsensitive) == 0)
                return param.get();
        }
        return nullptr;
    };
    const int rows = Executor::execute(query.database(), text, lookup);
    if (rows == 0)
        throw DatabaseError(QStringLiteral("O registro não foi encontrado: foi alterado ou excluído por outro usuário"));
    if (rows > 1)
        throw DatabaseError(QStringLiteral("A gravação alcançou %1 registros em vez de um").arg(rows));
}

} // namespace data
