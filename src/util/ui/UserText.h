#pragma once

#include <QString>

namespace ombrel::util::ui {

// A user's text (a connection name, a DN, a saved query's or report's name) as the text of a
// tab, a menu or an action: each "&" doubled, so that "R&D" shows as "R&D" and makes no
// keyboard shortcut (Qt would draw "RD" and let Alt+D jump to it).
QString mnemonicSafe(const QString &text);
// The user's text again from a tab, menu or action text made by mnemonicSafe.
QString fromMnemonicSafe(const QString &shown);

// A user's text as a window title or a part of one: shown as it is. Qt takes "[*]" in a title
// as the place of the unsaved-changes mark and hides it; doubled it shows as itself.
QString titleSafe(const QString &text);
// A DN as a window title or a part of one: its values as a user reads them (LDAPDN::readable),
// through titleSafe. The DN itself, for copying, stays in the window's DN field.
QString dnTitle(const QString &dn);

} // namespace ombrel::util::ui
