/*
 * Builds the list of candidate CSV columns from a fixed table, keeps track of which are selected,
 * and turns the selection into a header line. The tasks are shared pointers, so a viewer that
 * holds the same task sees a changed flag at once, but learns of it only through a listener call.
 * choose() changes flags without such a call, while taskChanged() makes the call without changing
 * anything. headerText() reads the flags afresh each time, so it needs no update step.
 */
#include "CsvGenerateHeaderList.h"

namespace ombrel::samples::csvimport {

namespace {

// Label, attribute and example of each row, in list order. The sample domain, names and
// numbers are examples of our own; the password is an obvious placeholder.
struct CsvHeaderRow
{
    const char *label;
    const char *attribute;
    const char *example;
};

// The order here is the order of the rows and of the names in the header line. The first six rows
// start out selected, so inserting or moving a row near the top changes the default header.
const CsvHeaderRow kCsvHeaderRows[] = {
    {"Type Of Object", "objectClass",
     "top|person|organizationalPerson|user  (For Contact: top|person|organizationalPerson|contact)"},
    {"User Logon Name", "userPrincipalName", "jdoe@example.test"},
    {"User Logon Name (Pre Windows 2000)", "sAMAccountName", "jdoe"},
    {"Password", "unicodePwd", "vemblorn"},
    {"First Name", "givenName", "John"},
    {"Last Name", "sn", "Doe"},
    {"Display Name", "displayName", "jdoe"},
    {"Initials", "initials", "M"},
    {"Description", "description", "Test User"},
    {"Office", "physicalDeliveryOfficeName", "Springfield"},
    {"Telephone Number", "telephoneNumber", "+1 555 0100"},
    {"Other Telephone", "otherTelephone", "+1 555 0100"},
    {"e-mail address", "mail", "jdoe@example.test"},
    {"Home Page", "wWWHomePage", "https://www.example.test"},
    {"Additional URLs", "url", ""},
    {"Street Address", "streetAddress", "1 Main Street"},
    {"PO Box", "postOfficeBox", ""},
    {"City or Locality", "l", "Springfield"},
    {"State", "st", "IL"},
    {"Post Code", "postalCode", "62701"},
    {"Country", "c", "US"},
    {"Profile Path", "profilePath", "//servername/profilepath"},
    {"Logon Script", "scriptPath", "//servername/logon.bat"},
    {"Home Phone Number", "homePhone", "+1 555 0100"},
    {"Additional Home Phone", "otherHomePhone", "+1 555 0100"},
    {"Mobile Phone Number", "mobile", "+1 555 0100"},
    {"Additional Mobile Numbers", "otherMobile", "+1 555 0100"},
    {"FAX Number", "facsimileTelephoneNumber", "+1 555 0100"},
    {"Additional Fax Numbers", "otherFacsimileTelephoneNumber", "+1 555 0100"},
    {"IP Phone Number", "ipPhone", "+1 555 0100"},
    {"Additonal IP Phone Number", "otherIpPhone", ""},
    {"Information", "info", "This is a test account"},
    {"Title", "title", "IT Manager"},
    {"Department", "department", "IT"},
    {"Company", "company", "Velmiron"},
    {"Manager", "manager", "CN=Jane Roe,CN=Users,DC=example,DC=test"},
    {"Group Membership", "memberOf",
     "CN=Staff,CN=Users,DC=example,DC=test (Seperate Multiple Values by Pipe Delimiter '|')"},
    {"Exchange Alias", "mailNickname", "jdoe"},
    {"Exchange Display Name", "displayNamePrintable", "jdoe"},
    {"Exchange Mail Address", "proxyAddresses", "jdoe@example.test"},
    {"External Address", "targetAddress", ""},
    {"Alternative Recipient", "altRecipient", "jroe@example.test"},
    {"Deliver Mail and Forward", "deliverAndRedirect", ""},
    {"Hide from Exchange Address Book", "msExchHideFromAddressLists", ""},
    {"Extension Attribute 1", "extensionAttribute1", ""},
    {"Extension Attribute 2", "extensionAttribute2", ""},
    {"Extension Attribute 3", "extensionAttribute3", ""},
    {"Extension Attribute 4", "extensionAttribute4", ""},
    {"Extension Attribute 5", "extensionAttribute5", ""},
    {"Extension Attribute 6", "extensionAttribute6", ""},
    {"Extension Attribute 7", "extensionAttribute7", ""},
    {"Extension Attribute 8", "extensionAttribute8", ""},
    {"Extension Attribute 9", "extensionAttribute9", ""},
    {"Create Exchange Mailbox", "mailboxEnabled", ""},
    {"Exchange Mail-Enable", "mailEnabled", ""},
    {"Home Folder Path and Drive", "homeFolder", "//servername/homefolder"},
    {"Modify Record", "modify", "true, if modifying not adding"},
};

} // namespace

// The button text is the key that choose() compares, so a caller must pass exactly this string,
// including the doubled ampersand of "Path && Drive", which Qt shows as a single one. The
// attributes must match the attribute column of kCsvHeaderRows; a name without a row there has no
// effect. The table is built once, on the first call.
const QList<CsvGenerateHeaderList::Option> &CsvGenerateHeaderList::options()
{
    static const QList<Option> table{
        {QStringLiteral("Import New User"), {QStringLiteral("modify")}, false},
        {QStringLiteral("Modify an exiting User"), {QStringLiteral("modify")}, true},
        {QStringLiteral("Exchange None"),
         {QStringLiteral("mailNickname"), QStringLiteral("mail"), QStringLiteral("displayNamePrintable"),
          QStringLiteral("proxyAddresses"), QStringLiteral("targetAddress"), QStringLiteral("mailboxEnabled")},
         false},
        {QStringLiteral("MailBox Enable User"),
         {QStringLiteral("mailNickname"), QStringLiteral("displayNamePrintable"), QStringLiteral("proxyAddresses"),
          QStringLiteral("mailboxEnabled")},
         true},
        {QStringLiteral("Mail-Enabled User"),
         {QStringLiteral("mailNickname"), QStringLiteral("mail"), QStringLiteral("displayNamePrintable"),
          QStringLiteral("proxyAddresses"), QStringLiteral("targetAddress")},
         true},
        {QStringLiteral("Home Folder None"), {QStringLiteral("homeFolder")}, false},
        {QStringLiteral("Path && Drive"), {QStringLiteral("homeFolder")}, true},
    };
    return table;
}

CsvGenerateHeaderList::CsvGenerateHeaderList()
{
    initData();
}

void CsvGenerateHeaderList::initData()
{
    int row = 0;
    for (const CsvHeaderRow &r : kCsvHeaderRows) {
        // The label goes to the parameter named activeDirectoryAttributeName and the LDAP name to
        // attributeName. Rows 0 to 5 are selected, so a new list gives the header
        // "objectClass,userPrincipalName,sAMAccountName,unicodePwd,givenName,sn". No listener is
        // told, as none can be registered while the constructor runs.
        m_tasks.append(std::make_shared<CsvHeaderTask>(row < 6, QString::fromUtf8(r.label), QString::fromLatin1(r.attribute),
                                                       QString::fromUtf8(r.example)));
        ++row;
    }
}

// headerText() and choose() walk m_tasks, so a task announced only here does not take part in
// them.
void CsvGenerateHeaderList::addTask(const std::shared_ptr<CsvHeaderTask> &task)
{
    for (Listener *l : m_changeListeners)
        l->addTask(task);
}

void CsvGenerateHeaderList::removeTask(const std::shared_ptr<CsvHeaderTask> &task)
{
    // The match is by pointer, not by content. The task leaves the list before the listeners hear
    // of it, so getTasks() no longer holds it during their calls.
    m_tasks.removeAll(task);
    for (Listener *l : m_changeListeners)
        l->removeTask(task);
}

// The caller changes the task first and then calls this, because listeners read the new state from
// the task itself.
void CsvGenerateHeaderList::taskChanged(const std::shared_ptr<CsvHeaderTask> &task)
{
    for (Listener *l : m_changeListeners)
        l->updateTask(task);
}

void CsvGenerateHeaderList::addChangeListener(Listener *listener)
{
    // A second registration is ignored, so a listener gets one call per event. The pointers are
    // not owned: a listener has to remove itself before it is destroyed, and must not register or
    // leave during a callback, since the loops run over this same list.
    if (!m_changeListeners.contains(listener))
        m_changeListeners.append(listener);
}

void CsvGenerateHeaderList::removeChangeListener(Listener *listener)
{
    m_changeListeners.removeAll(listener);
}

// With no row selected the result is an empty string.
QString CsvGenerateHeaderList::headerText() const
{
    QStringList names;
    for (const auto &task : m_tasks)
        if (task->isSelected())
            names.append(task->getAttributeName());
    return names.join(QLatin1Char(','));
}

// Rows outside the button's own list keep their state: "MailBox Enable User" selects four rows but
// leaves mail and targetAddress as they were, whereas "Exchange None" clears both. An unknown
// button changes nothing and returns an empty list.
QList<std::shared_ptr<CsvHeaderTask>> CsvGenerateHeaderList::choose(const QString &button)
{
    QList<std::shared_ptr<CsvHeaderTask>> changed;
    for (const Option &option : options()) {
        if (option.button != button)
            continue;
        for (const auto &task : m_tasks) {
            if (option.attributes.contains(task->getAttributeName())) {
                task->setSelected(option.selected);
                // A row is returned even if it already had the wanted state. Listeners have not
                // been told at this point; passing the returned rows to taskChanged() does that.
                changed.append(task);
            }
        }
    }
    return changed;
}

} // namespace ombrel::samples::csvimport
