#pragma once

#include "PropertiesSuper.h"

class QComboBox;

namespace ombrel::browser::properties::ui {

// The "Address" tab of users and contacts: street, post-office box, city, state, postal code
// and country. The country name goes to co and its two-letter code to c; c is left alone
// when the name has no code or co is not changed.
class UserAddressComposite : public PropertiesSuper
{
    Q_OBJECT
public:
    explicit UserAddressComposite(PropertyTabContext context, QWidget *parent = nullptr);

    QComboBox *countryCombo() const { return m_countryCombo; }
    // The combo's 244 names: the three most used first, then the others in the order of the
    // country table.
    static QStringList countryList();
    // The value written to c: the code of the country text when co changes to a name that
    // has one; none (c untouched) otherwise.
    static std::optional<QString> countryCodeToSend(const std::optional<QString> &storedCo, const QString &countryText);

protected:
    bool newValueOf(const OmbrelAttribute &row, std::optional<QString> &newValue) const override;

private:
    QComboBox *m_countryCombo = nullptr;
};

} // namespace ombrel::browser::properties::ui
