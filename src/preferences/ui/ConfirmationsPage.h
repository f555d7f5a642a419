#pragma once

#include "PreferencePage.h"

class QCheckBox;

namespace ombrel::preferences::ui {

// "Confirmations": which tree and table operations ask before they run. The operations'
// own confirmation boxes can switch a setting off; the page shows the stored state.
class ConfirmationsPage : public PreferencePage
{
    Q_OBJECT
public:
    // applyCaption: "   Apply   " in the Preferences window, "Apply" in the stand-alone one.
    explicit ConfirmationsPage(const QString &applyCaption = paddedApply, QWidget *parent = nullptr);

    QString id() const override { return QStringLiteral("createConfirmation"); }
    bool apply() override;
    // Ticks the four boxes, as a new settings record has them.
    void restoreDefaults() override;

    QCheckBox *confirmCopy() const { return m_copy; }
    QCheckBox *confirmDelete() const { return m_delete; }
    QCheckBox *confirmMove() const { return m_move; }
    QCheckBox *confirmDeleteAttribute() const { return m_deleteAttribute; }

private:
    QCheckBox *m_copy = nullptr;
    QCheckBox *m_delete = nullptr;
    QCheckBox *m_move = nullptr;
    QCheckBox *m_deleteAttribute = nullptr;
};

} // namespace ombrel::preferences::ui
