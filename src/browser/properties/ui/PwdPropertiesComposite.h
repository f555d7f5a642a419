#pragma once

#include "PropertiesSuper.h"

class QCheckBox;

namespace ombrel::browser::properties::ui {

// The "Domain Password Properties" tab of a domain object: the six low bits of pwdProperties
// as check boxes. The number written keeps the stored bits above 63, which no box shows.
class PwdPropertiesComposite : public PropertiesSuper
{
    Q_OBJECT
public:
    explicit PwdPropertiesComposite(PropertyTabContext context, QWidget *parent = nullptr);

    void SetValues(const QList<OmbrelAttribute> &rows) override;
    void setFieldValues() override;
    void setStringValues() override {}

    // The sum of the set flags' weights.
    qint32 generateLdapAccountInt() const { return m_flags; }
    QCheckBox *box(const QString &constant) const;

protected:
    bool newValueOf(const OmbrelAttribute &row, std::optional<QString> &newValue) const override;

private:
    qint32 m_stored = 0;  // the number last read
    qint32 m_flags = 0;   // the weights of the ticked boxes
    QList<std::pair<qint32, QCheckBox *>> m_boxes;
};

} // namespace ombrel::browser::properties::ui
