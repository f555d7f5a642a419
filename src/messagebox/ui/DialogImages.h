#pragma once

#include <QIcon>
#include <QString>

namespace ombrel::messagebox::ui {

// The images of the dialogs, by their names under "images/" in the program's resources
// ("images/Bind_16x16.gif"); loaded once and kept until exit.
class DialogImages
{
public:
    static QIcon icon(const QString &path);
};

} // namespace ombrel::messagebox::ui
