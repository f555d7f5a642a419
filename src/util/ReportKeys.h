#pragma once

#include <QString>

namespace ombrel::util {

// The keys and texts of a report row's cells, shared by the row builder
// (export/reports/ReportCells) and the rendering helpers of CommonUtil, which sits above it.
namespace reportkeys {
inline const QString dnAttribute = QStringLiteral("dn");
// Sorts before any lower-case attribute name.
inline const QString dnReportKey = QStringLiteral("AAACdn");
inline const QString binaryData = QStringLiteral("{Binary Data}");
inline const QString separator = QStringLiteral("_$%$_");
} // namespace reportkeys

} // namespace ombrel::util
