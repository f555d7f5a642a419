#pragma once

#include "TableHeader.h"

namespace ombrel::export_ {

// The painter of exports that a saved task runs without a window: the connection name is
// the task's, and the footer shows "Velmiron " and the product's display name.
class TableHeader1 : public TableHeader
{
public:
    explicit TableHeader1(const QString &connectionName);

    QString connectionName() const { return m_connectionName; }

private:
    QString m_connectionName;
};

} // namespace ombrel::export_
