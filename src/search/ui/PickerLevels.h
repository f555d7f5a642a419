#pragma once

#include "browser/LevelReader.h"

#include <QString>

#include <functional>
#include <memory>

class QObject;
class QLabel;
class QTreeWidgetItem;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::search::ui {

// The level reads of the directory pickers, through the browser tab's own level reader: the
// children of an entry (one level, the tree's attributes, paged as the settings say) or, for
// "RootDSE" and the empty DN, the naming contexts. The read runs on a worker over the given
// browser's session; `done` runs on the UI thread while the context lives.
class PickerLevels
{
public:
    using Done = std::function<void(const browser::LevelReader::Result &result)>;
    // Starts the read; the returned reader can break it off (cancel()).
    static std::shared_ptr<browser::LevelReader> read(QObject *context,
                                                      const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                                      const QString &dn, int maxResults, Done done);

    static bool isRootDse(const QString &dn);
    // The text of a child item: the naming contexts in full, other entries by their first RDN.
    static QString itemText(const QString &parentDn, const QString &childDn);

    // What the picker's status line and the read item show after a read. A cut level marks
    // the item as the tab's tree does ("<name> (n+)" in the size-limit colour) and says
    // "Displaying first n Items - Size Limit Exceeded" in red; an error reads "Error Occured: "
    // with the server's text, in red; otherwise the count.
    static void showOutcome(const browser::LevelReader::Result &result, QTreeWidgetItem *item, const QString &dn,
                            QLabel *status);
};

} // namespace ombrel::search::ui
