#pragma once

#include <QHash>
#include <QLocale>
#include <QString>

namespace ombrel::valueeditor::common {

// Texts by dotted key in a base catalogue and optional variants per locale ("de", "fr",
// "de_CH"). A look-up tries the locale's full name, then its language, then the base; a key
// that none of them holds gives "!" + key + "!". Never fails.
class MessageCatalogue
{
public:
    using Texts = QHash<QString, QString>;

    explicit MessageCatalogue(Texts base, QHash<QString, Texts> variants = {});

    QString getString(const QString &key, const QLocale &locale) const;
    // The keys of the base catalogue.
    QStringList keys() const { return m_base.keys(); }

private:
    Texts m_base;
    QHash<QString, Texts> m_variants;
};

} // namespace ombrel::valueeditor::common
