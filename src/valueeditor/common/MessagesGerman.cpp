#include "valueeditor/common/MessageTranslations.h"

namespace ombrel::valueeditor::common {

MessageCatalogue::Texts germanMessageTexts()
{
    // Blanks at either end and the {n} arguments are kept as in the English texts.
    return MessageCatalogue::Texts{
        {QStringLiteral("PasswordDialog.CurrentPassword"), QStringLiteral("Aktuelles Passwort")},
        {QStringLiteral("PasswordDialog.EnterNewPassword"), QStringLiteral("Neues Passwort eingeben:")},
        {QStringLiteral("PasswordDialog.NewPassword"), QStringLiteral("Neues Passwort")},
        {QStringLiteral("PasswordDialog.NewSalt"), QStringLiteral("Neues Salt")},
        {QStringLiteral("PasswordDialog.PasswordHex"), QStringLiteral("Passwort (Hex):")},
        {QStringLiteral("PasswordDialog.PasswordPreview"), QStringLiteral("Passwortvorschau:")},
        {QStringLiteral("PasswordDialog.PasswordVerification"), QStringLiteral("Passwortprüfung")},
        {QStringLiteral("PasswordDialog.PasswordVerificationFailed"),
         QStringLiteral("Passwortprüfung fehlgeschlagen")},
        {QStringLiteral("PasswordDialog.PasswordVerifiedSuccessfully"),
         QStringLiteral("Passwort erfolgreich geprüft")},
        {QStringLiteral("PasswordDialog.SaltHex"), QStringLiteral("Salt (Hex):")},
        {QStringLiteral("PasswordDialog.SelectHashMethod"), QStringLiteral("Hash-Verfahren auswählen:")},
        {QStringLiteral("PasswordDialog.ShowCurrentPasswordDetails"),
         QStringLiteral("Details des aktuellen Passworts anzeigen")},
        {QStringLiteral("PasswordDialog.ShowNewPasswordDetails"),
         QStringLiteral("Details des neuen Passworts anzeigen")},
        {QStringLiteral("PasswordDialog.ShowTestPasswordDetails"),
         QStringLiteral("Details des Testpassworts anzeigen")},
        {QStringLiteral("PasswordDialog.Verify"), QStringLiteral("Prüfen")},
        {QStringLiteral("PasswordDialog.VerifyPassword"), QStringLiteral("Passwort prüfen:")},
        {QStringLiteral("PasswordDialog.model__no_hash"), QStringLiteral("Klartext")},
        {QStringLiteral("PasswordValueEditor.HashedPassword"), QStringLiteral("{0}-gehashtes Passwort")},
        {QStringLiteral("ImageDialog.CantReadFile"), QStringLiteral(" Fehler: Datei kann nicht gelesen werden ({0}")},
        {QStringLiteral("ImageDialog.CantWriteFile"), QStringLiteral("Datei kann nicht geschrieben werden")},
        {QStringLiteral("ImageDialog.CurrentImage"), QStringLiteral("Aktuelles Bild")},
        {QStringLiteral("ImageDialog.ErrorFileNotFound"), QStringLiteral(" Fehler: Datei nicht gefunden ")},
        {QStringLiteral("ImageDialog.ImageEditor"), QStringLiteral("Bildeditor")},
        {QStringLiteral("ImageDialog.Image"), QStringLiteral("{0}Bild ({1}x{2} Pixel, {3} Byte)")},
        {QStringLiteral("ImageDialog.ImageHeight"), QStringLiteral("Bildhöhe:")},
        {QStringLiteral("ImageDialog.ImageSize"), QStringLiteral("Bildgröße:")},
        {QStringLiteral("ImageDialog.ImageType"), QStringLiteral("Bildtyp:")},
        {QStringLiteral("ImageDialog.ImageWidth"), QStringLiteral("Bildbreite:")},
        {QStringLiteral("ImageDialog.InvalidImage"), QStringLiteral("Ungültiges Bild ({0} Byte)")},
        {QStringLiteral("ImageDialog.NewImage"), QStringLiteral("Neues Bild")},
        {QStringLiteral("ImageDialog.NoImage"), QStringLiteral("Kein Bild")},
        {QStringLiteral("ImageDialog.NoImageSelected"), QStringLiteral(" Kein Bild ausgewählt ")},
        {QStringLiteral("ImageDialog.NoImageSpaces"), QStringLiteral(" Kein Bild ")},
        {QStringLiteral("ImageDialog.Pixel"), QStringLiteral("{0} Pixel")},
        {QStringLiteral("ImageDialog.Save"), QStringLiteral("Speichern...")},
        {QStringLiteral("ImageDialog.SaveImage"), QStringLiteral("Bild speichern")},
        {QStringLiteral("ImageDialog.SelectImage"), QStringLiteral("Bild auswählen")},
        {QStringLiteral("ImageDialog.UnsupportedFormat"), QStringLiteral("Nicht unterstütztes Format")},
        {QStringLiteral("ImageDialog.UnsupportedFormatSpaces"), QStringLiteral(" Nicht unterstütztes Format ")},
        {QStringLiteral("ImageDialog.WillBeConverted"), QStringLiteral(" (wird in {0} umgewandelt)")},
    };
}

} // namespace ombrel::valueeditor::common
