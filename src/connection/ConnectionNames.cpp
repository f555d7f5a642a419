/*
 * Proposes, compares and checks connection names and page values, working only from the arguments
 * and keeping no state. Because the saved names are passed in, an answer holds only as long as
 * that list is current. Page checks stop at the first problem, so their order decides which
 * message the user sees.
 */
#include "ConnectionNames.h"

namespace ombrel::connection {

QString ConnectionNames::proposeNewConnectionName(const QStringList &savedNames)
{
    // The lowest free number wins, so gaps are filled: with "new connection 1" and "New Connection
    // 3" saved, the result is "New Connection 2".
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("New Connection ") + QString::number(n);
        if (!isTaken(candidate, savedNames))
            return candidate;
    }
}

bool ConnectionNames::isTaken(const QString &name, const QStringList &savedNames)
{
    return std::any_of(savedNames.cbegin(), savedNames.cend(), [&name](const QString &saved) {
        return saved.compare(name, Qt::CaseInsensitive) == 0;
    });
}

QString ConnectionNames::alreadyExistsText(const QString &name)
{
    return QStringLiteral("Connection Name \"") + name + QStringLiteral("\" already exists");
}

ConnectionNames::Check ConnectionNames::checkPage(const PageValues &values, const QStringList &savedNames,
                                                  const QString &ownName)
{
    if (values.connectionName.isEmpty())
        return {QStringLiteral("Connection Name must be specified"), false};
    // Without this exemption an edited definition would clash with its own saved entry. Changing
    // "Prod" to "PROD" passes when ownName is "Prod", but is reported as taken when ownName is
    // null.
    const bool ownNameAgain = !ownName.isNull() && values.connectionName.compare(ownName, Qt::CaseInsensitive) == 0;
    if (!ownNameAgain && isTaken(values.connectionName, savedNames))
        return {alreadyExistsText(values.connectionName), true};
    if (values.hostName.isEmpty())
        return {QStringLiteral("Hostname must be specified"), false};
    if (values.port.isEmpty())
        return {QStringLiteral("Port must be specified"), false};
    if (values.protocol.isEmpty())
        return {QStringLiteral("Protocol must be specified."), false};
    return {};
}

QString ConnectionNames::pasteName(const QString &heldName, const QStringList &savedNames)
{
    QString name = QStringLiteral("Copy of ") + heldName;
    // Each pass adds one more prefix: a held "Prod" with "Copy of Prod" already saved becomes
    // "Copy of Copy of Prod".
    while (savedNames.contains(name))
        name.prepend(QStringLiteral("Copy of "));
    return name;
}

bool ConnectionNames::ignoresAutoDetection(const QString &connectionName)
{
    return connectionName.endsWith(QLatin1String("-IGNOREAUTODETECTION"), Qt::CaseSensitive);
}

bool ConnectionNames::portTipDue(const QString &port, bool useSsl)
{
    return !port.isEmpty() && port != QLatin1String("389") && !useSsl;
}

} // namespace ombrel::connection
