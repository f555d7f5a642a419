#pragma once

#include "util/dos/SQLQueryDO.h"

#include <QList>

#include <functional>

class QAction;
class QMenu;

namespace ombrel::shell::ui {

// The "Predefined Searches" and "Reports" menus: emptied and filled from the built-in
// catalogue each time they open, grouped by category and second level, for the connection
// in front. This edition offers the catalogue of servers that are neither Active Directory
// nor AD LDS; for those the menus stay empty.
class CatalogueMenus
{
public:
    // Reads the catalogue rows for the connection in front.
    using Source = std::function<QList<util::dos::SQLQueryDO>(bool forReports)>;
    // Runs the chosen row.
    using Runner = std::function<void(const util::dos::SQLQueryDO &row, bool forReports)>;

    struct Context
    {
        bool hasBrowser = false;
        bool activeDirectoryOrAdam = false;
        bool windowsPlatform = false;
        Source source;
        Runner runner;
        // The "Customize Search Base.." action of the menu's kind.
        QAction *customizeSearchBase = nullptr;
    };

    // The top level: one submenu per category (filled when it opens), a separator and the
    // "Customize Search Base.." action. Without a connection in front the menu holds only
    // that action, disabled (nothing at all on Windows).
    static void fillFirstContextMenu(bool forReports, QMenu *menu, const Context &context);
    // A category: its queries without a second level (the first one followed by a
    // separator, the block closed by one), and one submenu per second level, in the order
    // of their first rows.
    static void fillSecondContextMenu(bool forReports, const QString &category, QMenu *menu, const Context &context);
    static void fillThirdContextMenu(bool forReports, bool direct, const QString &category,
                                     const QString &secondLevel, QMenu *menu, const Context &context,
                                     const QList<util::dos::SQLQueryDO> &rows);
};

} // namespace ombrel::shell::ui
