#pragma once

#include "sql/Pair.h"

#include <QList>
#include <QString>

namespace ombrel::sql {

// One "do" clause of an UPDATE ENTRY statement: its command as written ("add", "replace",
// "delete" in any case) and its attributes: name/value pairs, or bare names (pairs without
// a value) for whole attributes to remove.
class UpdateSet
{
public:
    UpdateSet() = default;
    UpdateSet(const QString &cmd, const QList<Pair> &attribs) : cmd(cmd), attribs(attribs) {}

    QString getCmd() const { return cmd; }
    void setCmd(const QString &c) { cmd = c; }
    const QList<Pair> &getAttribs() const { return attribs; }
    QList<Pair> &getAttribs() { return attribs; }
    void setAttribs(const QList<Pair> &a) { attribs = a; }

    bool operator==(const UpdateSet &other) const = default;

private:
    QString cmd;
    QList<Pair> attribs;
};

} // namespace ombrel::sql
