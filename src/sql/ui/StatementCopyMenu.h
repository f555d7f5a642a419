#pragma once

#include "sql/StatementCopy.h"

#include <QStringList>

#include <functional>
#include <memory>

class QMenu;
class QWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::sql::ui {

// The statement copy commands of a connection tab's entry tree: "Copy Select Statement",
// "Copy Update Statement" (each with a base, one-level and subtree item), "Copy Insert
// Statement" and "Copy Delete Statement" (three items). They put the statements of the
// selected entries, in selection order, on the clipboard; nothing runs.
struct StatementCopySource
{
    std::weak_ptr<browser::OmbrelBrowser> browser;
    std::function<QStringList()> selectedDns;
};
void addSelectStatementMenu(QMenu *menu, QWidget *owner, StatementCopySource source);

// One command. Update and Insert read every entry once (base scope, on the browser's
// session) so that each statement lists its own entry's values, then build the text on the
// UI thread; Select and Delete need no read. A DN the dialect cannot carry is left out and
// named in a message; a lost connection opens the reconnect prompt alone and copies nothing.
// `done` runs once the clipboard holds the text (or nothing was copied).
void copyStatements(QWidget *owner, const std::shared_ptr<browser::OmbrelBrowser> &browser, const QStringList &dns,
                    StatementCopy::Kind kind, int scope, std::function<void()> done = {});

} // namespace ombrel::sql::ui
