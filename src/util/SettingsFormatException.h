#pragma once

#include "util/OmbrelException.h"

#include <QString>

namespace ombrel::util {

// A settings, history or task file that is not in our format or is damaged: not JSON,
// truncated, of a newer format version, a field of the wrong type, or a file in the
// original program's object-serialisation format.
class SettingsFormatException : public OmbrelException
{
public:
    enum class Cause { Unreadable, NewerFormat, Inaccessible };

    explicit SettingsFormatException(const QString &message, Cause cause = Cause::Unreadable);

    // NewerFormat: the file is whole and of our kind, written by a newer version of the
    // program; it is to be left for that version, never kept aside or written over.
    // Inaccessible: the file could not be opened or read (no permission, an I/O error); its
    // contents were never seen, so it may be whole: it stays where it is and is not written over.
    Cause cause() const { return m_cause; }

private:
    Cause m_cause;
};

} // namespace ombrel::util
