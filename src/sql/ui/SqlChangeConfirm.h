#pragma once

#include "sql/SqlStatementRunner.h"

#include <QString>

#include <memory>

class QWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::sql::ui {

// The UPDATE or DELETE of the SQL pane on the tab `browser`: the engine finds the entries and
// keeps the changes pending; the confirmation dialog applies them only after its Yes. Nothing
// found: a message box says so (noRecordTitle, noRecordText) and nothing changes.
inline const QString noRecordTitle = QStringLiteral("No Record Found");
inline const QString noRecordText = QStringLiteral("No Record(s) Found, please check your sql statement");
void confirmSqlChange(QWidget *parent, const std::shared_ptr<browser::OmbrelBrowser> &browser,
                      const SqlStatementRunner::ChangeRequest &change);

} // namespace ombrel::sql::ui
