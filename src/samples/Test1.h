#pragma once

#include <QMap>
#include <QString>

class QTextStream;

namespace ombrel::samples {

// A developer's try-out of account-control flag words (userAccountControl) and account types
// (sAMAccountType), and of turning a DN into a dotted domain name.
class Test1
{
public:
    // The account-control values, largest last.
    static const QList<QPair<QString, qint64>> &accountControlValues();
    // The account-type values.
    static const QList<QPair<QString, qint64>> &accountTypeValues();

    // Prints the dotted name of a test DN and the number of the (empty) flag set.
    explicit Test1(QTextStream &out);

    // The values of every DN component (split at "," and "="), joined with full stops.
    static QString domainNameSplit(const QString &dn);
    // The value of one component: the part after its first "=" (up to a second one).
    static QString domainNameSubSplit(const QString &component);

    // The sum of the values of the set account-control flags.
    qint64 generateLdapAccountInt() const;
    // From the largest value down: sets each flag whose value still fits into the number and
    // takes it off. Flags are only set, never cleared.
    void setAccountFlags(qint64 value);
    // Sets the one account-type flag with this value; any other number sets nothing.
    void setSamAccountType(qint64 value);

    // The flag of a constant by its flag name ("NORMAL_ACCOUNT_FLAG", "SAM_MACHINE_ACCOUNT_FLAG").
    bool flag(const QString &name) const { return m_flags.value(name, false); }

    static int main(QTextStream &out);

private:
    QMap<QString, bool> m_flags;
};

} // namespace ombrel::samples
