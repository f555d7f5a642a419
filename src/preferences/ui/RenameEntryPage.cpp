/*
 * Shows the rename setting as one check box, reading the shared settings record when built and
 * writing it back in apply().
 */
#include "RenameEntryPage.h"

#include "preferences/Preferences.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace ombrel::preferences::ui {

using singletons::ReadWriteFileSingleton;

RenameEntryPage::RenameEntryPage(QWidget *parent)
    : PreferencePage(QStringLiteral("Rename Entry"), paddedApply, parent)
{
    setObjectName(id());
    m_box = new QCheckBox(QStringLiteral("Do not Keep old Rdn Value"), this);
    m_box->setChecked(ReadWriteFileSingleton::preferences().renameEntryKeepOldValue);
    body()->addWidget(m_box);
    finish();
}

bool RenameEntryPage::apply()
{
    // The state goes over without inversion: a checked box stores true, which stands for dropping
    // the old RDN value on a rename.
    ReadWriteFileSingleton::preferences().renameEntryKeepOldValue = m_box->isChecked();
    return true;
}

void RenameEntryPage::restoreDefaults()
{
    m_box->setChecked(false);
}

} // namespace ombrel::preferences::ui
