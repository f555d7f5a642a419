#include "DirectorySyntaxType.h"

#include <QHash>

namespace ombrel::samples {

namespace {

struct SyntaxTypeRow
{
    const char *typeName;
    std::initializer_list<int> numbers;
};

// The LDAP version 3 syntaxes 1.3.6.1.4.1.1466.115.121.1.<n>.
const SyntaxTypeRow kLdapSyntaxTypes[] = {
    {"OCTECT", {1, 2, 3, 6, 8, 9, 10, 13, 14, 18, 19, 20, 23, 25, 29, 40, 42, 43, 45, 46, 47, 48, 49, 51, 52, 53, 55, 56, 58}},
    {"Binary", {4, 5}},
    {"Boolean", {7}},
    {"String", {11, 12, 15, 16, 17, 26, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 44, 50, 54, 57}},
    {"Integer", {21, 27}},
    {"FaxNumber", {22}},
    {"GTime", {24}},
    {"JPEG", {28}},
    {"POAddress", {41}},
};

// The eDirectory syntaxes 2.16.840.1.113719.1.1.5.1.<n>.
const SyntaxTypeRow kEDirectorySyntaxTypes[] = {
    {"C1List", {6}},          {"NETADDRESS", {12}},          {"OCTECTLIST", {13}},     {"EADDRESS", {14}},
    {"SYN_PATH", {15}},       {"SYN_REPLICA_POINTER", {16}}, {"SYN_OBJECT_ACL", {17}}, {"SYN_TIMESTAMP", {19}},
    {"SYN_COUNTER", {22}},    {"SYN_BACK_LINK", {23}},       {"SYN_TYPED_NAME", {25}},
};

const QHash<QString, QString> &syntaxTypeTable()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        for (const SyntaxTypeRow &row : kLdapSyntaxTypes)
            for (int n : row.numbers)
                t.insert(QStringLiteral("1.3.6.1.4.1.1466.115.121.1.%1").arg(n), QLatin1String(row.typeName));
        for (const SyntaxTypeRow &row : kEDirectorySyntaxTypes)
            for (int n : row.numbers)
                t.insert(QStringLiteral("2.16.840.1.113719.1.1.5.1.%1").arg(n), QLatin1String(row.typeName));
        return t;
    }();
    return table;
}

} // namespace

std::optional<QString> DirectorySyntaxType::returnType(const QString &oid)
{
    const auto &table = syntaxTypeTable();
    const auto it = table.constFind(oid);
    if (it == table.cend())
        return std::nullopt;
    return it.value();
}

} // namespace ombrel::samples
