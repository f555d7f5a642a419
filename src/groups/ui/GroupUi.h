#pragma once

#include "ldap/LDAPModification.h"

#include <QDialog>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::groups::ui {

// What the membership windows share: the open windows of a tab, the DN picker, the start
// of one membership change, the clipboard and the images.
class GroupUi
{
public:
    // The membership windows a connection tab has open (at most one of each kind).
    struct OpenWindows
    {
        QPointer<QDialog> groupMemberShipDialog;
        QPointer<QDialog> userGroupMembership;
        QPointer<QDialog> showNestedMemberOfListDialog;
        QPointer<QDialog> showNestedMembersListDialog;
    };
    // UI thread only.
    static OpenWindows &openWindowsOf(const browser::OmbrelBrowser &browser);
    // Whether the window is open; when it is, it is raised and given the focus.
    static bool focusIfOpen(const QPointer<QDialog> &window);

    // Picks entries of the tab's directory ("Browse Directory Tree"); none when the picker
    // was not closed with OK. Tests replace it.
    using Picker = std::function<std::optional<QStringList>(QWidget *parent, const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                                            bool multiSelection)>;
    static Picker &picker();

    // Starts one membership change behind its own progress window ("Group Administration",
    // "Modifying Group, please wait..", "Unable to modify the group associations").
    // `membersForm`: the members tab's form of the operation (group first). On success
    // `succeeded` runs on the UI thread while `context` lives.
    static void startChange(QWidget *parent, const std::shared_ptr<browser::OmbrelBrowser> &browser,
                            ldap::LDAPModification::Op op, const QString &memberDn, const QString &groupDn,
                            bool membersForm, QObject *context, std::function<void()> succeeded);

    static void toClipboard(const QString &text);
    static QIcon image(const QString &path);
    static QIcon stockImage(int number);

    // The message and headings of a failed list.
    static const QString listError;  // "Error Occured while listing groups"
};

} // namespace ombrel::groups::ui
