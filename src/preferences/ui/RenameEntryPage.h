#pragma once

#include "PreferencePage.h"

class QCheckBox;

namespace ombrel::preferences::ui {

// "Rename Entry": whether a rename deletes the old RDN value from the entry (the modify-DN
// request's delete-old-RDN flag).
class RenameEntryPage : public PreferencePage
{
    Q_OBJECT
public:
    explicit RenameEntryPage(QWidget *parent = nullptr);

    QString id() const override { return QStringLiteral("createRenameEntry"); }
    bool apply() override;
    // Clears the box, so that renames keep the old value (a new settings record has it on).
    void restoreDefaults() override;

    QCheckBox *deleteOldRdn() const { return m_box; }

private:
    QCheckBox *m_box = nullptr;
};

} // namespace ombrel::preferences::ui
