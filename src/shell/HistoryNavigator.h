#pragma once

#include "util/history/ItemHistory.h"

#include <QList>

#include <functional>
#include <optional>

namespace ombrel::shell {

// The moves of the back and forward navigation over the two history lists (newest first).
// Records are equal when their labels are equal, so one label stands for one place.
// Showing a place is the caller's: `show` answers whether the place still exists and was
// shown.
class HistoryNavigator
{
public:
    using Item = util::history::ItemHistory;
    using List = QList<Item>;
    using Show = std::function<bool(const Item &)>;

    // At most this many records stay in the back list after a new place is recorded.
    static constexpr int maxBackward = 41;

    // A new place is reached: the place shown until now goes to the front of the back list
    // (moved there when an equal one is listed, the oldest dropped beyond the limit) and the
    // new one becomes the current place.
    static void record(List &backward, std::optional<Item> &current, const Item &reached);

    // One step back (or forward, with the lists exchanged): shows the first listed place,
    // skipping places that no longer exist; the place left goes to the front of the other
    // list. Returns whether a place was shown.
    static bool step(List &from, List &to, std::optional<Item> &current, const Show &show);

    // The place at `index` of the back list is chosen from its menu: the places before it
    // move to the front of the forward list (the one just before it ends first), the chosen
    // one and those before it leave the back list, and it becomes the current place.
    static void chooseBackward(List &backward, List &forward, std::optional<Item> &current, int index,
                               const Show &show);
    // The same from the forward menu; the current place stays.
    static void chooseForward(List &backward, List &forward, int index, const Show &show);

    static qsizetype indexOf(const List &list, const Item &item);
    static void removeFirst(List &list, const Item &item);
};

} // namespace ombrel::shell
