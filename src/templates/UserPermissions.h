#pragma once
// The connected user's insert, update and delete restrictions, as the host
// ERP's package answers them on the server (1 = denied; anything else,
// Null included, allows the operation). Read by the list and record templates.

struct UserPermissions {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    //! Runs the permission query on Data_Base with a query of its own, freed
    //! also on failure; a failure propagates.
    static UserPermissions read();
};
