#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace ombrel::valueeditor::common {

class MessageCatalogue;

// The texts of the value-editor dialogs (password and image editors) by key. The catalogue
// holds the English texts (the base) with German and French variants; a key that the
// locale's variant lacks gives the English text, a key that no catalogue holds "!key!".
// The German variant lacks the browse button, the byte counts and the hash-method label.
class Messages
{
public:
    Messages() = delete;

    // The text for the default locale as it was at the first call: the choice of language
    // is made once and kept for the rest of the process.
    static QString getString(const QString &key);
    // The text for the given locale.
    static QString getString(const QString &key, const QLocale &locale);
    // getString(key) with the positional arguments {0}, {1}, ... replaced by the given texts.
    // A missing key gives "!key!", in which there is nothing to replace.
    static QString format(const QString &key, const QStringList &arguments);
    static const MessageCatalogue &catalogue();
};

} // namespace ombrel::valueeditor::common
