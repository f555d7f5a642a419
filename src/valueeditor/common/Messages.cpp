#include "valueeditor/common/Messages.h"

#include "valueeditor/common/MessageCatalogue.h"
#include "valueeditor/common/MessageTranslations.h"

namespace ombrel::valueeditor::common {

const MessageCatalogue &Messages::catalogue()
{
    // Texts that begin or end with a blank do so on purpose: callers join them.
    static const MessageCatalogue texts(MessageCatalogue::Texts{
        {QStringLiteral("PasswordDialog.CurrentPassword"), QStringLiteral("Current Password")},
        {QStringLiteral("PasswordDialog.EnterNewPassword"), QStringLiteral("Enter New Password:")},
        {QStringLiteral("PasswordDialog.HashMethod"), QStringLiteral("Hash Method:")},
        {QStringLiteral("PasswordDialog.NewPassword"), QStringLiteral("New Password")},
        {QStringLiteral("PasswordDialog.NewSalt"), QStringLiteral("New Salt")},
        {QStringLiteral("PasswordDialog.PasswordHex"), QStringLiteral("Password (Hex):")},
        {QStringLiteral("PasswordDialog.PasswordPreview"), QStringLiteral("Password Preview:")},
        {QStringLiteral("PasswordDialog.PasswordVerification"), QStringLiteral("Password Verification")},
        {QStringLiteral("PasswordDialog.PasswordVerificationFailed"), QStringLiteral("Password verification failed")},
        {QStringLiteral("PasswordDialog.PasswordVerifiedSuccessfully"),
         QStringLiteral("Password verified sucessfully")},
        {QStringLiteral("PasswordDialog.SaltHex"), QStringLiteral("Salt (Hex):")},
        {QStringLiteral("PasswordDialog.SelectHashMethod"), QStringLiteral("Select Hash Method:")},
        {QStringLiteral("PasswordDialog.ShowCurrentPasswordDetails"), QStringLiteral("Show current password details")},
        {QStringLiteral("PasswordDialog.ShowNewPasswordDetails"), QStringLiteral("Show new password details")},
        {QStringLiteral("PasswordDialog.ShowTestPasswordDetails"), QStringLiteral("Show test password details")},
        {QStringLiteral("PasswordDialog.Verify"), QStringLiteral("Verify")},
        {QStringLiteral("PasswordDialog.VerifyPassword"), QStringLiteral("Verify Password:")},
        {QStringLiteral("PasswordDialog.model__no_hash"), QStringLiteral("Plaintext")},
        {QStringLiteral("PasswordValueEditor.HashedPassword"), QStringLiteral("{0} hashed password")},
        {QStringLiteral("ImageDialog.Browse"), QStringLiteral("Browse...")},
        {QStringLiteral("ImageDialog.Bytes"), QStringLiteral(" bytes")},
        {QStringLiteral("ImageDialog.CantReadFile"), QStringLiteral(" Error: Can't read file ({0}")},
        {QStringLiteral("ImageDialog.CantWriteFile"), QStringLiteral("Can't write to file")},
        {QStringLiteral("ImageDialog.CurrentImage"), QStringLiteral("Current Image")},
        {QStringLiteral("ImageDialog.ErrorFileNotFound"), QStringLiteral(" Error: File not found ")},
        {QStringLiteral("ImageDialog.ImageEditor"), QStringLiteral("Image Editor")},
        {QStringLiteral("ImageDialog.Image"), QStringLiteral("{0}Image ({1}x{2} Pixel, {3} Bytes)")},
        {QStringLiteral("ImageDialog.ImageHeight"), QStringLiteral("Image Height:")},
        {QStringLiteral("ImageDialog.ImageSize"), QStringLiteral("Image Size:")},
        {QStringLiteral("ImageDialog.ImageType"), QStringLiteral("Image Type:")},
        {QStringLiteral("ImageDialog.ImageWidth"), QStringLiteral("Image Width:")},
        {QStringLiteral("ImageDialog.InvalidImage"), QStringLiteral("Invalid Image ({0} Bytes)")},
        {QStringLiteral("ImageDialog.KB"), QStringLiteral(" KB ({0} bytes)")},
        {QStringLiteral("ImageDialog.MB"), QStringLiteral(" MB ({0} bytes)")},
        {QStringLiteral("ImageDialog.NewImage"), QStringLiteral("New Image")},
        {QStringLiteral("ImageDialog.NoImage"), QStringLiteral("No Image")},
        {QStringLiteral("ImageDialog.NoImageSelected"), QStringLiteral(" No image selected ")},
        {QStringLiteral("ImageDialog.NoImageSpaces"), QStringLiteral(" No Image ")},
        {QStringLiteral("ImageDialog.Pixel"), QStringLiteral("{0} Pixel")},
        {QStringLiteral("ImageDialog.Save"), QStringLiteral("Save...")},
        {QStringLiteral("ImageDialog.SaveImage"), QStringLiteral("Save Image")},
        {QStringLiteral("ImageDialog.SelectImage"), QStringLiteral("Select Image")},
        {QStringLiteral("ImageDialog.UnsupportedFormat"), QStringLiteral("Unsupported format")},
        {QStringLiteral("ImageDialog.UnsupportedFormatSpaces"), QStringLiteral(" Unsupported format ")},
        {QStringLiteral("ImageDialog.WillBeConverted"), QStringLiteral(" (will be converted to {0})")},
    }, QHash<QString, MessageCatalogue::Texts>{
        {QStringLiteral("de"), germanMessageTexts()},
        {QStringLiteral("fr"), frenchMessageTexts()},
    });
    return texts;
}

QString Messages::getString(const QString &key)
{
    // The default locale of the first look-up chooses the language for good.
    static const QLocale locale;
    return getString(key, locale);
}

QString Messages::getString(const QString &key, const QLocale &locale) { return catalogue().getString(key, locale); }

QString Messages::format(const QString &key, const QStringList &arguments)
{
    // Each placeholder is replaced once, left to right, so an argument that itself holds
    // "{1}" is never substituted again.
    const QString pattern = getString(key);
    QString out;
    out.reserve(pattern.size());
    qsizetype i = 0;
    while (i < pattern.size()) {
        if (pattern.at(i) == QLatin1Char('{')) {
            const qsizetype close = pattern.indexOf(QLatin1Char('}'), i + 1);
            bool ok = false;
            const int index = close > i + 1 ? QStringView(pattern).mid(i + 1, close - i - 1).toInt(&ok) : -1;
            if (ok && index >= 0 && index < arguments.size()) {
                out += arguments.at(index);
                i = close + 1;
                continue;
            }
        }
        out += pattern.at(i);
        ++i;
    }
    return out;
}

} // namespace ombrel::valueeditor::common
