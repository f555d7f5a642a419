#pragma once

#include <QString>

namespace ombrel::valueeditor::common {

// The last choices of the password dialog within this run; never saved.
struct PasswordSettingsConstants
{
    // The scheme name last confirmed with OK; "NO-HASH-METHOD" stands for clear text. The
    // run starts with "SSHA" so that a first password is never stored in clear by default.
    static QString SELECTED_HASH_METHOD_DIALOGSETTINGS_KEY;
    // Index of the dialog's tab when it last closed.
    static int SELECTED_TAB_DIALOGSETTINGS_KEY;
    static const QString NO_HASH_METHOD;
    // Back to the start-of-run values (tests).
    static void reset();
};

} // namespace ombrel::valueeditor::common
