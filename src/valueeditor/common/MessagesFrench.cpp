#include "valueeditor/common/MessageTranslations.h"

namespace ombrel::valueeditor::common {

MessageCatalogue::Texts frenchMessageTexts()
{
    // Blanks at either end and the {n} arguments are kept as in the English texts. A colon
    // follows a no-break space, as French typography has it.
    return MessageCatalogue::Texts{
        {QStringLiteral("PasswordDialog.CurrentPassword"), QStringLiteral("Mot de passe actuel")},
        {QStringLiteral("PasswordDialog.EnterNewPassword"), QStringLiteral("Saisir le nouveau mot de passe\u00a0:")},
        {QStringLiteral("PasswordDialog.HashMethod"), QStringLiteral("Méthode de hachage\u00a0:")},
        {QStringLiteral("PasswordDialog.NewPassword"), QStringLiteral("Nouveau mot de passe")},
        {QStringLiteral("PasswordDialog.NewSalt"), QStringLiteral("Nouveau sel")},
        {QStringLiteral("PasswordDialog.PasswordHex"), QStringLiteral("Mot de passe (hex)\u00a0:")},
        {QStringLiteral("PasswordDialog.PasswordPreview"), QStringLiteral("Aperçu du mot de passe\u00a0:")},
        {QStringLiteral("PasswordDialog.PasswordVerification"), QStringLiteral("Vérification du mot de passe")},
        {QStringLiteral("PasswordDialog.PasswordVerificationFailed"),
         QStringLiteral("Échec de la vérification du mot de passe")},
        {QStringLiteral("PasswordDialog.PasswordVerifiedSuccessfully"),
         QStringLiteral("Mot de passe vérifié avec succès")},
        {QStringLiteral("PasswordDialog.SaltHex"), QStringLiteral("Sel (hex)\u00a0:")},
        {QStringLiteral("PasswordDialog.SelectHashMethod"), QStringLiteral("Choisir la méthode de hachage\u00a0:")},
        {QStringLiteral("PasswordDialog.ShowCurrentPasswordDetails"),
         QStringLiteral("Afficher les détails du mot de passe actuel")},
        {QStringLiteral("PasswordDialog.ShowNewPasswordDetails"),
         QStringLiteral("Afficher les détails du nouveau mot de passe")},
        {QStringLiteral("PasswordDialog.ShowTestPasswordDetails"),
         QStringLiteral("Afficher les détails du mot de passe de test")},
        {QStringLiteral("PasswordDialog.Verify"), QStringLiteral("Vérifier")},
        {QStringLiteral("PasswordDialog.VerifyPassword"), QStringLiteral("Vérifier le mot de passe\u00a0:")},
        {QStringLiteral("PasswordDialog.model__no_hash"), QStringLiteral("Texte en clair")},
        {QStringLiteral("PasswordValueEditor.HashedPassword"), QStringLiteral("Mot de passe haché avec {0}")},
        {QStringLiteral("ImageDialog.Browse"), QStringLiteral("Parcourir...")},
        {QStringLiteral("ImageDialog.Bytes"), QStringLiteral(" octets")},
        {QStringLiteral("ImageDialog.CantReadFile"), QStringLiteral(" Erreur\u00a0: impossible de lire le fichier ({0}")},
        {QStringLiteral("ImageDialog.CantWriteFile"), QStringLiteral("Impossible d'écrire dans le fichier")},
        {QStringLiteral("ImageDialog.CurrentImage"), QStringLiteral("Image actuelle")},
        {QStringLiteral("ImageDialog.ErrorFileNotFound"), QStringLiteral(" Erreur\u00a0: fichier introuvable ")},
        {QStringLiteral("ImageDialog.ImageEditor"), QStringLiteral("Éditeur d'image")},
        {QStringLiteral("ImageDialog.Image"), QStringLiteral("{0}Image ({1}x{2} pixels, {3} octets)")},
        {QStringLiteral("ImageDialog.ImageHeight"), QStringLiteral("Hauteur de l'image\u00a0:")},
        {QStringLiteral("ImageDialog.ImageSize"), QStringLiteral("Taille de l'image\u00a0:")},
        {QStringLiteral("ImageDialog.ImageType"), QStringLiteral("Type d'image\u00a0:")},
        {QStringLiteral("ImageDialog.ImageWidth"), QStringLiteral("Largeur de l'image\u00a0:")},
        {QStringLiteral("ImageDialog.InvalidImage"), QStringLiteral("Image non valide ({0} octets)")},
        {QStringLiteral("ImageDialog.KB"), QStringLiteral(" Ko ({0} octets)")},
        {QStringLiteral("ImageDialog.MB"), QStringLiteral(" Mo ({0} octets)")},
        {QStringLiteral("ImageDialog.NewImage"), QStringLiteral("Nouvelle image")},
        {QStringLiteral("ImageDialog.NoImage"), QStringLiteral("Aucune image")},
        {QStringLiteral("ImageDialog.NoImageSelected"), QStringLiteral(" Aucune image sélectionnée ")},
        {QStringLiteral("ImageDialog.NoImageSpaces"), QStringLiteral(" Aucune image ")},
        {QStringLiteral("ImageDialog.Pixel"), QStringLiteral("{0} pixels")},
        {QStringLiteral("ImageDialog.Save"), QStringLiteral("Enregistrer...")},
        {QStringLiteral("ImageDialog.SaveImage"), QStringLiteral("Enregistrer l'image")},
        {QStringLiteral("ImageDialog.SelectImage"), QStringLiteral("Sélectionner une image")},
        {QStringLiteral("ImageDialog.UnsupportedFormat"), QStringLiteral("Format non pris en charge")},
        {QStringLiteral("ImageDialog.UnsupportedFormatSpaces"), QStringLiteral(" Format non pris en charge ")},
        {QStringLiteral("ImageDialog.WillBeConverted"), QStringLiteral(" (sera converti en {0})")},
    };
}

} // namespace ombrel::valueeditor::common
