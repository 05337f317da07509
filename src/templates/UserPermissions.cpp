/*
 * Reads three flags from the server in one query and turns them into booleans. NVL makes a missing
 * flag 0, and a flag denies when it equals 1.
 */
#include "UserPermissions.h"

#include "Field.h"
#include "Query.h"

UserPermissions UserPermissions::read()
{
    data::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql({QStringLiteral("SELECT NVL(velqa.pkg_velqa.get_NO_INSERT,0) NO_INSERT, "
                                 "NVL(velqa.pkg_velqa.get_NO_UPDATE,0) NO_UPDATE, "
                                 "NVL(velqa.pkg_velqa.get_NO_DELETE,0) NO_DELETE from DUAL")});
    query.open();
    const auto denied = [&](const char *name) {
        return query.fieldByName(QLatin1String(name)).asFloat() == 1;
    };
    // The values fill the struct in its declaration order.
    return {denied("NO_INSERT"), denied("NO_UPDATE"), denied("NO_DELETE")};
}
