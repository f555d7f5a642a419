/*
 * Turns the values of the export wizard's pages into connection records that a run, a remembered
 * set or a scheduled task can carry. Each builder starts a fresh record, takes the shared
 * connection settings from one helper and then lays the page values over them; an existing task
 * can also be rewritten in place. A remembered set and a task reuse the protocol, host name, SSL
 * and save-password fields for page values, so these must not be read as connection settings
 * there, whereas the record for an immediate run keeps their usual meaning. The attribute text is
 * matched against four fixed labels before it is treated as a list of names. The remaining
 * functions check the count limit and work out file locations.
 */
#include "ExportParameters.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/UserFilePath.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace ombrel::export_::wizards {

namespace {

using Store = singletons::ReadWriteFileSingleton;

// These labels are matched as whole, case-sensitive strings, and the chosen text is also stored in
// remembered sets and tasks. If a label changes, text saved under the old wording no longer
// matches and is read as attribute names instead.
const QString paramsWithDn = QStringLiteral("All User Attributes with DN");
const QString paramsWithoutDn = QStringLiteral("All User Attributes without DN");
const QString paramsWithDnOperational = QStringLiteral("All User Attributes with DN and Operational Attributes");
const QString paramsWithoutDnOperational = QStringLiteral("All User Attributes without DN, with Operational Attributes");

// The connection's values every export parameter set starts from: identity, bind, the
// authentication, dereferencing and referral choices.
void copyExportConnection(connection::ConnectionDO &d, const connection::ConnectionDO &c)
{
    // Host name, protocol, SSL and the save-password flag are left out on purpose of this shared
    // part: forFinish copies them itself, while the other two builders put page values in those
    // fields.
    d.setConnectionName(c.getConnectionName());
    d.setPort(c.getPort());
    d.setBindDN(c.getBindDN());
    d.setConnectNow(c.isConnectNow());
    d.setAnonymousAuthentication(c.isAnonymousAuthentication());
    d.setSimpleAuthentication(c.isSimpleAuthentication());
    d.setNever(c.isNever());
    d.setSearching(c.isSearching());
    d.setFinding(c.isFinding());
    d.setAlways(c.isAlways());
    d.setRebingReferrals(c.isRebingReferrals());
    d.setAnonymousReferrals(c.isAnonymousReferrals());
    d.setAuthReferrals(c.isAuthReferrals());
    d.setBindReferrals(c.isBindReferrals());
}

// The connection's bind password, or nothing when it cannot be read back (a record whose
// protected password this machine cannot open keeps none rather than a wrong one).
std::optional<QString> exportPasswordOf(const connection::ConnectionDO &c)
{
    try {
        return c.getPassword();
    } catch (const std::exception &) {
        // Callers skip setPassword on an empty result, so an unreadable password does not stop the
        // rest of the record from being built. Exceptions not derived from std::exception still
        // pass through.
        return std::nullopt;
    }
}

} // namespace

bool AttributeChoice::isAllUserText(const QString &text)
{
    return text == paramsWithDn || text == paramsWithoutDn || text == paramsWithDnOperational || text == paramsWithoutDnOperational;
}

// Maps a label to its three flags. Text that matches none of the labels, such as "cn,mail", gets
// the default choice, and setAttributes then uses it as a list of names.
AttributeChoice AttributeChoice::of(const QString &text)
{
    if (text == paramsWithDn)
        return {.allUserAttributes = true, .exportDN = true, .operational = false};
    if (text == paramsWithoutDn)
        return {.allUserAttributes = true, .exportDN = false, .operational = false};
    if (text == paramsWithDnOperational)
        return {.allUserAttributes = true, .exportDN = true, .operational = true};
    if (text == paramsWithoutDnOperational)
        return {.allUserAttributes = true, .exportDN = false, .operational = true};
    return {};
}

QStringList ExportParameters::splitAtCommas(const QString &text)
{
    QStringList names = text.split(QLatin1Char(','));
    // Only empty names at the end are dropped; those at the start or in the middle stay.
    // "cn,,mail,," splits into five parts and ends as "cn", "", "mail", while "," alone ends as an
    // empty list.
    while (!names.isEmpty() && names.last().isEmpty())
        names.removeLast();
    // A text without any name at all ("") is still one (empty) name, as a split of it gives.
    if (names.isEmpty() && text.isEmpty())
        names << QString();
    return names;
}

QStringList ExportParameters::createAttributesArray(const QString &text, bool operational,
                                                    const QString &connectionName)
{
    QStringList names = splitAtCommas(text);
    // Operational names are appended after the typed ones, without checking for duplicates.
    if (operational)
        names += Store::getAllOperationalAttr(connectionName);
    return names;
}

// Writes the search settings that come from the pages alone. It touches no connection identity or
// password, so it can be applied to a task that already exists.
void ExportParameters::setSearch(connection::ConnectionDO &d, const ExportPageValues &values)
{
    d.setBaseDn(values.searchBase);
    d.setEntryCountLimit(values.countLimit);
    d.setTimeout(values.timeLimit);
    d.setFilter(values.filter);
    d.setEnableReferals(values.referrals);
    d.setBaseSearch(values.baseScope);
    d.setOnelevelSearch(values.oneLevelScope);
    d.setSubTreeSearch(values.subtreeScope);
}

void ExportParameters::setAttributes(connection::ConnectionDO &d, const ExportWizardMember &member,
                                     const ExportPageValues &values, const QString &connectionName)
{
    const QString &text = values.returningAttributes;
    const AttributeChoice choice = AttributeChoice::of(text);
    // The LDIF branch returns before the DN and all-attributes flags are set, so a record that
    // already had values for them keeps those values.
    if (member.kind == ExportKind::Ldif) {
        // LDIF asks for every user attribute for any of the four "All User Attributes"
        // texts, and for the connection's operational attributes too where the text names
        // them, as the other formats do; it sets neither attribute flag (an LDIF entry always
        // has its DN).
        if (AttributeChoice::isAllUserText(text))
            d.setSearchAttributes(choice.operational ? Store::getAllUserAttr(connectionName)
                                                     : browser::OmbrelBrowser::onlyUserAttr);
        else
            d.setSearchAttributes(splitAtCommas(text));
        d.setExportFileName(values.fileName);
        return;
    }
    d.setExportDN(choice.exportDN);
    d.setSearchAttributes(createAttributesArray(text, choice.operational, connectionName));
    d.setExportFileName(values.fileName);
    d.setAllUserAttributes(choice.allUserAttributes);
    // Replaces the list set just above, because splitting a label would produce false attribute
    // names: "All User Attributes without DN, with Operational Attributes" holds a comma and would
    // become two of them.
    if (choice.allUserAttributes)
        d.setSearchAttributes(choice.operational ? Store::getAllUserAttr(connectionName)
                                                 : browser::OmbrelBrowser::onlyUserAttr);
}

// Builds the record for a run that starts now. Here protocol, host name, SSL and the save-password
// flag come from the connection itself, and the attribute text is resolved into a list rather than
// stored as typed.
ExportParameters::ConnectionDOPtr ExportParameters::forFinish(const ExportWizardMember &member,
                                                              const ExportPageValues &values,
                                                              const connection::ConnectionDO &connection,
                                                              const QString &connectionName)
{
    auto d = std::make_shared<connection::ConnectionDO>();
    d->setBaseDn(values.searchBase);
    d->setProtocol(connection.getProtocol());
    d->setPort(connection.getPort());
    d->setHostName(connection.getHostName());
    d->setConnectionName(connection.getConnectionName());
    d->setBindDN(connection.getBindDN());
    d->setEntryCountLimit(values.countLimit);
    d->setTimeout(values.timeLimit);
    d->setFilter(values.filter);
    d->setSsl(connection.isSsl());
    d->setSavePassword(connection.isSavePassword());
    // The job reads from the tab's own session; the password only completes the copy of the
    // connection's settings and is never stored from here.
    if (const auto password = exportPasswordOf(connection))
        d->setPassword(*password);
    // Must not be taken as the source of the search scope or the referral switch: those come from
    // the pages and are set afterwards.
    copyExportConnection(*d, connection);
    d->setEnableReferals(values.referrals);
    d->setBaseSearch(values.baseScope);
    d->setOnelevelSearch(values.oneLevelScope);
    d->setSubTreeSearch(values.subtreeScope);
    setAttributes(*d, member, values, connectionName);
    return d;
}

// Builds the record that brings the page values back later. It sets no password, file name or
// resolved attribute list; the attribute text is kept as chosen, so a label can be recognised
// again.
ExportParameters::ConnectionDOPtr ExportParameters::forRemembering(const ExportWizardMember &member,
                                                                   const ExportPageValues &values,
                                                                   const connection::ConnectionDO &connection)
{
    auto d = std::make_shared<connection::ConnectionDO>();
    d->setBaseDn(values.searchBase);
    d->setPort(connection.getPort());
    d->setConnectionName(connection.getConnectionName());
    d->setBindDN(connection.getBindDN());
    d->setEntryCountLimit(values.countLimit);
    d->setTimeout(values.timeLimit);
    d->setFilter(values.filter);
    copyExportConnection(*d, connection);
    d->setEnableReferals(values.referrals);
    d->setBaseSearch(values.baseScope);
    d->setOnelevelSearch(values.oneLevelScope);
    d->setSubTreeSearch(values.subtreeScope);
    // The four fields that carry page values in a remembered set.
    d->setProtocol(values.returningAttributes);
    // Kinds without a delimiter store fixed values, a comma and quoting on, whatever the pages
    // hold. With a delimiter of ";" and quoting off, a kind that has one stores ";" and false.
    d->setHostName(member.hasDelimiter() ? values.delimiter : QStringLiteral(","));
    d->setSsl(member.hasDelimiter() ? values.quoting : true);
    d->setSavePassword(values.replaceFile);
    return d;
}

// Gives the text a task carries in its host name field. Kinds without a case of their own use the
// delimiter from the page. An Excel export gets a line feed or "|" depending on the page's
// new-line choice, unlike a remembered set, which falls back to a comma for any kind without a
// delimiter.
QString ExportParameters::taskSeparator(const ExportWizardMember &member, const ExportPageValues &values)
{
    switch (member.kind) {
    case ExportKind::Excel:
        return values.excelNewLine ? QStringLiteral("\n") : QStringLiteral("|");
    case ExportKind::Pdf:
        return QStringLiteral("\n");
    case ExportKind::Ldif:
        return QStringLiteral(",");
    default:
        return values.delimiter;
    }
}

ExportParameters::ConnectionDOPtr ExportParameters::forSchedule(const ExportWizardMember &member,
                                                                const ExportPageValues &values,
                                                                const connection::ConnectionDO &connection,
                                                                const QString &connectionName)
{
    auto d = std::make_shared<connection::ConnectionDO>();
    // Comes first so that the page values written by the later steps have the last word.
    copyExportConnection(*d, connection);
    // "Replace File if Exists" travels in savePassword; set it before the password so that
    // the password is kept protected when the record keeps one, and in memory only otherwise.
    d->setSavePassword(values.replaceFile);
    if (const auto password = exportPasswordOf(connection))
        d->setPassword(*password);
    writeIntoTask(member, values, *d, connectionName);
    return d;
}

// Overwrites the page-driven fields of a task, new or existing. Port, connection name, bind and
// authentication settings stay as they are, so the caller must have filled them beforehand.
void ExportParameters::writeIntoTask(const ExportWizardMember &member, const ExportPageValues &values,
                                     connection::ConnectionDO &task, const QString &connectionName)
{
    setSearch(task, values);
    task.setProtocol(values.returningAttributes);
    task.setHostName(taskSeparator(member, values));
    task.setSsl(member.hasDelimiter() ? values.quoting : true);
    if (task.isSavePassword() != values.replaceFile) {
        // The flag shares its field with the password switch: keep the password's protected
        // form across the change.
        const std::optional<QString> password = task.isSavePassword() ? exportPasswordOf(task) : std::nullopt;
        task.setSavePassword(values.replaceFile);
        if (password && values.replaceFile)
            task.setPassword(*password);
    }
    setAttributes(task, member, values, connectionName);
}

// Returns the reason the count limit cannot be used, or nothing when it can. Only this field is
// checked.
std::optional<QString> ExportParameters::whyNoJob(const connection::ConnectionDO &parameters)
{
    const QString text = parameters.getEntryCountLimit();
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    // The parser alone would accept signs, so "+5" and "-1" are turned away by this digit test.
    const bool digits = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    // The value is parsed as 64 bits so that the range can be compared: 2147483648 parses but
    // exceeds the int maximum of 2147483647 and is refused, as is a number too long even for 64
    // bits. Empty text fails as well, while "0" passes.
    if (!ok || !digits || value > std::numeric_limits<int>::max())
        return QStringLiteral("The count limit \"%1\" is not a number an export can use (at most %2).")
            .arg(text)
            .arg(std::numeric_limits<int>::max());
    return std::nullopt;
}

QString ExportParameters::absoluteFileName(const QString &typed, const QString &folder)
{
    return util::userFilePath(typed, folder);
}

// Finds a folder to offer from earlier exports. The names are tried in list order and the first
// usable one wins, so the order given by the caller matters.
QString ExportParameters::lastFolder(const QStringList &rememberedFileNames)
{
    for (const QString &name : rememberedFileNames) {
        // A relative name says nothing certain about a folder, because resolving it would depend
        // on the working directory.
        if (name.isEmpty() || QDir::isRelativePath(name))
            continue;
        // Only the folder has to exist, not the file: "/data/out/a.csv" gives "/data/out" even
        // after the file was deleted. If no name qualifies, the result is an empty string.
        const QFileInfo file(name);
        if (file.absoluteDir().exists())
            return file.absolutePath();
    }
    return QString();
}

} // namespace ombrel::export_::wizards
