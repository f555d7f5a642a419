// test-labels: unit gui
// The certificate editor on certificates made by openssl at test time: the cell summary,
// the General and Details views against openssl's own reading, loading PEM and non-certificate
// files, saving, and the ";binary" option.
#include "EditorDriver.h"
#include "ScriptedInteraction.h"

#include "browser/OmbrelAttribute.h"
#include "certhelpers/X509Certificate.h"
#include "valueeditor/dialog/certificate/CertificateTexts.h"
#include "valueeditor/dialog/certificate/ui/CertificateDialog.h"
#include "valueeditor/dialog/certificate/ui/CertificateInfoComposite.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace ombrel;
using browser::OmbrelAttribute;
using valueeditor::dialog::certificate::CertificateTexts;
using valueeditor::dialog::certificate::ui::CertificateDialog;
using valueeditor::dialog::certificate::ui::CertificateInfoComposite;

namespace {

// The text "x" is only there to be replaced: loadingAndBinaryOption checks that the editor writes
// a real summary over it. Passing no bytes makes a row without a stored value, which is not the
// same as empty bytes.
QVariant rowOf(const QString &name, const std::optional<QByteArray> &bytes)
{
    OmbrelAttribute row(name, QStringLiteral("x"));
    row.binaryValue = bytes;
    return QVariant::fromValue(row);
}

// Searches depth first, starting with the item itself, and compares the whole text of the first
// column. The first match in tree order wins, and null means there is none. The item passed in
// must not be null.
QTreeWidgetItem *findItem(QTreeWidgetItem *item, const QString &text)
{
    if (item->text(0) == text)
        return item;
    for (int i = 0; i < item->childCount(); ++i)
        if (QTreeWidgetItem *found = findItem(item->child(i), text))
            return found;
    return nullptr;
}

} // namespace

// The slots share the certificates that initTestCase makes in the temporary directory. If that
// slot skips or fails, QtTest does not run the others.
class tst_CertificateEditor : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Full paths for the test's own reading. The openssl commands use bare file names instead,
    // because they run inside the directory.
    QString v3Pem, v1Pem;
    // The file chooser's answer for loading and saving alike. It is read at the moment a button is
    // clicked, so it has to be set before the click.
    QString chosen;

    // Returns standard output only, so a command that fails mostly shows up as an empty or
    // unexpected text. That is why initTestCase checks for the files it should have made.
    QString openssl(const QStringList &args)
    {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral("openssl"), args);
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // Turns a PEM file into the DER bytes that the editor stores, for use both as input and as the
    // expected result.
    QByteArray der(const QString &pem)
    {
        QFile f(pem);
        f.open(QIODevice::ReadOnly);
        return certhelpers::X509Certificate::fromData(f.readAll()).getEncoded();
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
            QSKIP("openssl is not installed");
        QVERIFY(dir.isValid());
        // -nodes keeps openssl from asking for a passphrase, which nobody could answer here. The
        // subject has two OU parts so that the tests can see which of them is shown.
        openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "k.pem", "-out", "v3.pem", "-days", "2",
                 "-subj", "/O=Example/OU=Lab/OU=Second/CN=Alice"});
        // Needs k.pem from the command before, just as the next command needs this request. The
        // order of the three is fixed.
        openssl({"req", "-new", "-key", "k.pem", "-subj", "/CN=Bob", "-out", "r.csr"});
        openssl({"x509", "-req", "-in", "r.csr", "-signkey", "k.pem", "-days", "2", "-out", "v1.pem"});
        v3Pem = dir.filePath(QStringLiteral("v3.pem"));
        v1Pem = dir.filePath(QStringLiteral("v1.pem"));
        QVERIFY(QFile::exists(v3Pem) && QFile::exists(v1Pem));
        // The chooser is set for the class, so it also serves the dialog that the cell editor
        // opens by itself. It ignores its arguments and hands back whatever path is set at that
        // moment.
        CertificateDialog::setFileChooser([this](QWidget *, const QString &, bool) { return chosen; });
    }

    void summariesAndNames()
    {
        // The summary names the parts in the reverse of the order given to openssl: O, OU, OU, CN
        // becomes CN first and O last.
        QCOMPARE(CertificateTexts::summary(der(v3Pem)), QStringLiteral("X.509v3: CN=Alice,OU=Second,OU=Lab,O=Example"));
        QCOMPARE(CertificateTexts::summary(der(v1Pem)), QStringLiteral("X.509v1: CN=Bob"));
        QCOMPARE(CertificateTexts::summary(QByteArray("junk")), QStringLiteral("Invalid Certificate"));
        // The backslash keeps the comma inside the name, so CN is "Smith, John" and not cut at the
        // comma. Of two OU parts the first in this text wins, and a part that is absent reads "-".
        const auto map = CertificateTexts::getAttributeMap(QStringLiteral("CN=Smith\\, John,OU=Second,OU=Lab,O=Ex"));
        QCOMPARE(map.value("CN"), QStringLiteral("Smith, John"));
        QCOMPARE(map.value("OU"), QStringLiteral("Second"));
        QCOMPARE(map.value("L"), QStringLiteral("-"));
        QCOMPARE(CertificateTexts::getHexString(QByteArray::fromHex("0aff")), QStringLiteral("0A:FF"));
        // The bytes are read as a signed number. In 00ff10 the leading zero byte only marks it as
        // positive and is dropped, while ff alone has its top bit set and means -1.
        QCOMPARE(CertificateTexts::serialHex(QByteArray::fromHex("00ff10")), QStringLiteral("ff10"));
        QCOMPARE(CertificateTexts::serialHex(QByteArray::fromHex("ff")), QStringLiteral("-1"));
        // The option is added once. The check for an existing one ignores case and leaves its
        // spelling alone.
        QCOMPARE(CertificateTexts::withBinaryOption(QStringLiteral("userCertificate")), QStringLiteral("userCertificate;binary"));
        QCOMPARE(CertificateTexts::withBinaryOption(QStringLiteral("userCertificate;Binary")),
                 QStringLiteral("userCertificate;Binary"));
    }

    // The view against openssl's reading of the same certificate.
    void viewMatchesOpenssl()
    {
        CertificateInfoComposite view;
        view.setInput({certhelpers::X509Certificate::fromData(der(v3Pem))});
        QCOMPARE(view.field("issuedToCN")->text(), QStringLiteral("Alice"));
        QCOMPARE(view.field("issuedToOU")->text(), QStringLiteral("Second"));
        // openssl prints "serial=" before the number, so the part after the first equals sign is
        // taken.
        const QString serial = openssl({"x509", "-in", "v3.pem", "-noout", "-serial"}).section('=', 1).toLower();
        QString expectedSerial = serial;
        // The view shows the serial as a number, without leading zeros, while openssl prints whole
        // bytes: 0a there is a here.
        while (expectedSerial.startsWith('0'))
            expectedSerial.remove(0, 1);
        QCOMPARE(view.field("serialNumber")->text(), expectedSerial);
        const QString md5 = openssl({"x509", "-in", "v3.pem", "-noout", "-fingerprint", "-md5"}).section('=', 1);
        const QString sha1 = openssl({"x509", "-in", "v3.pem", "-noout", "-fingerprint", "-sha1"}).section('=', 1);
        QCOMPARE(view.field("fingerprintMD5")->text(), md5);
        // An MD5 digest has 16 bytes, so 15 colons separate them; SHA-1 has 20 bytes and 19
        // colons.
        QCOMPARE(view.field("fingerprintMD5")->text().count(':'), 15);
        QCOMPARE(view.field("fingerprintSHA1")->text(), sha1);
        QCOMPARE(view.field("fingerprintSHA1")->text().count(':'), 19);

        // Details: one chain item; an extension's summary in the value pane.
        QCOMPARE(view.hierarchyTree()->topLevelItemCount(), 1);
        QTreeWidgetItem *root = view.certificateTree()->topLevelItem(0);
        QCOMPARE(root->text(0), QStringLiteral("Alice"));
        // Extensions hang below this node under their OID, not under a readable name.
        QTreeWidgetItem *extensions = findItem(root, QStringLiteral("Extensions"));
        QVERIFY(extensions && extensions->childCount() > 0);
        QTreeWidgetItem *basic = findItem(extensions, QStringLiteral("2.5.29.19"));
        QVERIFY(basic);
        // Selecting an item fills the value pane at once, so its text can be read on the next
        // line.
        view.certificateTree()->setCurrentItem(basic);
        QVERIFY(view.valueText()->toPlainText().startsWith(
            QStringLiteral("Extension OID  : 2.5.29.19\nCritical       : true\nExtension Value: 04")));
        // A node that only groups others has to empty the pane, or the text of the item selected
        // before would remain.
        view.certificateTree()->setCurrentItem(extensions);
        QCOMPARE(view.valueText()->toPlainText(), QString());
        // The signature bits as openssl shows them.
        view.certificateTree()->setCurrentItem(root->child(root->childCount() - 1));
        const QString sigDump = openssl({"x509", "-in", "v3.pem", "-noout", "-text"});
        // Everything after the heading is kept and stripped of blanks and colons, so aa:bb becomes
        // aabb. This relies on the signature being the last part of the dump.
        const QString sigHex = sigDump.section(QStringLiteral("Signature Value:"), 1).remove(QRegularExpression("[\\s:]"));
        QCOMPARE(view.valueText()->toPlainText(), sigHex);

        CertificateInfoComposite v1;
        v1.setInput({certhelpers::X509Certificate::fromData(der(v1Pem))});
        QCOMPARE(v1.field("issuedToO")->text(), QStringLiteral("-"));
        // The node is there even when a certificate has no extensions; its child count is read
        // without a check for null.
        QCOMPARE(findItem(v1.certificateTree()->topLevelItem(0), QStringLiteral("Extensions"))->childCount(), 0);
    }

    // "Load Certificate..." of a PEM returns its DER on OK; a non-certificate disables OK.
    void loadingAndBinaryOption()
    {
        // Collects the messages that the dialogs raise; the checks on unreadable and unwritable
        // files below read them from here.
        auto interaction = test::ScriptedInteraction::install();
        chosen = v3Pem;
        QStringList failures;
        auto outcome = test::editValue(QStringLiteral("Certificate Editor"), rowOf("userCertificate", std::nullopt),
                                       {"click:Load Certificate...", "tick:" + QStringLiteral(
                                           "Force binary when saving to directory (This option will append ;binary to the attribute name)")},
                                       "OK", &failures);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        QCOMPARE(outcome.title, QStringLiteral("Certificate Editor"));
        OmbrelAttribute row = outcome.value.value<OmbrelAttribute>();
        // The file was PEM, but the row receives the DER bytes.
        QCOMPARE(row.binaryValue, std::optional<QByteArray>(der(v3Pem)));
        QCOMPARE(row.attribute, QStringLiteral("userCertificate;binary"));
        QCOMPARE(row.value, std::optional<QString>("X.509v3: CN=Alice,OU=Second,OU=Lab,O=Example"));

        QFile junk(dir.filePath(QStringLiteral("junk.txt")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a certificate");
        junk.close();
        // Opened on a valid certificate, so OK starts enabled and each load below has a state to
        // change.
        CertificateDialog dialog(nullptr, der(v1Pem));
        QVERIFY(dialog.getButton(CertificateDialog::OK)->isEnabled());
        chosen = junk.fileName();
        dialog.getButton(CertificateDialog::LOAD_BUTTON_ID)->click();
        // The same dialog goes from valid to invalid and back, which shows that OK follows each
        // load and does not stay disabled.
        QVERIFY(!dialog.getButton(CertificateDialog::OK)->isEnabled());
        chosen = v1Pem;
        dialog.getButton(CertificateDialog::LOAD_BUTTON_ID)->click();
        QVERIFY(dialog.getButton(CertificateDialog::OK)->isEnabled());
        // A file that cannot be read or written is named with the reason.
        chosen = dir.filePath(QStringLiteral("missing.pem"));
        dialog.getButton(CertificateDialog::LOAD_BUTTON_ID)->click();
        QVERIFY(interaction->notes().last().text.startsWith("Can't read file " + chosen));
        chosen = dir.filePath(QStringLiteral("saved.der"));
        // The failed read left the certificate in place: what is saved now is still the v1 one,
        // written as DER although it came from a PEM file.
        dialog.getButton(CertificateDialog::SAVE_BUTTON_ID)->click();
        QFile saved(chosen);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), der(v1Pem));
        // A directory cannot be opened for writing, which makes the save fail without changing any
        // file permissions.
        chosen = dir.path();
        dialog.getButton(CertificateDialog::SAVE_BUTTON_ID)->click();
        QVERIFY(interaction->notes().last().text.startsWith("Can't write to file " + chosen));
        test::ScriptedInteraction::uninstall();
    }
};

QTEST_MAIN(tst_CertificateEditor)
#include "tst_CertificateEditor.moc"
