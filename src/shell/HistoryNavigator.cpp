/*
 * Moves places between a backward and a forward list whose front entry is the nearest, working on
 * lists the caller passes in. A new place goes through record, a single move through step, and a
 * pick from a list through the two choose functions, which share moveBefore. Two places are the
 * same when their texts match.
 */
#include "HistoryNavigator.h"

namespace ombrel::shell {

qsizetype HistoryNavigator::indexOf(const List &list, const Item &item)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).text == item.text)
            return i;
    return -1;
}

void HistoryNavigator::removeFirst(List &list, const Item &item)
{
    const qsizetype i = indexOf(list, item);
    if (i >= 0)
        list.removeAt(i);
}

void HistoryNavigator::record(List &backward, std::optional<Item> &current, const Item &reached)
{
    if (current) {
        const qsizetype i = indexOf(backward, *current);
        if (i >= 0) {
            backward.move(i, 0);
        } else {
            // Cuts the list to maxBackward - 1 entries first, so the prepend leaves at most
            // maxBackward; a full list loses just its last entry.
            if (backward.size() > maxBackward - 1)
                backward.remove(maxBackward - 1, backward.size() - (maxBackward - 1));
            backward.prepend(*current);
        }
    }
    current = reached;
}

bool HistoryNavigator::step(List &from, List &to, std::optional<Item> &current, const Show &show)
{
    // Each pass takes an entry off, so places that can't be shown are skipped until one is shown
    // or the list is empty.
    while (!from.isEmpty()) {
        const Item taken = from.first();
        const bool shown = show(taken);
        if (current) {
            removeFirst(to, *current);
            to.prepend(*current);
        }
        from.removeFirst();
        current = taken;
        if (!shown)
            removeFirst(from, taken);
        if (shown)
            return true;
    }
    return false;
}

namespace {

// Moves the places before `index` of `from` to the front of `to`, then drops the places up
// to `index` from `from`.
void moveBefore(HistoryNavigator::List &from, HistoryNavigator::List &to, qsizetype index)
{
    if (index <= 0)
        return;
    for (qsizetype k = 0; k < index; ++k) {
        const auto item = from.at(k);
        HistoryNavigator::removeFirst(to, item);
        to.prepend(item);
    }
    // With from A, B, C, to X and index 2, to becomes B, A, X and from ends empty.
    from.remove(0, index + 1);
}

} // namespace

void HistoryNavigator::chooseBackward(List &backward, List &forward, std::optional<Item> &current, int index,
                                      const Show &show)
{
    if (index < 0 || index >= backward.size())
        return;
    // A copy, because moveBefore may remove this entry from the list.
    const Item chosen = backward.at(index);
    moveBefore(backward, forward, index);
    current = chosen;
    if (!show(chosen))
        removeFirst(backward, chosen);
}

void HistoryNavigator::chooseForward(List &backward, List &forward, int index, const Show &show)
{
    Q_UNUSED(backward);
    if (index < 0 || index >= forward.size())
        return;
    const Item chosen = forward.at(index);
    moveBefore(forward, backward, index);
    if (!show(chosen))
        removeFirst(forward, chosen);
}

} // namespace ombrel::shell
