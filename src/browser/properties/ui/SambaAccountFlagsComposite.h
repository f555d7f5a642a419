#pragma once

#include "PropertiesSuper.h"

class QCheckBox;

namespace ombrel::browser::properties::ui {

// The Samba "Account" tab: sambaAcctFlags as eleven check boxes. A flag is set when its
// upper-case letter occurs in the stored text; Apply writes "[" + the set letters in the
// order D H I L M N S T U W X + "]". The flags are cleared before each reading, so the boxes
// always show the stored letters only.
class SambaAccountFlagsComposite : public PropertiesSuper
{
    Q_OBJECT
public:
    explicit SambaAccountFlagsComposite(PropertyTabContext context, QWidget *parent = nullptr);

    void SetValues(const QList<OmbrelAttribute> &rows) override;
    void setFieldValues() override;
    void setStringValues() override;

    // The text Apply writes for the set letters.
    QString generateLdapAccountInt() const;
    QCheckBox *box(QChar letter) const;

protected:
    bool newValueOf(const OmbrelAttribute &row, std::optional<QString> &newValue) const override;

private:
    QString m_value;
    QString m_letters;  // the set letters, as the boxes hold them
    QList<std::pair<QChar, QCheckBox *>> m_boxes;
};

} // namespace ombrel::browser::properties::ui
