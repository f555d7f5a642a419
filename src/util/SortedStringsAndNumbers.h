#pragma once

#include <QString>
#include <QStringList>

namespace ombrel::util {

// Short keys that sort in creation order, appended by the report and export row builders to
// the keys of an attribute's further values ("name_$%$_" + key).
//
// Indices 0 to 6083 give the 6084 keys Aa1, Aa2 ... Aa9, Ab1 ... Zz9 (upper-case letter,
// lower-case letter, digit 1-9). Later indices give "Zz9", a letter that counts the digits
// and the decimal digits of (index - 6084): Zz9A0 ... Zz9A9, Zz9B10 ... Zz9B99, Zz9C100 ...
// So no key repeats, and keys sort in index order both exactly and ignoring letter case.
// Callable from any thread.
class SortedStringsAndNumbers
{
public:
    static const QStringList upperArray;   // "A" to "Z"
    static const QStringList lowerArray;   // "a" to "z"
    static const QStringList numberArray;  // "1" to "9"

    static constexpr int tableSize = 6084;

    // The key of a non-negative index; a negative index throws std::out_of_range.
    static QString getString(int index);
    // The 6084 keys of the table, built once on first use.
    static const QStringList &sortedStringArray();
};

} // namespace ombrel::util
