#include "ConfirmationsPage.h"

#include "preferences/Preferences.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace ombrel::preferences::ui {

using singletons::ReadWriteFileSingleton;

ConfirmationsPage::ConfirmationsPage(const QString &applyCaption, QWidget *parent)
    : PreferencePage(QStringLiteral("Confirmations"), applyCaption, parent)
{
    setObjectName(id());
    const Preferences &p = ReadWriteFileSingleton::preferences();
    const auto box = [this](const QString &text, bool on) {
        auto *b = new QCheckBox(text, this);
        b->setChecked(on);
        body()->addWidget(b);
        return b;
    };
    m_copy = box(QStringLiteral("Confirm copy of element(s) via Drag and Drop"), p.confirmCopy);
    m_delete = box(QStringLiteral("Confirm delete of element(s)"), p.confirmDelete);
    m_move = box(QStringLiteral("Confirm move of element(s) via Drag and Drop"), p.confirmMove);
    m_deleteAttribute = box(QStringLiteral("Confirm deleting an attribute"), p.confirmDeleteAttribute);
    finish();
}

bool ConfirmationsPage::apply()
{
    Preferences &p = ReadWriteFileSingleton::preferences();
    p.confirmCopy = m_copy->isChecked();
    p.confirmDelete = m_delete->isChecked();
    p.confirmMove = m_move->isChecked();
    p.confirmDeleteAttribute = m_deleteAttribute->isChecked();
    return true;
}

void ConfirmationsPage::restoreDefaults()
{
    for (QCheckBox *b : {m_copy, m_delete, m_move, m_deleteAttribute})
        b->setChecked(true);
}

} // namespace ombrel::preferences::ui
