#include "TableHeader1.h"

#include "shell/StaticVersion.h"

namespace ombrel::export_ {

TableHeader1::TableHeader1(const QString &connectionName)
    : TableHeader(Options{
          .connectionName = [connectionName] { return connectionName; },
          .footerTitle = QStringLiteral("Velmiron ") + shell::StaticVersion::productDisplayName,
          .logo = QImage(logoResource),
      }),
      m_connectionName(connectionName)
{
}

} // namespace ombrel::export_
