#pragma once

#include "asn1/ASN1Type.h"
#include "asn1/CappedText.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace ombrel::asn1 {

class ASN1Object;
using ASN1ObjectPtr = std::shared_ptr<ASN1Object>;

// An ASN.1 value: the base of Primitive (one value), Sequence (SEQUENCE and SET) and
// Context (a context-specific element). Values come from the DER decoder or are built in
// code with create() and filled in; the DER encoder turns them back into octets.
//
// Misuse of the model (a wrong value kind, a bad index, an operation the class does not
// have) throws std::invalid_argument; failures to create a value throw ASN1Exception.
class ASN1Object
{
public:
    using Factory = std::function<ASN1ObjectPtr()>;

    virtual ~ASN1Object();
    // Copies share the cached encoding and copy the value and components.
    ASN1Object(const ASN1Object &other);
    ASN1Object &operator=(const ASN1Object &other);

    // A new, initialised value of the class registered for the type.
    static ASN1ObjectPtr create(const ASN1Type &type);
    // The same, then setValue(value).
    static ASN1ObjectPtr create(const ASN1Type &type, const QVariant &value);
    // Adds or replaces the class that represents a type.
    static void registerClass(const Factory &factory, const ASN1Type &type);

    // Sets the type and clears the cached encoding; subclasses reset their own fields.
    virtual void init(const ASN1Type &type);
    std::optional<ASN1Type> getASN1Type() const { return m_type; }
    bool isASN1Type(const ASN1Type &type) const { return m_type && *m_type == type; }
    virtual qint32 getTag() const;

    virtual QVariant getValue() const;
    virtual void setValue(const QVariant &value);

    // The cached DER encoding of the whole element; a null array when there is none.
    QByteArray getByteArray() const;
    void setByteArray(const QByteArray &octets);
    // The cached encoding is length octets of source from offset on. The decoder gives every
    // element it reads the one copy of its input this way, instead of a copy of its own.
    void setByteArray(const std::shared_ptr<const QByteArray> &source, int offset, int length);

    static bool compByteArray(const QByteArray &a, const QByteArray &b);
    static bool compByteArray(const QByteArray &a, qsizetype aOffset, const QByteArray &b,
                              qsizetype bOffset, qsizetype count);

    virtual void addComponent(const ASN1ObjectPtr &component);
    virtual void addComponent(const ASN1ObjectPtr &component, int index);
    virtual ASN1ObjectPtr getComponent(int index) const;
    // Components are reached by index only; this overload always fails.
    ASN1ObjectPtr getComponent(const QString &key) const;
    virtual int size() const;
    virtual bool implicit() const;

    virtual QString toString() const;
    // Appends toString() to text. A large value (a SEQUENCE of many elements) builds its text
    // in the one string this way instead of a string per element joined by its parent, and
    // into a capped text only its start is built.
    virtual void appendText(CappedText &text) const { text.append(toString()); }
    // Appends ASN1Object::toString(), the type's text, to text.
    void appendTypeText(CappedText &text) const;

    // Byte, Base64 and file forms, through the shared DER coder. ASN1Exceptions are written
    // to the diagnostic output and give a null result (or false).
    // Decodes one element of plain Base64 text or DER; null for empty or malformed input.
    static ASN1ObjectPtr fromBytes(const QByteArray &octets);
    // The value stored in a DER, plain Base64 or PEM file (I/O errors are thrown).
    static ASN1ObjectPtr fromFile(const QString &path);
    void initByteArray();
    QByteArray toDERBytes();
    QByteArray toBase64();
    bool toDERFile(const QString &path);
    bool toPEMFile(const QString &path, const QString &label);
    // DER equality: the two encodings are equal octet for octet.
    bool equals(const ASN1ObjectPtr &other);

    // The object held in a value slot (the underlying object of a Context), or null.
    static ASN1ObjectPtr objectOf(const QVariant &value);
    // A value as text: booleans, integers in decimal, text as it is, octets in hex,
    // objects by their toString(), "null" for an absent value.
    static QString textOf(const QVariant &value);
    // Appends textOf(value) to text; of octets past a capped text's limit only the count.
    static void appendValueText(CappedText &text, const QVariant &value);

protected:
    ASN1Object() = default;

private:
    // The value and components of a value of the base class's own kind; Primitive, Sequence
    // and Context keep theirs, so decoded elements never make one.
    struct Own
    {
        QVariant value;
        QList<ASN1ObjectPtr> components;
    };
    Own &own();
    bool hasByteArray() const { return m_encoding != nullptr; }

    std::optional<ASN1Type> m_type;
    std::shared_ptr<const QByteArray> m_encoding;
    int m_encodingOffset = 0;
    int m_encodingLength = 0;
    std::unique_ptr<Own> m_own;
};

} // namespace ombrel::asn1

Q_DECLARE_METATYPE(ombrel::asn1::ASN1ObjectPtr)
