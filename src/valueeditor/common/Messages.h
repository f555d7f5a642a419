#pragma once

#include <QLocale>
#include <QString>

namespace ombrel::valueeditor::common {

class MessageCatalogue;

// The texts of the value-editor dialogs (password and image editors) by key. This build
// ships the English texts only; every other locale falls back to them.
class Messages
{
public:
    Messages() = delete;

    // The text for the default locale; "!key!" for a key the catalogue lacks.
    static QString getString(const QString &key);
    static QString getString(const QString &key, const QLocale &locale);
    static const MessageCatalogue &catalogue();
};

} // namespace ombrel::valueeditor::common
