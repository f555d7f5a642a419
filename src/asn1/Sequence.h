#pragma once

#include "asn1/ASN1Object.h"

#include <vector>

namespace ombrel::asn1 {

// SEQUENCE and SET: an ordered list of components. A SET keeps the order in which its
// components were added; it is not sorted.
class Sequence : public ASN1Object
{
public:
    Sequence();

    void init(const ASN1Type &type) override;
    void addComponent(const ASN1ObjectPtr &component) override;
    // Inserts at index 0 .. size(); the components from index on move one place back.
    void addComponent(const ASN1ObjectPtr &component, int index) override;
    ASN1ObjectPtr getComponent(int index) const override;
    using ASN1Object::getComponent;
    void setComponent(const ASN1ObjectPtr &component, int index);
    // Leaves the sequence unchanged.
    void removeComponent(const ASN1ObjectPtr &component, int index);
    int size() const override { return m_count; }
    // Slots allocated: 2 at first, two more whenever an insertion finds them full.
    int capacity() const { return static_cast<int>(m_component.size()); }
    QString toString() const override;
    void appendText(CappedText &text) const override;

    static constexpr int initSize = 2;

private:
    std::vector<ASN1ObjectPtr> m_component;
    int m_count = 0;
};

} // namespace ombrel::asn1
