#pragma once

#include "browser/LevelReader.h"

#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QWidget;
class QTreeWidgetItem;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::search::ui {

// The level reads of the directory pickers, through the browser tab's own level reader: the
// children of an entry (one level, the tree's attributes, paged as the settings say) or, for
// "RootDSE" and the empty DN, the naming contexts. The read runs as a job over the given
// browser's session behind the tree loader's progress window ("Reading Entries..", Cancel),
// modal over the context's window and shown only once the read has taken showAfterMs, so that
// a quick level flashes nothing. Cancel breaks the search off: the entries read so far are
// handed on (marked cancelled). `done` runs on the UI thread while the context lives, after
// the window has gone, also after a Cancel.
class PickerLevels
{
public:
    using Done = std::function<void(const browser::LevelReader::Result &result)>;
    // The delays of the tree loader: a first level, and a level read on expansion.
    static constexpr int rootShowAfterMs = 100;
    static constexpr int childShowAfterMs = 800;
    static inline const QString windowTitle = QStringLiteral("Reading Entries..");

    // Starts the read; the returned reader can break it off (cancel()).
    static std::shared_ptr<browser::LevelReader> read(QWidget *context,
                                                      const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                                      const QString &dn, int maxResults, int showAfterMs, Done done);

    static bool isRootDse(const QString &dn);
    // The text of a child item: the naming contexts in full, other entries by their first RDN.
    static QString itemText(const QString &parentDn, const QString &childDn);

    // What the picker's status line and the read item show after a read. A cut level marks
    // the item as the tab's tree does ("<name> (n+)" in the size-limit colour) and says
    // "Displaying first n Items - Size Limit Exceeded" in red; an error reads "Error Occured: "
    // with the server's text, in red; otherwise the count. A read the user cancelled says so
    // after the count ("n Items - Cancelled", as a cancelled search result tab does): what
    // the level shows is what was read before the Cancel, not the whole level.
    static void showOutcome(const browser::LevelReader::Result &result, QTreeWidgetItem *item, const QString &dn,
                            QLabel *status);
};

} // namespace ombrel::search::ui
