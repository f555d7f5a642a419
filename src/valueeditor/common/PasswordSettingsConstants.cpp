#include "PasswordSettingsConstants.h"

namespace ombrel::valueeditor::common {

const QString PasswordSettingsConstants::NO_HASH_METHOD = QStringLiteral("NO-HASH-METHOD");
QString PasswordSettingsConstants::SELECTED_HASH_METHOD_DIALOGSETTINGS_KEY = QStringLiteral("SSHA");
int PasswordSettingsConstants::SELECTED_TAB_DIALOGSETTINGS_KEY = 0;

void PasswordSettingsConstants::reset()
{
    SELECTED_HASH_METHOD_DIALOGSETTINGS_KEY = QStringLiteral("SSHA");
    SELECTED_TAB_DIALOGSETTINGS_KEY = 0;
}

} // namespace ombrel::valueeditor::common
