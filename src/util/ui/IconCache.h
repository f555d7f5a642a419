#pragma once

#include <QCursor>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <optional>

namespace ombrel::util::ui {

// The stock images of entry kinds (users, groups, containers ...), loaded once when the main
// window is built and shared by every tree, table and list: all items of one kind show one
// image object. Read the image at a named index after initResources().
class IconCache
{
public:
    enum Icon {
        iconClosedFolderEmpty = 0,
        iconOpenFolderEmpty = 1,
        attributes = 2,
        usergold = 3,
        groupgold = 4,
        checked = 5,
        unchecked = 6,
        certificate = 7,
        iconClosedFolder = 8,
        iconOpenFolder = 9,
        checked_2 = 10,
        unchecked_2 = 11,
        print_Server = 12,
        domain = 13,
        groupDisabled = 14,
        userDisabled = 15,
        contactDisabled = 16,
        computerDisabled = 17,
        sharedFolderDisabled = 18,
        computer = 19,
        sharedFolder = 20,
        contact = 21,
        alias = 22,
        server = 23,
        printer = 24,
        x509userCertificate = 25,
        userLockedOut = 26,
        removeFromEntry = 27,
        addToEntry = 28,
        grouplong = 29,
        printerDisabled = 30,
        objectType = 31,
        editorArea = 32,
        groupinherited = 33,
    };
    static constexpr int cursorDefault = 0;
    static constexpr int cursorWait = 1;

    // The resource paths, by icon number.
    static const QStringList stockImageLocations;

    static IconCache &instance();

    // Loads the 34 images and the cursors unless loaded already. A missing or unreadable
    // file becomes a 10 x 10 red placeholder (one log line); it never stops the start-up.
    void initResources();
    // Drops every image and cursor; a second call does nothing.
    void freeResources();

    // Empty until initResources().
    QList<QPixmap> stockImages;
    // cursorDefault holds none (the widget's default cursor); cursorWait the wait cursor.
    QList<std::optional<QCursor>> stockCursors;

private:
    IconCache() = default;
};

} // namespace ombrel::util::ui
