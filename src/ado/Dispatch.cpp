#include "Dispatch.h"

namespace ombrel::ado {

ComFailException::ComFailException(int hresult, const QString &message)
    : util::OmbrelException(message), m_hresult(hresult)
{
}

QVariant AutomationObject::get(const QString &member, const QVariantList &)
{
    unsupported(QStringLiteral("property get"), member);
}

void AutomationObject::put(const QString &member, const QVariantList &)
{
    unsupported(QStringLiteral("property put"), member);
}

QVariant AutomationObject::call(const QString &member, const QVariantList &)
{
    unsupported(QStringLiteral("method call"), member);
}

void AutomationObject::unsupported(const QString &kind, const QString &member)
{
    throw ComFailException(ComFailException::notSupported,
                           QStringLiteral("The ") + kind + QStringLiteral(" of \"") + member
                               + QStringLiteral("\" is not supported by this program's directory layer"));
}

AutomationObject &Dispatch::require(const QString &member) const
{
    if (!m_object)
        throw ComFailException(int(0x80004003u),  // E_POINTER
                               QStringLiteral("\"") + member
                                   + QStringLiteral("\" was invoked on a released or detached object"));
    return *m_object;
}

QVariant Dispatch::get(const QString &member, const QVariantList &args) const
{
    return require(member).get(member, args);
}

void Dispatch::put(const QString &member, const QVariant &value) const
{
    require(member).put(member, {value});
}

void Dispatch::put(const QString &member, const QVariantList &args) const
{
    require(member).put(member, args);
}

QVariant Dispatch::call(const QString &member, const QVariantList &args) const
{
    return require(member).call(member, args);
}

} // namespace ombrel::ado
