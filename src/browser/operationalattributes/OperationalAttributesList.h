#pragma once

#include <QStringList>

namespace ombrel::singletons {
class SchemaSingleton;
}

namespace ombrel::browser::operationalattributes {

// The built-in names of operational attributes and the list operations of the chooser that
// picks, per connection, which of them the browser tab requests with every entry.
class OperationalAttributesList
{
public:
    // The known operational attributes (93 names, repeats and case variants as they stand:
    // every use removes exact repeats).
    static const QStringList operationalListArray;
    // The default selection of a connection opened for the first time (45 names).
    static const QStringList selectedOperationalListArray;

    // The known names the schema knows, each in the schema's spelling and once (exact
    // comparison), in the order of operationalListArray.
    static QStringList createListForFiltered(singletons::SchemaSingleton &schema);
    // The names of first not in second (exact comparison), each once, in first's order.
    static QStringList compareListAndRemoveFromSecond(const QStringList &first, const QStringList &second);
    // add: current followed by items (repeats kept); otherwise current without the first
    // occurrence of each item.
    static QStringList updateList(bool add, const QStringList &current, const QStringList &items);
    // The names typed into the free-entry field: the text without any blank, cut at each
    // comma; empty pieces are dropped (between two commas as well as at the end).
    static QStringList splitFreeEntry(const QString &text);
    // The attribute request list: "*" first, then each name not yet in it (exact comparison).
    static QStringList requestList(const QStringList &chosen);
    // Whether the name passes a list filter: it contains the filter text, letter case ignored;
    // an empty filter passes everything.
    static bool passesFilter(const QString &name, const QString &filter);
};

} // namespace ombrel::browser::operationalattributes
