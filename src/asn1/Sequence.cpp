/*
 * Keeps components in a vector whose size is the capacity, while m_count says how many slots are
 * in use. Slots from m_count on are spare and null, so index checks go against m_count and not the
 * vector's size. Null components are allowed in used slots too.
 */
#include "asn1/Sequence.h"

#include <charconv>
#include <stdexcept>

namespace ombrel::asn1 {

Sequence::Sequence()
    : m_component(initSize)
{
}

void Sequence::init(const ASN1Type &type)
{
    ASN1Object::init(type);
    m_component.assign(initSize, nullptr);
    m_count = 0;
}

void Sequence::addComponent(const ASN1ObjectPtr &component)
{
    addComponent(component, m_count);
}

void Sequence::addComponent(const ASN1ObjectPtr &component, int index)
{
    if (index < 0 || index > m_count)
        throw std::invalid_argument("illegal component index");
    // With [a, b] in two slots, inserting x at 1 grows the vector to four, moves b to index 2 and
    // gives [a, x, b].
    if (m_count == static_cast<int>(m_component.size()))
        m_component.resize(m_component.size() + 2);
    // Runs from the back, so no component is overwritten before it has been moved.
    for (int i = m_count; i > index; --i)
        m_component[i] = m_component[i - 1];
    m_component[index] = component;
    ++m_count;
}

ASN1ObjectPtr Sequence::getComponent(int index) const
{
    if (index < 0 || index >= m_count)
        throw std::invalid_argument("illegal component index");
    return m_component[index];
}

void Sequence::setComponent(const ASN1ObjectPtr &component, int index)
{
    if (index < 0 || index >= m_count)
        throw std::invalid_argument("illegal component index");
    m_component[index] = component;
}

void Sequence::removeComponent(const ASN1ObjectPtr &, int)
{
}

QString Sequence::toString() const
{
    CappedText text;
    appendText(text);
    return text.take();
}

void Sequence::appendText(CappedText &text) const
{
    appendTypeText(text);
    char number[16];
    for (int i = 0; i < m_count; ++i) {
        text.append(u"\n\t[");
        // std::to_chars writes no terminating zero, so the length comes from the returned pointer.
        const auto written = std::to_chars(number, number + sizeof number, i);
        text.append(QLatin1StringView(number, written.ptr));
        text.append(QLatin1Char(']'));
        if (m_component[i])
            m_component[i]->appendText(text);
        else
            text.append(u"null");
    }
}

} // namespace ombrel::asn1
