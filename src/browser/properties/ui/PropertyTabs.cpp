#include "PropertyTabs.h"

#include "DialInComposite.h"
#include "GroupMainComposite.h"
#include "LockOutPolicyComposite.h"
#include "OperatingSystemComposite.h"
#include "OrganizationComposite.h"
#include "PasswordAgeComposite.h"
#include "PasswordLengthComposite.h"
#include "PwdPropertiesComposite.h"
#include "SambaAccountFlagsComposite.h"
#include "UserAccountComposite.h"
#include "UserAccountExpiresComposite.h"
#include "UserAddressComposite.h"
#include "UserGeneralComposite.h"
#include "UserProfileComposite.h"
#include "UserTelephoneComposite.h"

#include <QHash>


namespace ombrel::browser::properties::ui {

namespace {

template<typename Composite>
PropertiesSuper *makeTab(const PropertyTabContext &context)
{
    return new Composite(context);
}

} // namespace

PropertiesSuper *PropertyTabs::createTabItem(const QString &tabClass, const PropertyTabContext &context)
{
    using Maker = PropertiesSuper *(*)(const PropertyTabContext &);
    static const QHash<QString, Maker> makers{
        {QStringLiteral("UserGeneralTabItem"), &makeTab<UserGeneralComposite>},
        {QStringLiteral("UserAddressTabItem"), &makeTab<UserAddressComposite>},
        {QStringLiteral("UserAccountTabItem"), &makeTab<UserAccountComposite>},
        {QStringLiteral("UserAccountExpiresTabItem"), &makeTab<UserAccountExpiresComposite>},
        {QStringLiteral("UserTelephoneTabItem"), &makeTab<UserTelephoneComposite>},
        {QStringLiteral("OrganizationsTabItem"), &makeTab<OrganizationComposite>},
        {QStringLiteral("UserProfileTabItem"), &makeTab<UserProfileComposite>},
        {QStringLiteral("DialInTabItem"), &makeTab<DialInComposite>},
        {QStringLiteral("GroupMainTabItem"), &makeTab<GroupMainComposite>},
        {QStringLiteral("OperatingSystemTabItem"), &makeTab<OperatingSystemComposite>},
        {QStringLiteral("SambaAccountFlagsTabItem"), &makeTab<SambaAccountFlagsComposite>},
        {QStringLiteral("PwdPropertiesTabItem"), &makeTab<PwdPropertiesComposite>},
        {QStringLiteral("PaswordAgeTabItem"), &makeTab<PasswordAgeComposite>},
        {QStringLiteral("LockOutPolicyTabItem"), &makeTab<LockOutPolicyComposite>},
        {QStringLiteral("PasswordLengthTabItem"), &makeTab<PasswordLengthComposite>},
    };
    const Maker maker = makers.value(tabClass, nullptr);
    if (!maker)
        return nullptr;
    PropertiesSuper *tab = maker(context);
    tab->setObjectName(tabClass);
    return tab;
}

} // namespace ombrel::browser::properties::ui
