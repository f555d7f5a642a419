#pragma once

#include "util/OmbrelException.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace ombrel::ado {

// A failed creation or invocation of an automation member: the member, a result code and the
// message (as the platform bridge reports it).
class ComFailException : public util::OmbrelException
{
public:
    ComFailException(int hresult, const QString &message);
    int getHResult() const { return m_hresult; }

    // The result code of a member this layer does not provide.
    static constexpr int notSupported = int(0x80004001u);  // E_NOTIMPL

private:
    int m_hresult;
};

// One object of the automation layer: its members are reached by name as a property get, a
// property put or a method call. The objects here are served over LDAP by this program, so
// only the members the program uses exist; every other member fails with "not supported".
class AutomationObject
{
public:
    virtual ~AutomationObject() = default;
    virtual QVariant get(const QString &member, const QVariantList &args);
    virtual void put(const QString &member, const QVariantList &args);
    virtual QVariant call(const QString &member, const QVariantList &args);

protected:
    [[noreturn]] static void unsupported(const QString &kind, const QString &member);
};

// A reference to an automation object, which the wrapper classes derive from. Building a
// wrapper from another reference moves it: the source is left detached, so exactly one holder
// releases the object. A member invoked on a detached or released reference is refused before
// anything is sent.
class Dispatch
{
public:
    Dispatch() = default;
    explicit Dispatch(std::shared_ptr<AutomationObject> object) : m_object(std::move(object)) {}
    // Takes over the other's object and detaches it.
    explicit Dispatch(Dispatch &other) : m_object(std::move(other.m_object)) {}
    virtual ~Dispatch() = default;

    QVariant get(const QString &member, const QVariantList &args = {}) const;
    void put(const QString &member, const QVariant &value) const;
    void put(const QString &member, const QVariantList &args) const;
    QVariant call(const QString &member, const QVariantList &args = {}) const;
    void safeRelease() { m_object.reset(); }
    bool isAttached() const { return bool(m_object); }
    std::shared_ptr<AutomationObject> object() const { return m_object; }

private:
    AutomationObject &require(const QString &member) const;
    std::shared_ptr<AutomationObject> m_object;
};

} // namespace ombrel::ado

Q_DECLARE_METATYPE(std::shared_ptr<ombrel::ado::AutomationObject>)
