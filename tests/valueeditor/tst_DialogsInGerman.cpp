// test-labels: unit gui
// The password and image dialogs under a German default locale: their texts come from the
// German catalogue, and the keys it lacks ("Browse...", "Hash Method:", the byte counts) show
// the English text. The catalogue keeps the language of its first look-up for the whole
// process, so the locale is set in main() before anything reads it.
#include "ScriptedInteraction.h"

#include "valueeditor/common/ImageTexts.h"
#include "valueeditor/common/LdapSecurityConstants.h"
#include "valueeditor/common/Password.h"
#include "valueeditor/ui/ImageDialog.h"
#include "valueeditor/ui/PasswordDialog.h"
#include "ImageBytes.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace ombrel;
using valueeditor::common::ImageTexts;
using valueeditor::common::LdapSecurityConstants;
using valueeditor::common::Password;
using valueeditor::ui::ImageDialog;
using valueeditor::ui::PasswordDialog;

using ombrel::test::imageBytes;

namespace {

// Finds a child by both type and object name, at any depth. A missing child ends the whole program
// with its name in the message, so callers use the result without a null check.
template<typename T> T *germanChild(QWidget *w, const char *name)
{
    auto *found = w->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

// Takes in labels at every depth, those on the tab not shown included. Duplicates stay in the
// list, which imageDialog needs for its count.
QStringList labelTexts(QWidget *w)
{
    QStringList texts;
    for (const QLabel *label : w->findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

} // namespace

// Only the image test writes files, into the shared temporary directory, which is removed together
// with this object.
class tst_DialogsInGerman : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

private Q_SLOTS:
    void passwordDialog()
    {
        // Installed before anything is clicked, so that the two verification messages are
        // recorded.
        auto interaction = test::ScriptedInteraction::install();
        // The stored value is a salted hash, so there is a salt to show and a password to verify
        // against.
        const QByteArray stored = Password(LdapSecurityConstants::HASH_METHOD_SSHA, QStringLiteral("geheim")).toBytes();
        PasswordDialog dialog(nullptr, stored);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("PasswordEditor")); // not a catalogue text
        auto *tabs = germanChild<QTabWidget>(&dialog, "tabFolder");
        QCOMPARE(tabs->tabText(0), QStringLiteral("Aktuelles Passwort"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Neues Passwort"));
        const QStringList labels = labelTexts(&dialog);
        // The list mixes both languages on purpose: "Hash Method:" is among the keys without a
        // German text. The strings pass through UTF-8 because of their umlauts, and a missing
        // label is named by the failure message.
        for (const char *text :
             {"Aktuelles Passwort:", "Passwort prüfen:", "Neues Passwort eingeben:", "Hash-Verfahren auswählen:",
              "Passwortvorschau:", "Passwort (Hex):", "Salt (Hex):", "Hash Method:"})
            QVERIFY2(labels.contains(QString::fromUtf8(text)), text);
        QVERIFY(!labels.contains(QStringLiteral("Current Password:")));
        QCOMPARE(germanChild<QPushButton>(&dialog, "verifyPasswordButton")->text(), QStringLiteral("Prüfen"));
        QCOMPARE(germanChild<QPushButton>(&dialog, "newSaltButton")->text(), QStringLiteral("Neues Salt"));
        QCOMPARE(germanChild<QCheckBox>(&dialog, "showCurrentPasswordDetailsButton")->text(),
                 QStringLiteral("Details des aktuellen Passworts anzeigen"));
        auto *combo = germanChild<QComboBox>(&dialog, "newPasswordHashMethodComboViewer");
        QCOMPARE(combo->itemText(combo->count() - 1), QStringLiteral("Klartext"));

        // The right password first, then a wrong one. The recorded messages are compared as a
        // whole list, so each click must give exactly one, in this order.
        germanChild<QLineEdit>(&dialog, "testPasswordText")->setText(QStringLiteral("geheim"));
        germanChild<QPushButton>(&dialog, "verifyPasswordButton")->click();
        germanChild<QLineEdit>(&dialog, "testPasswordText")->setText(QStringLiteral("falsch"));
        germanChild<QPushButton>(&dialog, "verifyPasswordButton")->click();
        QCOMPARE(interaction->told(), QStringList({"Passwortprüfung: Passwort erfolgreich geprüft",
                                                   "Passwortprüfung: Passwortprüfung fehlgeschlagen"}));

        // Plaintext is chosen by its position, whatever the combo calls it.
        tabs->setCurrentIndex(1);
        combo->setCurrentIndex(combo->count() - 1);
        germanChild<QLineEdit>(&dialog, "newPasswordText")->setText(QStringLiteral("klar"));
        // With plaintext chosen, the result is the typed text itself, with no hash and no method
        // prefix around it.
        dialog.getButton(PasswordDialog::OK)->click();
        QCOMPARE(dialog.getNewPassword(), std::optional<QByteArray>("klar"));
        test::ScriptedInteraction::uninstall();
    }

    void imageDialog()
    {
        QVERIFY(dir.isValid());
        // A BMP, so that its size is counted in KB.
        const QByteArray bmp = imageBytes(96, 64, "BMP");
        // From 1000 bytes on, the size text counts in KB. The whole part of a division by 1000 is
        // shown, so 18486 bytes would read "18 KB (18486 bytes)".
        QVERIFY(bmp.size() > 1000);
        // The last argument is the format the dialog has to deliver. It is why a PNG chosen
        // further down is announced as being converted to JPEG.
        ImageDialog dialog(nullptr, bmp, ImageTexts::IMAGE_JPEG);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Bildeditor"));
        auto *tabs = germanChild<QTabWidget>(&dialog, "tabFolder");
        QCOMPARE(tabs->tabText(0), QStringLiteral("Aktuelles Bild"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Neues Bild"));
        const QStringList labels = labelTexts(&dialog);
        // Each label occurs twice, once on the tab of the current image and once on that of the
        // new one.
        for (const char *text : {"Bildtyp:", "Bildgröße:", "Bildbreite:", "Bildhöhe:"})
            QCOMPARE(labels.count(QString::fromUtf8(text)), 2);
        QCOMPARE(germanChild<QPushButton>(&dialog, "currentImageSaveButton")->text(), QStringLiteral("Speichern..."));
        // The German catalogue has no browse button text: the English one stands in.
        QCOMPARE(germanChild<QPushButton>(&dialog, "newImageBrowseButton")->text(), QStringLiteral("Browse..."));
        QCOMPARE(germanChild<QLineEdit>(&dialog, "currentImageWidthText")->text(), QStringLiteral("96 Pixel"));
        // Nor has it the byte counts.
        QCOMPARE(germanChild<QLineEdit>(&dialog, "currentImageSizeText")->text(),
                 QStringLiteral("%1 KB (%2 bytes)").arg(bmp.size() / 1000).arg(bmp.size()));
        // The blanks at both ends belong to the text that the label shows and have to be part of
        // the comparison.
        QCOMPARE(germanChild<QLabel>(&dialog, "newImageLabel")->text(), QStringLiteral(" Kein Bild ausgewählt "));

        auto *name = germanChild<QLineEdit>(&dialog, "newImageFilenameText");
        // Setting the path is enough to make the dialog look at the file, with no button pressed.
        // The file does not exist, so the label gives the error.
        name->setText(dir.filePath(QStringLiteral("fehlt.png")));
        QCOMPARE(germanChild<QLabel>(&dialog, "newImageLabel")->text(),
                 QStringLiteral(" Fehler: Datei nicht gefunden "));
        QFile png(dir.filePath(QStringLiteral("bild.png")));
        QVERIFY(png.open(QIODevice::WriteOnly));
        png.write(imageBytes(30, 20, "PNG"));
        // Closing writes out buffered bytes. It has to happen before the path is set, since the
        // dialog reads the file at that moment.
        png.close();
        name->setText(png.fileName());
        QCOMPARE(germanChild<QLineEdit>(&dialog, "newImageTypeText")->text(),
                 QStringLiteral("PNG (wird in JPEG umgewandelt)"));
        QCOMPARE(germanChild<QLineEdit>(&dialog, "newImageHeightText")->text(), QStringLiteral("20 Pixel"));
        // The name ends in .png but the content is plain text: the format is judged by the bytes,
        // not by the file name.
        QFile text(dir.filePath(QStringLiteral("text.png")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("kein Bild");
        text.close();
        name->setText(text.fileName());
        QCOMPARE(germanChild<QLabel>(&dialog, "newImageLabel")->text(), QStringLiteral(" Nicht unterstütztes Format "));
        QCOMPARE(germanChild<QLineEdit>(&dialog, "newImageTypeText")->text(),
                 QStringLiteral("Nicht unterstütztes Format"));
        // "kein Bild" is nine characters of one byte each. That is below the KB limit, so the
        // plain count is shown.
        QCOMPARE(germanChild<QLineEdit>(&dialog, "newImageSizeText")->text(), QStringLiteral("9 bytes"));
    }
};

// Written out instead of using QTEST_MAIN, which leaves no place for a statement ahead of the
// application object.
int main(int argc, char *argv[])
{
    // Before the first look-up in the catalogue, which keeps the language it finds then.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QApplication app(argc, argv);
    tst_DialogsInGerman test;
    // The return value is 0 only when no check has failed, so it serves directly as the exit code
    // of the program.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DialogsInGerman.moc"
