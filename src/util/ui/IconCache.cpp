/*
 * Fills and empties the one process-wide set of entry icons and cursors. Images are found by
 * position alone: the path list, the enum in the header and the loaded list run in the same order.
 * Loading needs a running QGuiApplication, since it makes pixmaps and cursors.
 */
#include "IconCache.h"

#include <QImage>
#include "util/LogCategories.h"

// Stays outside the namespace because Q_INIT_RESOURCE declares a function that must resolve at
// global scope.
static void initIconResources()
{
    Q_INIT_RESOURCE(images);
}

namespace ombrel::util::ui {

// A path's position is its Icon value, so a new one goes at the end, together with its enumerator.
const QStringList IconCache::stockImageLocations = {
    QStringLiteral("images/Icon_ClosedFolder_Empty_16x16.gif"),
    QStringLiteral("images/Icon_OpenFolder_Empty_16x16.gif"),
    QStringLiteral("images/Attributes_16x16.gif"),
    QStringLiteral("images/User_16x16.gif"),
    QStringLiteral("images/Group_16x16.gif"),
    QStringLiteral("images/Checked_16x16.gif"),
    QStringLiteral("images/Unchecked_16x16.gif"),
    QStringLiteral("images/Certificate_16x13.gif"),
    QStringLiteral("images/Icon_ClosedFolder_16x16.gif"),
    QStringLiteral("images/Icon_OpenFolder_16x16.gif"),
    QStringLiteral("images/Checked_16x16_2.gif"),
    QStringLiteral("images/Unchecked_16x16_2.gif"),
    QStringLiteral("images/Print_Server_16x16.gif"),
    QStringLiteral("images/Icon_ClosedFolder_16x16.gif"),
    QStringLiteral("images/Group_Disabled_16x16.gif"),
    QStringLiteral("images/User_Disabled_16x16.gif"),
    QStringLiteral("images/Contact_Disabled_16x16.gif"),
    QStringLiteral("images/Computer_Disabled_16x16.gif"),
    QStringLiteral("images/Shared_Folder_Disabled_16x16.gif"),
    QStringLiteral("images/Computer_16x16.gif"),
    QStringLiteral("images/Shared_Folder_16x16.gif"),
    QStringLiteral("images/Contact_16x16.gif"),
    QStringLiteral("images/Alias_16x16.gif"),
    QStringLiteral("images/Server_16x16.gif"),
    QStringLiteral("images/Print_16x16.gif"),
    QStringLiteral("images/Certificate_16x16.gif"),
    QStringLiteral("images/User_LockedOut_16x16.gif"),
    QStringLiteral("images/RemoveFromEntry.gif"),
    QStringLiteral("images/AddToEntry.gif"),
    QStringLiteral("images/Group_41x16.gif"),
    QStringLiteral("images/PrinterDisabled_16x16.gif"),
    QStringLiteral("images/Type_16x16.gif"),
    QStringLiteral("images/EditorArea_16x16.gif"),
    QStringLiteral("images/group_inherted.gif"),
};

IconCache &IconCache::instance()
{
    static IconCache cache;
    return cache;
}

void IconCache::initResources()
{
    // The comma expression makes the static initialiser run the registration once per process,
    // before the first ":/" path is read.
    static const bool registered = (initIconResources(), true);
    Q_UNUSED(registered);
    if (stockImages.isEmpty()) {
        // Each entry is loaded on its own, so 8 and 13 are two objects of one file.
        for (const QString &path : stockImageLocations) {
            QPixmap image = QPixmap::fromImage(QImage(QStringLiteral(":/") + path));
            if (image.isNull()) {
                qCWarning(util::lcUtil, "stock image \"%s\" is missing or unreadable; a placeholder is shown",
                          qPrintable(path));
                // The placeholder keeps later positions right: if the file for 5 fails, unchecked
                // is still found at 6.
                image = QPixmap(10, 10);
                image.fill(Qt::red);
            }
            stockImages.append(image);
        }
    }
    // Tested apart from the images, so either list is refilled when it alone is empty.
    if (stockCursors.isEmpty())
        stockCursors = {std::nullopt, QCursor(Qt::WaitCursor)};
}

// Empty lists make the next initResources() load everything again; the resource registration
// stays.
void IconCache::freeResources()
{
    stockImages.clear();
    stockCursors.clear();
}

} // namespace ombrel::util::ui
