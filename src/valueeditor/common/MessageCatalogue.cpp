#include "valueeditor/common/MessageCatalogue.h"

namespace ombrel::valueeditor::common {

MessageCatalogue::MessageCatalogue(Texts base, QHash<QString, Texts> variants)
    : m_base(std::move(base))
    , m_variants(std::move(variants))
{ }

QString MessageCatalogue::getString(const QString &key, const QLocale &locale) const
{
    const QString name = locale.name();
    const QString language = name.section(QLatin1Char('_'), 0, 0);
    for (const QString &variant : {name, language}) {
        const auto found = m_variants.constFind(variant);
        if (found != m_variants.constEnd() && found->contains(key))
            return found->value(key);
    }
    const auto text = m_base.constFind(key);
    if (text != m_base.constEnd())
        return *text;
    return QLatin1Char('!') + key + QLatin1Char('!');
}

} // namespace ombrel::valueeditor::common
