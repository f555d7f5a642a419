/*
 * Fills menus of catalogue queries on demand, one level at a time. The first level lists the
 * categories; opening a category calls fillSecondContextMenu(), and fillThirdContextMenu() writes
 * the query entries, either straight into the category or into a second-level submenu. Rows are
 * read from the source again as each menu opens, and the handlers carry their own copy of the
 * context, because the caller's may be gone by then.
 */
#include "CatalogueMenus.h"

#include "util/ui/SWTResourceManager.h"
#include "util/ui/UserText.h"

#include <QMenu>
#include <QSet>

namespace ombrel::shell::ui {

using util::dos::SQLQueryDO;

namespace {

// Empties a menu that is filled anew on every opening, its submenus included.
void resetMenu(QMenu *menu)
{
    // clear() deletes only actions the menu owns. Submenus are child menus that survive it, so
    // they are gathered first and deleted, or each opening would leave another set behind.
    const auto subs = menu->findChildren<QMenu *>(Qt::FindDirectChildrenOnly);
    menu->clear();
    qDeleteAll(subs);
}

} // namespace

void CatalogueMenus::fillFirstContextMenu(bool forReports, QMenu *menu, const Context &context)
{
    resetMenu(menu);
    if (!context.hasBrowser) {
        if (!context.windowsPlatform && context.customizeSearchBase) {
            context.customizeSearchBase->setEnabled(false);
            menu->addAction(context.customizeSearchBase);
        }
        return;
    }
    if (context.activeDirectoryOrAdam)
        return;
    const QList<SQLQueryDO> rows = context.source ? context.source(forReports) : QList<SQLQueryDO>();
    QStringList categories;
    bool nullMet = false;
    for (const SQLQueryDO &row : rows) {
        // An absent name counts as one name of its own.
        if (row.categoryName.isNull() ? nullMet : categories.contains(row.categoryName))
            continue;
        // A null QString compares equal to an empty one, so the list alone could not keep the two
        // apart.
        if (row.categoryName.isNull())
            nullMet = true;
        else
            categories << row.categoryName;
        QMenu *sub = menu->addMenu(util::ui::mnemonicSafe(row.categoryName));
        // The raw name is kept for matching rows; the menu text has been through mnemonicSafe()
        // and need not be equal to it.
        const QString category = row.categoryName;
        QObject::connect(sub, &QMenu::aboutToShow, sub, [forReports, category, sub, context] {
            fillSecondContextMenu(forReports, category, sub, context);
        });
    }
    menu->addSeparator();
    if (context.customizeSearchBase) {
        context.customizeSearchBase->setEnabled(true);
        menu->addAction(context.customizeSearchBase);
    }
}

void CatalogueMenus::fillSecondContextMenu(bool forReports, const QString &category, QMenu *menu,
                                           const Context &context)
{
    resetMenu(menu);
    const QList<SQLQueryDO> rows = context.source ? context.source(forReports) : QList<SQLQueryDO>();
    bool directDone = false;
    QStringList levels;
    for (const SQLQueryDO &row : rows) {
        if (row.categoryName != category)
            continue;
        // Only a second level that is empty but not null opens the direct block. One call writes
        // all its rows, hence directDone: with levels empty, X, empty, Y, the first row writes
        // both direct queries and the third adds nothing.
        if (row.secondLevelName.isEmpty() && !row.secondLevelName.isNull()) {
            if (!directDone) {
                directDone = true;
                fillThirdContextMenu(forReports, true, category, QString(""), menu, context, rows);
                menu->addSeparator();
            }
        } else if (!row.secondLevelName.isEmpty() && !levels.contains(row.secondLevelName)) {
            levels << row.secondLevelName;
            QMenu *sub = menu->addMenu(util::ui::mnemonicSafe(row.secondLevelName));
            const QString level = row.secondLevelName;
            QObject::connect(sub, &QMenu::aboutToShow, sub, [forReports, category, level, sub, context] {
                // This level holds no submenus, so a plain clear() is enough.
                sub->clear();
                const QList<SQLQueryDO> again = context.source ? context.source(forReports) : QList<SQLQueryDO>();
                fillThirdContextMenu(forReports, false, category, level, sub, context, again);
            });
        }
    }
}

void CatalogueMenus::fillThirdContextMenu(bool forReports, bool direct, const QString &category,
                                          const QString &secondLevel, QMenu *menu, const Context &context,
                                          const QList<SQLQueryDO> &rows)
{
    if (!direct && secondLevel.isEmpty())
        return;
    bool first = true;
    for (const SQLQueryDO &row : rows) {
        if (row.categoryName != category || row.secondLevelName != secondLevel)
            continue;
        QAction *a = menu->addAction(util::ui::mnemonicSafe(row.queryName));
        if (!row.imageName.isEmpty())
            a->setIcon(QIcon(util::ui::SWTResourceManager::getImage(QStringLiteral("ombrel::shell::OmbrelMainApp"),
                                                                    row.imageName)));
        // The entry may be chosen long after the list has gone, so it holds its own row.
        const SQLQueryDO copy = row;
        const Runner runner = context.runner;
        QObject::connect(a, &QAction::triggered, menu, [runner, copy, forReports] {
            if (runner)
                runner(copy, forReports);
        });
        // Three direct queries give the first, a line, then the other two; the caller adds the
        // closing line.
        if (direct && first)
            menu->addSeparator();
        first = false;
    }
}

} // namespace ombrel::shell::ui
