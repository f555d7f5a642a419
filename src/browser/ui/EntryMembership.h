#pragma once

#include "browser/OmbrelAttribute.h"

#include <QList>
#include <QString>

#include <optional>

namespace ombrel::browser::ui {

class OmbrelBrowserView;

// The membership windows for one entry named by its DN, on the session of the tab `view`
// (whichever tab is in front): the trees of search results and the rows of reports open them
// for their own entries, not for the Table View's selection. A window of the kind that the
// tab already has open gets the focus (the nested views show the new entry). `rows` are the
// entry's attribute rows when they are at hand; without them the entry is read first (the
// member-of windows of Active Directory need its primary group).
class EntryMembership
{
public:
    EntryMembership() = delete;
    using Rows = std::optional<QList<OmbrelAttribute>>;

    static void memberOf(OmbrelBrowserView &view, const QString &dn, const Rows &rows = std::nullopt);
    static void members(OmbrelBrowserView &view, const QString &dn);
    static void nestedMemberOf(OmbrelBrowserView &view, const QString &dn, const Rows &rows = std::nullopt);
    static void nestedMembers(OmbrelBrowserView &view, const QString &dn);
};

} // namespace ombrel::browser::ui
