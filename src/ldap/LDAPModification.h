#pragma once

#include "LDAPAttribute.h"

namespace ombrel::ldap {

// One change of a modify request: add, delete or replace values of one attribute.
struct LDAPModification
{
    enum Op { ADD = 0, DELETE = 1, REPLACE = 2 };
    Op op = ADD;
    LDAPAttribute attribute;

    LDAPModification() = default;
    LDAPModification(Op o, const LDAPAttribute &a) : op(o), attribute(a) {}
    Op getOp() const { return op; }
    const LDAPAttribute &getAttribute() const { return attribute; }
};

} // namespace ombrel::ldap
