#pragma once

#include "sql/SqlStatementRunner.h"

#include <memory>

class QWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::sql::ui {

// The UPDATE or DELETE of the SQL pane on the tab `browser`: the engine finds the entries and
// keeps the changes pending; the confirmation dialog applies them only after its Yes. Nothing
// found: nothing is shown and nothing changes.
void confirmSqlChange(QWidget *parent, const std::shared_ptr<browser::OmbrelBrowser> &browser,
                      const SqlStatementRunner::ChangeRequest &change);

} // namespace ombrel::sql::ui
