#include "DialogAnswer.h"

#include "DialogBase.h"

#include <QPointer>

namespace ombrel::messagebox::ui {

int execForAnswer(QDialog &dialog)
{
    const QPointer<QDialog> alive(&dialog);
    if (auto *own = qobject_cast<DialogBase *>(&dialog)) {
        // DialogBase::exec() returns the return code itself, also when it was deleted while open.
        return own->exec();
    }
    const int qtResult = dialog.exec();
    if (!alive)
        return DialogBase::CANCEL;
    return qtResult == QDialog::Accepted ? DialogBase::OK : DialogBase::CANCEL;
}

bool execConfirmed(QDialog &dialog)
{
    return execForAnswer(dialog) == DialogBase::OK;
}

} // namespace ombrel::messagebox::ui
