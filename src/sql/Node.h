#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace ombrel::sql {

// One node of the condition tree of a WHERE clause: an operator (OR, AND with two operands,
// NOT with its operand on the right) or one condition, whose value is its filter text
// without the outer parentheses.
class Node
{
public:
    enum Type {
        TYPE_LPAR = 0,
        TYPE_RPAR = 1,
        TYPE_PAR = 2,
        TYPE_OR = 3,
        TYPE_AND = 4,
        TYPE_NOT = 5,
        TYPE_ELEMENT = 6,
    };

    explicit Node(int type, const std::optional<QString> &val = std::nullopt) : type(type), val(val) {}

    // Writes the subtree as an RFC 4515 filter: "(|" l r ")", "(&" l r ")", "(!" r ")", or
    // "(" value ")" for a condition.
    void traverse(QString &out) const;

    std::shared_ptr<Node> l;
    std::shared_ptr<Node> r;
    int type;
    std::optional<QString> val;
};

} // namespace ombrel::sql
