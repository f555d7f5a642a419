#pragma once

#include <QLocale>
#include <QString>

namespace ombrel::valueeditor::common {
class MessageCatalogue;
}

namespace ombrel::valueeditor::dialog::certificate {

// The texts of the certificate dialogs by key (English only); "!key!" for a key the
// catalogue lacks.
class Messages
{
public:
    Messages() = delete;

    static QString getString(const QString &key);
    static QString getString(const QString &key, const QLocale &locale);
    static const common::MessageCatalogue &catalogue();
};

} // namespace ombrel::valueeditor::dialog::certificate
