#pragma once

#include "LDAPControl.h"
#include "LDAPReferralHandler.h"

#include <memory>

namespace ombrel::ldap {

// The settings a search runs under. Time limits of 0 and a result limit of 0 mean none.
struct LDAPSearchConstraints
{
    enum Dereference { DEREF_NEVER = 0, DEREF_SEARCHING = 1, DEREF_FINDING = 2, DEREF_ALWAYS = 3 };

    int timeLimitMs = 0;        // client side: how long to wait for the server
    int serverTimeLimit = 0;    // seconds, sent in the request
    int dereference = DEREF_NEVER;
    int maxResults = 1000;      // sent as the request's size limit
    bool referralFollowing = false;
    int batchSize = 1;
    int hopLimit = 10;
    std::shared_ptr<LDAPReferralHandler> referralHandler;
    LDAPControls controls;      // server controls sent with each request

    int getTimeLimit() const { return timeLimitMs; }
    int getServerTimeLimit() const { return serverTimeLimit; }
    int getDereference() const { return dereference; }
    int getMaxResults() const { return maxResults; }
    bool getReferralFollowing() const { return referralFollowing; }
    int getBatchSize() const { return batchSize; }
    int getHopLimit() const { return hopLimit; }
    const LDAPControls &getControls() const { return controls; }
    void setControls(const LDAPControls &c) { controls = c; }

    // These settings for a search that finds the entries a write will change (the entries of
    // a statement's WHERE, the entry a statement or an import names): aliases never
    // dereferenced, no referral following and ManageDsaIT as the only control, so that an
    // alias or referral object is found as the entry it is and never leads to an entry nobody
    // named. The time and result limits stay as they are.
    LDAPSearchConstraints forWriteTargets() const
    {
        LDAPSearchConstraints c = *this;
        c.dereference = DEREF_NEVER;
        c.referralFollowing = false;
        c.controls = {LDAPControl::manageDsaIT()};
        return c;
    }

    // These settings for a walk over a subtree (copy, move, delete, overwrite, counts): those
    // of forWriteTargets without any time or result limit of the client, so that alias and
    // referral objects are entries of the subtree like any other and never a way out of it.
    LDAPSearchConstraints forSubtreeWalk() const
    {
        LDAPSearchConstraints c = forWriteTargets();
        c.timeLimitMs = 0;
        c.serverTimeLimit = 0;
        c.maxResults = 0;
        return c;
    }
};

} // namespace ombrel::ldap
