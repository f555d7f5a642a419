/*
 * Turns the text of a primaryGroupID into the first RDN of the built-in group it designates.
 * parseInt32 accepts or rejects the text, and getAccountFlags maps four known numbers and hands
 * everything else back.
 */
#include "ShowNestedMemberOfListDialog.h"

#include <QLoggingCategory>

namespace ombrel::groups {

Q_LOGGING_CATEGORY(lcGroups, "ombrel.groups")

const QString ShowNestedMemberOfListDialog::DomainUsersGroup = QStringLiteral("CN=Domain Users");
const QString ShowNestedMemberOfListDialog::DomainGuestsGroup = QStringLiteral("CN=Domain Guests");
const QString ShowNestedMemberOfListDialog::DomainComputersGroup = QStringLiteral("CN=Domain Computers");
const QString ShowNestedMemberOfListDialog::DomainControllersGroup = QStringLiteral("CN=Domain Controllers");

namespace {

// Decimal digits with an optional leading minus, nothing else, within 32 bits.
std::optional<int> parseInt32(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    // For "-513" the digit check starts at 1; a lone "-" has no digits left and is rejected.
    const qsizetype start = text.at(0) == QLatin1Char('-') ? 1 : 0;
    if (start == text.size())
        return std::nullopt;
    // toInt would also take "+513", so the characters are checked first.
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    // Digits alone do not prove the range: "2147483648" gets this far, and toInt clears ok.
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

std::optional<QString> ShowNestedMemberOfListDialog::getAccountFlags(const std::optional<QString> &primaryGroupId)
{
    const std::optional<int> id = primaryGroupId ? parseInt32(*primaryGroupId) : std::nullopt;
    if (!id) {
        // Not a number: a name set by the Member Of tab, or a damaged value; shown as it is.
        qCDebug(lcGroups, "primary group \"%s\" is no number", qPrintable(primaryGroupId.value_or(QStringLiteral("null"))));
        return primaryGroupId;
    }
    switch (*id) {
    case DomainUsers: return DomainUsersGroup;
    case DomainGuests: return DomainGuestsGroup;
    case DomainComputers: return DomainComputersGroup;
    case DomainControllers: return DomainControllersGroup;
    // The original text is returned, not the parsed number: "0600" keeps its leading zero, while
    // "0513" has already matched 513.
    default: return primaryGroupId;
    }
}

} // namespace ombrel::groups
