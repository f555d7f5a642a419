#pragma once

#include "messagebox/ui/DialogBase.h"

#include <QList>

class QCheckBox;
class QPushButton;
class QVBoxLayout;

namespace ombrel::valueeditor::ui {

// "userAccountControl Editor": eight boxes in the main pane (LOCKOUT and PASSWORD_EXPIRED
// shown but disabled) and twelve more in an options pane that "More Options >>" opens. The
// boxes only set the flags; the result is composed from the flags, so flags whose boxes are
// not on screen keep their state, and bits no box knows are written back as they were.
class UserAccountControlDialog : public messagebox::ui::DialogBase
{
    Q_OBJECT
public:
    static const QString moreOptions; // "More Options >>"
    static const QString lessOptions; // "<< Less Options"

    // The value text is read as a signed decimal 32-bit number; anything else counts as 0.
    UserAccountControlDialog(QWidget *parent, const QString &valueText);

    // After "Submit": the composed value.
    qint32 value() const { return m_value; }
    void setAccountFlags();
    qint32 generateLdapAccountInt() const;
    bool isFlagOn(quint32 bit) const { return (m_on & bit) != 0; }

protected:
    void buttonPressed(int id) override;

private:
    QCheckBox *addBox(QWidget *pane, QVBoxLayout *layout, quint32 bit, const QString &label, const QString &tip,
                      bool editable);
    void toggleOptions();
    void createBottomPane();
    void disposeBottomPane();

    qint32 m_value = 0;
    qint32 m_stored = 0;
    quint32 m_on = 0;
    QWidget *m_optionsPane = nullptr;
    QVBoxLayout *m_optionsLayout = nullptr;
    QList<QCheckBox *> m_optionBoxes;
    QPushButton *m_toggle = nullptr;
};

} // namespace ombrel::valueeditor::ui
