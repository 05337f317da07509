#pragma once
// The check that guards a modal opening of the costing window: the
// workstation's clock may differ from the server's by at most 3 hours
// (0.125 day), both bounds included.

#include <QDateTime>

namespace module {

inline bool clockWithinTolerance(const QDateTime &server, const QDateTime &local)
{
    constexpr qint64 tolerance = 3 * 60 * 60 * 1000;
    const qint64 difference = server.msecsTo(local);
    return difference >= -tolerance && difference <= tolerance;
}

} // namespace module
