#pragma once

#include "PropertiesSuper.h"

class QComboBox;

namespace ombrel::browser::properties::ui {

// The "Organization" tab of users and contacts: title, department, company and the manager's
// DN, which "Change.." picks from the directory tree, "Properties" opens in its own Entry
// Properties and "Clear" empties (Apply then deletes manager).
class OrganizationComposite : public PropertiesSuper
{
    Q_OBJECT
public:
    explicit OrganizationComposite(PropertyTabContext context, QWidget *parent = nullptr);

    QComboBox *managerCombo() const { return m_managerCombo; }
    void changeManager();
    void showManagerProperties();
    void clearManager();

private:
    QComboBox *m_managerCombo = nullptr;
};

} // namespace ombrel::browser::properties::ui
