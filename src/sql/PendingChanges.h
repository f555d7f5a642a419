#pragma once

#include "ldap/LDAPModification.h"
#include "sql/table/AttributeDO.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::sql {

// What a modifying statement found and would do, waiting for the user's confirmation: the
// entries (in the order they are to be changed), the modifications, whether values are
// regenerated per entry, and the session. Nothing is applied before confirm() is called.
struct PendingChanges
{
    enum class Kind { Modify, Delete };
    Kind kind = Kind::Modify;
    QList<table::AttributeDO> entries;
    QList<ldap::LDAPModification> modifications;
    QList<bool> regenerate;  // per modification: its value is a word rendered for each entry
    QString connectionName;
    std::shared_ptr<ldap::LDAPConnection> session;

    bool isEmpty() const { return entries.isEmpty(); }
    QStringList dns() const;
};

// The outcome of one confirmed run: each entry's row with its error message (empty when the
// change was applied), and the counts.
struct AppliedChanges
{
    QList<table::AttributeDO> rows;
    int count = 0;
    int errorsCount = 0;
};

// Applies the confirmed change to one entry; a refusal throws its LDAPException.
void applyPendingChange(const PendingChanges &changes, const QString &dn);

// Applies confirmed changes entry by entry, going on after a refused entry (its error is kept
// in its row), and counts successes and failures. `stop` is asked before each entry (Cancel).
AppliedChanges applyPendingChanges(const PendingChanges &changes, const std::function<bool()> &stop = {});

// Orders DNs deepest first, so that a subtree is deleted leaves before their parents.
QList<table::AttributeDO> deepestFirst(QList<table::AttributeDO> entries);

// Makes the status-table row of an entry found (its DN, an empty status).
table::AttributeDO entryRow(const QString &dn);

} // namespace ombrel::sql
