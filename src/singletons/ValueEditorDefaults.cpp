#include "ValueEditorDefaults.h"

namespace ombrel::singletons {

using util::tableeditor::EditorDescription;

namespace {

const QString kText = QStringLiteral("Text Editor");
const QString kLdapSyntax = QStringLiteral("1.3.6.1.4.1.1466.115.121.1.");

// Syntaxes of the LDAP syntax arc shown as text: last number of the OID and description.
struct TextSyntax
{
    int number;
    const char *description;
};

const TextSyntax kTextSyntaxes[] = {
    {1, "ACI Item"},
    {2, "Access Point"},
    {3, "Attribute Type Description"},
    {11, "Country String"},
    {13, "Data Quality Syntax"},
    {14, "Delivery Method"},
    {15, "Directory String"},
    {16, "DIT Content Rule Description"},
    {17, "DIT Structure Rule Description"},
    {18, "DL Submit Permission"},
    {19, "DSA Quality Syntax"},
    {20, "DSE Type"},
    {22, "Facsimile Telephone Number"},
    {23, "Fax"},
    {25, "Guide"},
    {26, "IA5 String"},
    {29, "Master And Shadow Access Points"},
    {30, "Matching Rule Description"},
    {32, "Mail Preference"},
    {33, "MHS OR Address"},
    {35, "Name Form Description"},
    {36, "Numeric String"},
    {37, "Object Class Description"},
    {38, "OID"},
    {39, "Other Mailbox"},
    {40, "Octet String"},
    {41, "Postal Address"},
    {42, "Protocol Information"},
    {43, "Presentation Address"},
    {44, "Printable String"},
    {45, "Subtree Specification"},
    {46, "Supplier Information"},
    {47, "Supplier Or Consumer"},
    {48, "Supplier And Consumer"},
    {49, "Supported Algorithm"},
    {50, "Telephone Number"},
    {51, "Teletex Terminal Identifier"},
    {52, "Telex Number"},
    {53, "UTC Time"},
    {54, "LDAP Syntax Description"},
    {55, "Modify Rights"},
    {56, "LDAP Schema Definition"},
    {57, "LDAP Schema Description"},
    {58, "Substring Assertion"},
};

// Further text syntaxes outside that arc: OID and description.
const char *const kOtherTextSyntaxes[][2] = {
    {"1.2.840.113556.1.4.473", "Server Side Sort Control Request"},
    {"1.2.840.113556.1.4.474", "Server Side Sort Control Response"},
    {"2.16.840.1.113730.3.4.2", "ManageDsaIT Control Request"},
    {"2.16.840.1.113719.1.1.5.1.6", "Case Ignore List"},
    {"2.16.840.1.113719.1.1.5.1.12", "Tagged Data"},
    {"2.16.840.1.113719.1.1.5.1.13", "Octet List"},
    {"2.16.840.1.113719.1.1.5.1.22", "Counter"},
    {"2.16.840.1.113719.1.1.5.1.23", "Tagged Name"},
    {"2.16.840.1.113719.1.1.5.1.25", "Typed Name"},
};

// Syntaxes with an editor of their own: OID, description, editor.
const char *const kEditorSyntaxes[][3] = {
    {"1.3.6.1.4.1.1466.115.121.1.4", "Audio", "File/Hex Dialog"},
    {"1.3.6.1.4.1.1466.115.121.1.5", "Binary", "File/Hex Dialog"},
    {"1.3.6.1.4.1.1466.115.121.1.6", "Bit String", "File/Hex Dialog"},
    {"1.3.6.1.4.1.1466.115.121.1.7", "Boolean", "Boolean Editor"},
    {"1.3.6.1.4.1.1466.115.121.1.8", "Certificate", "File/Hex Dialog"},
    {"1.3.6.1.4.1.1466.115.121.1.9", "Certificate List", "File/Hex Dialog"},
    {"1.3.6.1.4.1.1466.115.121.1.10", "Certificate Pair", "File/Hex Dialog"},
    {"1.3.6.1.4.1.1466.115.121.1.12", "DN", "DN Editor"},
    {"1.3.6.1.4.1.1466.115.121.1.24", "Generalized Time", "Generalized Time Editor"},
    {"1.3.6.1.4.1.1466.115.121.1.27", "Integer", "Integer Editor"},
    {"1.3.6.1.4.1.1466.115.121.1.28", "JPEG", "Image Editor"},
    {"1.3.6.1.4.1.1466.115.121.1.34", "Name And Optional UID", "DN Editor"},
};

// Attribute rows: description, key field (null: the description), editor.
const char *const kAttributes[][3] = {
    {"userPassword", "userpassword", "Password Editor"},
    {"ObjectClass", "objectClass", "Text Editor"},
    {"jpegPhoto", nullptr, "Image Editor"},
    {"photo", nullptr, "Image Editor"},
    {"Text", "unknownType", "Text Editor"},
    {"userAccountControl", nullptr, "AD UserAccountControl Editor"},
    {"sambaAcctFlags", nullptr, "Samba Account Flags"},
    {"sAMAccountType", nullptr, "AD SAMAccountType Editor"},
    {"unicodePwd", nullptr, "Text Editor"},
    {"groupType", nullptr, "Group Type Editor"},
    {"maxPwdAge", nullptr, "Nano 100 Editor"},
    {"minPwdAge", nullptr, "Nano 100 Editor"},
    {"lockOutObservationWindow", nullptr, "Nano 100 Editor"},
    {"lockoutDuration", nullptr, "Nano 100 Editor"},
    {"forceLogoff", nullptr, "Nano 100 Editor"},
    {"primaryGroupID", nullptr, "Primary Group Id Editor"},
    {"pwdProperties", nullptr, "Password Properties Editor"},
    {"uSNChanged", nullptr, "Text Editor"},
    {"uSNCreated", nullptr, "Text Editor"},
    {"modifiedCount", nullptr, "Integer Editor"},
    {"sambaLogoffTime", nullptr, "Unix Time Editor"},
    {"sambaLogonTime", nullptr, "Unix Time Editor"},
    {"sambaKickoffTime", nullptr, "Unix Time Editor"},
    {"sambaPwdMustChange", nullptr, "Unix Time Editor"},
    {"sambaPwdLastSet", nullptr, "Unix Time Editor"},
    {"objectSid", nullptr, "AD SID Editor"},
    {"objectGUID", nullptr, "AD GUID Editor"},
    {"msExchMailboxGuid", nullptr, "AD GUID Editor"},
    {"replicationSignature", nullptr, "AD GUID Editor"},
    {"msExchMailboxSecurityDescriptor", nullptr, "File/Hex Dialog"},
    {"userCertificate", nullptr, "Certificate Editor"},
    {"userCertificate;binary", nullptr, "Certificate Editor"},
    {"userPKCS12", nullptr, "Certificate Editor"},
    {"userSMIMECertificate", nullptr, "Certificate Editor"},
};

QList<ValueEditorDefaults::Row> buildSyntaxRows()
{
    QList<ValueEditorDefaults::Row> rows;
    for (const auto &s : kEditorSyntaxes)
        rows.append(ValueEditorDefaults::syntaxRow(QString::fromLatin1(s[0]), QString::fromLatin1(s[1]),
                                                   QString::fromLatin1(s[2])));
    // The Active Directory time syntax shows the generalized-time OID as its key field.
    rows.insert(9, ValueEditorDefaults::Row{QStringLiteral("1.2.840.113556.1.4.906"),
                                            EditorDescription(QStringLiteral("Microsoft OID for Time"),
                                                              QStringLiteral("1.3.6.1.4.1.1466.115.121.1.24"),
                                                              QStringLiteral("AD Time Editor"), false)});
    for (const auto &s : kTextSyntaxes)
        rows.append(ValueEditorDefaults::syntaxRow(kLdapSyntax + QString::number(s.number),
                                                   QString::fromLatin1(s.description), kText));
    for (const auto &s : kOtherTextSyntaxes)
        rows.append(ValueEditorDefaults::syntaxRow(QString::fromLatin1(s[0]), QString::fromLatin1(s[1]), kText));
    return rows;
}

QList<ValueEditorDefaults::Row> buildAttributeRows()
{
    QList<ValueEditorDefaults::Row> rows;
    for (const auto &a : kAttributes) {
        const QString description = QString::fromLatin1(a[0]);
        const QString syntax = a[1] ? QString::fromLatin1(a[1]) : description;
        rows.append(ValueEditorDefaults::Row{syntax.toLower(),
                                             EditorDescription(description, syntax, QString::fromLatin1(a[2]), false)});
    }
    return rows;
}

} // namespace

namespace {

using Step = ValueEditorDefaults::UpgradeStep;

// Rows of the upgrade table: the attribute rows are named as written (their key is the
// lower-cased name), the syntax rows by OID, description and editor.
struct UpgradeText
{
    const char *name;  // attribute name, or syntax OID
    const char *editor;
    const char *description = nullptr;  // syntax rows only
    const char *syntax = nullptr;       // syntax rows whose key field differs from the key
};

QList<ValueEditorDefaults::Row> attributes(std::initializer_list<UpgradeText> texts)
{
    QList<ValueEditorDefaults::Row> rows;
    for (const UpgradeText &t : texts)
        rows.append(ValueEditorDefaults::attributeRow(QString::fromLatin1(t.name), QString::fromLatin1(t.editor)));
    return rows;
}

QList<ValueEditorDefaults::Row> syntaxes(std::initializer_list<UpgradeText> texts)
{
    QList<ValueEditorDefaults::Row> rows;
    for (const UpgradeText &t : texts) {
        const QString key = QString::fromLatin1(t.name);
        rows.append({key, EditorDescription(QString::fromLatin1(t.description),
                                            t.syntax ? QString::fromLatin1(t.syntax) : key,
                                            QString::fromLatin1(t.editor), false)});
    }
    return rows;
}

QList<Step> buildUpgradeSteps()
{
    using M = Step::Map;
    using W = Step::When;
    using H = Step::How;
    return {
        {W::VersionAfter51, {}, M::Attribute, H::AddWhenMissing,
         attributes({{"member", "DN Editor"}, {"memberURL", "DN Editor"}, {"GUID", "AD GUID Editor"},
                     {"lastLogon", "AD Time Editor"}, {"lastLogoff", "AD Time Editor"}})},
        {W::Always, {}, M::Syntax, H::AddWhenMissing,
         syntaxes({{"1.2.840.113556.1.4.906", "AD Time Editor", "Microsoft OID for Time", "1.3.6.1.4.1.1466.115.121.1.24"},
                   {"2.16.840.1.113730.3.1.573", "Integer Editor", "Integer"},
                   {"2.16.840.1.113730.3.1.570", "Integer Editor", "Integer"},
                   {"1.3.6.1.4.1.1466.115.121.1.12", "DN Editor", "DN"},
                   {"2.5.18.4", "DN Editor", "DN"}})},
        {W::Always, {}, M::Attribute, H::AddWhenMissing,
         attributes({{"userAccountControl", "AD UserAccountControl Editor"}, {"sambaAcctFlags", "Samba Account Flags"},
                     {"sAMAccountType", "AD SAMAccountType Editor"}, {"uSNChanged", "Text Editor"},
                     {"uSNCreated", "Text Editor"}})},
        {W::Always, {}, M::Syntax, H::Replace,
         syntaxes({{"1.3.6.1.4.1.1466.115.121.1.7.99911", "Password Text Editor", "UserPassword"}})},
        {W::AttributeKeyMissing, {QStringLiteral("1.3.6.1.4.1.1466.115.121.1.7")}, M::Syntax, H::Replace,
         syntaxes({{"1.3.6.1.4.1.1466.115.121.1.7.999", "Boolean Editor", "Boolean"}})},
        {W::Always, {}, M::Attribute, H::AddWhenMissing,
         attributes({{"unicodePwd", "Text Editor"}, {"groupType", "Group Type Editor"}, {"maxPwdAge", "Nano 100 Editor"},
                     {"primaryGroupID", "Primary Group Id Editor"}, {"pwdProperties", "Password Properties Editor"},
                     {"minPwdAge", "Nano 100 Editor"}, {"lockOutObservationWindow", "Nano 100 Editor"},
                     {"lockoutDuration", "Nano 100 Editor"}, {"forceLogoff", "Nano 100 Editor"},
                     {"modifiedCount", "Integer Editor"}})},
        {W::AttributeKeyMissing, {QStringLiteral("sambalogofftime")}, M::Attribute, H::Replace,
         attributes({{"sambaLogoffTime", "Unix Time Editor"}, {"sambaLogonTime", "Unix Time Editor"},
                     {"sambaKickoffTime", "Unix Time Editor"}, {"sambaPwdMustChange", "Unix Time Editor"},
                     {"sambaPwdLastSet", "Unix Time Editor"}})},
        {W::AnyAttributeKeyMissing,
         {QStringLiteral("objectsid"), QStringLiteral("objectguid"), QStringLiteral("msexchmailboxguid"),
          QStringLiteral("replicationsignature")},
         M::Attribute, H::Replace,
         attributes({{"objectSid", "AD SID Editor"}, {"objectGUID", "AD GUID Editor"},
                     {"msExchMailboxGuid", "AD GUID Editor"}, {"replicationSignature", "AD GUID Editor"},
                     {"msExchMailboxSecurityDescriptor", "File/Hex Dialog"}, {"userCertificate", "Certificate Editor"},
                     {"userCertificate;binary", "Certificate Editor"}, {"userPKCS12", "Certificate Editor"},
                     {"userSMIMECertificate", "Certificate Editor"}})},
    };
}

} // namespace

const QList<ValueEditorDefaults::UpgradeStep> &ValueEditorDefaults::upgradeSteps()
{
    static const QList<UpgradeStep> steps = buildUpgradeSteps();
    return steps;
}

const QList<ValueEditorDefaults::Row> &ValueEditorDefaults::syntaxRows()
{
    static const QList<Row> rows = buildSyntaxRows();
    return rows;
}

const QList<ValueEditorDefaults::Row> &ValueEditorDefaults::attributeRows()
{
    static const QList<Row> rows = buildAttributeRows();
    return rows;
}

ValueEditorDefaults::Row ValueEditorDefaults::attributeRow(const QString &name, const QString &editor)
{
    return Row{name.toLower(), EditorDescription(name, name, editor, false)};
}

ValueEditorDefaults::Row ValueEditorDefaults::syntaxRow(const QString &oid, const QString &description,
                                                        const QString &editor)
{
    return Row{oid, EditorDescription(description, oid, editor, false)};
}

} // namespace ombrel::singletons
