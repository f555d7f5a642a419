#include "util/OmbrelException.h"

namespace ombrel::util {

OmbrelException::OmbrelException(const QString &message)
    : OmbrelException(message, message)
{
}

OmbrelException::OmbrelException(const QString &message, const QString &fullText)
{
    setTexts(message, fullText);
}

void OmbrelException::setTexts(const QString &message, const QString &fullText)
{
    m_message = message;
    m_fullText = fullText;
    m_what = fullText.toUtf8();
}

QString messageOf(const std::exception &failure)
{
    if (const auto *own = dynamic_cast<const OmbrelException *>(&failure))
        return own->message();
    return QString::fromUtf8(failure.what());
}

} // namespace ombrel::util
