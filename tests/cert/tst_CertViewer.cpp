// test-labels: gui
// The certificate viewer on real certificates: the three tabs and their texts, the details
// list filtered and sorted, "Copy to File" in DER and PEM with the overwrite question, and
// "View Certificate" of the "Certificate Warning" prompt opening it.
#include "messagebox/Interaction.h"
#include "DialogDriver.h"
#include "TestPki.h"
#include "TestProcess.h"

#include "cert/ui/CertViewer.h"
#include "cert/ui/CertificateInteraction.h"
#include "cert/ui/EvaluateCertGUI.h"
#include "certhelpers/CertDetails.h"
#include "certhelpers/QorvSecurity.h"
#include "certhelpers/X509Certificate.h"
#include "messagebox/ui/DialogInteraction.h"
#include "messagebox/ui/ErrorDialog.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QSignalSpy>
#include <QtTest>

using ombrel::cert::ui::CertViewer;
using ombrel::certhelpers::X509Certificate;
using ombrel::test::whenShown;

namespace {

QString labelText(QWidget *dialog, const char *name)
{
    auto *label = dialog->findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<none>");
}

// Reads through the model set on the view, so the rows come in the order and with the filter the
// table currently has. An index found in this list can therefore be passed to selectRow().
QStringList columnTexts(QTableView *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        texts << table->model()->index(row, column).data().toString();
    return texts;
}

// A file that can't be opened reads as empty, which makes a comparison with expected content fail
// without a separate check.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The slots share one set of test certificates: initTestCase() fills pki and server, and the later
// tests only read them. Each test builds its own CertViewer, so selection, filter and sort state
// don't carry over. Qt Test pairs a slot with the slot of the same name ending in _data and runs
// it once per row.
class tst_CertViewer : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Its files go below dir. Members are destroyed in reverse order, so declaring it after dir
    // keeps the folder until this object is gone.
    ombrel::test::TestPki pki;
    // Empty until initTestCase() has parsed the server certificate from pki.
    X509Certificate server;

private Q_SLOTS:
    // Runs before the tests. If a check in here fails, Qt Test doesn't run the test functions, so
    // they can rely on server being loaded.
    void initTestCase()
    {
        // Dates below are written with English names whatever the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(dir.isValid());
        QString error;
        QVERIFY2(pki.create(dir.path() + QStringLiteral("/pki"), &error), qPrintable(error));
        server = X509Certificate::fromData(ombrel::test::TestPki::derOf(pki.serverCert()));
        ombrel::messagebox::ui::DialogInteraction::install();
    }

    // Both calls act without an object, so the state they reset would otherwise outlive this test
    // object.
    void cleanupTestCase()
    {
        ombrel::messagebox::resetInteraction();
        ombrel::cert::ui::EvaluateCertGUI::setCertificateViewer(nullptr);
    }

    void generalTabAndPath()
    {
        CertViewer viewer(nullptr, server, QStringLiteral("server"));
        viewer.show();
        QCOMPARE(viewer.windowTitle(), QStringLiteral("Certificate"));
        QVERIFY(viewer.isModal());
        auto *tabs = viewer.findChild<QTabWidget *>();
        QStringList tabTexts;
        for (int i = 0; i < tabs->count(); ++i)
            tabTexts << tabs->tabText(i);
        QCOMPARE(tabTexts, (QStringList{"General", "Details", "Certification Path"}));

        QCOMPARE(labelText(&viewer, "issuedTo"), QStringLiteral("localhost"));
        QCOMPARE(labelText(&viewer, "issuedBy"), QStringLiteral("Example Test Intermediate CA"));
        const QString from = labelText(&viewer, "validFrom");
        // Only the shape is checked, not the days. "Tue, Mar 4, 2031   To   Tue, Apr 8, 2031"
        // matches; the three-letter names depend on the English locale set in initTestCase().
        QVERIFY2(QRegularExpression(QStringLiteral("^\\w{3}, \\w{3} \\d{1,2}, \\d{4}   To   \\w{3}, \\w{3} \\d{1,2}, \\d{4}$"))
                     .match(from)
                     .hasMatch(),
                 qPrintable(from));
        QCOMPARE(viewer.findChild<QLineEdit *>(QStringLiteral("intend"))->text(),
                 QStringLiteral("1) Ensures the identity of a remote computer"));
        // These labels are found by their text, so any change of wording or spacing, such as the
        // blank after "Show:", fails here. Passing the caption as the message names the one that
        // is missing.
        for (const char *caption : {"Certificate Information", "This certificate is intended for the following purpose(s):",
                                    "* Refer to the certification authority's statement for details.", "Issued to:",
                                    "Issued by:", "Valid From:", "Show: ", "Certificate Status:"}) {
            bool found = false;
            for (QLabel *l : viewer.findChildren<QLabel *>())
                found = found || l->text() == QLatin1String(caption);
            QVERIFY2(found, caption);
        }

        // The path comes out as two levels: the issuer's bare common name at the top and, below
        // it, the first part of the subject with its type, as in "CN=localhost".
        auto *tree = viewer.findChild<QTreeWidget *>();
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem *root = tree->topLevelItem(0);
        QCOMPARE(root->text(0), QStringLiteral("Example Test Intermediate CA"));
        QVERIFY(root->isExpanded());
        QCOMPARE(root->childCount(), 1);
        QCOMPARE(root->child(0)->text(0), QStringLiteral("CN=localhost"));
        QCOMPARE(root->child(0)->childCount(), 0);
        QVERIFY(!root->icon(0).isNull());
        QCOMPARE(viewer.findChild<QLineEdit *>(QStringLiteral("certStatus"))->text(),
                 QStringLiteral("This certificate is OK"));

        // Sorting makes the check independent of the order in which the buttons are found, so only
        // the set of texts counts.
        QStringList buttons = ombrel::test::pushButtonTexts(&viewer);
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"Cancel", "Copy to File", "OK"}));
        // The default button is the one that Enter presses in a dialog.
        QVERIFY(qobject_cast<QPushButton *>(ombrel::test::buttonWithText(&viewer, QStringLiteral("OK")))->isDefault());
        QVERIFY(!viewer.windowIcon().isNull());
    }

    // Names without a common name, repeated types, validity before and after now.
    void namesAndStatus_data()
    {
        // The validity bounds are day offsets from the current time, negative for the past: -1 and
        // 30 mean valid since yesterday and for 30 more days. A "-" is what the viewer shows for
        // an attribute the name lacks.
        QTest::addColumn<QByteArray>("subject");
        QTest::addColumn<int>("startDays");
        QTest::addColumn<int>("endDays");
        QTest::addColumn<QString>("issuedTo");
        QTest::addColumn<QString>("pathChild");
        QTest::addColumn<QString>("ou");
        QTest::addColumn<QString>("status");
        QTest::newRow("valid") << QByteArray("CN=Alice,O=Example") << -1 << 30 << "Alice" << "CN=Alice" << "-"
                               << "This certificate is OK";
        // Without a CN the label falls back to "-", but the path entry takes the first part of the
        // name, "OU=First". Of two OU values the first one is kept.
        QTest::newRow("no common name, two units") << QByteArray("OU=First,OU=Second,O=Example") << -1 << 30 << "-"
                                                   << "OU=First" << "First" << "This certificate is OK";
        // The C++ literal holds a single backslash, so the name is CN=Doe\, John. The label shows
        // the value unescaped, while the path entry keeps the escape. Cutting at every comma would
        // end the entry after "Doe\".
        QTest::newRow("escaped comma") << QByteArray("CN=Doe\\, John,O=Example") << -1 << 30 << "Doe, John"
                                       << "CN=Doe\\, John" << "-" << "This certificate is OK";
        // This range ended yesterday and the next one begins in two days, so both stay a full day
        // or more away from now and the time the test takes can't change the status.
        QTest::newRow("expired") << QByteArray("CN=Old") << -60 << -1 << "Old" << "CN=Old" << "-"
                                 << "This certificate is expired";
        QTest::newRow("not yet valid") << QByteArray("CN=Later") << 2 << 60 << "Later" << "CN=Later" << "-"
                                       << "This certificate is not yet valid";
    }
    void namesAndStatus()
    {
        QFETCH(QByteArray, subject);
        QFETCH(int, startDays);
        QFETCH(int, endDays);
        QFETCH(QString, issuedTo);
        QFETCH(QString, pathChild);
        QFETCH(QString, ou);
        QFETCH(QString, status);
        // Taken once, so that both bounds are offsets from the same instant.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto cert = X509Certificate::fromData(
            ombrel::test::TestPki::selfSignedCertificate(subject.constData(), now.addDays(startDays),
                                                         now.addDays(endDays)));
        // The viewer is never shown here: labels, tree and status must be filled in by the
        // constructor.
        CertViewer viewer(nullptr, cert, QString());
        QCOMPARE(labelText(&viewer, "issuedTo"), issuedTo);
        // Self-signed: the issuer is the subject, and the path still has two levels.
        QCOMPARE(labelText(&viewer, "issuedBy"), issuedTo);
        QTreeWidgetItem *root = viewer.findChild<QTreeWidget *>()->topLevelItem(0);
        QCOMPARE(root->text(0), issuedTo);
        QCOMPARE(root->child(0)->text(0), pathChild);
        QCOMPARE(viewer.getAttributeMap(cert.getSubjectX500Principal()).value(QStringLiteral("OU")), ou);
        QCOMPARE(viewer.findChild<QLineEdit *>(QStringLiteral("certStatus"))->text(), status);
    }

    void attributeMap()
    {
        CertViewer viewer(nullptr, server, QString());
        // Types are matched without regard to case, so "dc" and "DC" share the key "DC" and the
        // first value, "example", wins. A type given as a number keeps that number as its key and
        // its "#" value undecoded.
        auto map = viewer.getAttributeMap(QStringLiteral("CN=a,OU=x,OU=y,dc=example,DC=com,1.2.3.4=#0403616263"));
        QCOMPARE(map.value(QStringLiteral("CN")), QStringLiteral("a"));
        QCOMPARE(map.value(QStringLiteral("OU")), QStringLiteral("x"));
        QCOMPARE(map.value(QStringLiteral("DC")), QStringLiteral("example"));
        QCOMPARE(map.value(QStringLiteral("1.2.3.4")), QStringLiteral("#0403616263"));
        for (const char *type : {"L", "ST", "O", "C", "STREET", "UID"})
            QCOMPARE(map.value(QLatin1String(type)), QStringLiteral("-"));
        QCOMPARE(map.size(), 10);

        // A name that can't be parsed raises no error to the caller: the message takes the place
        // of the CN and the other types keep "-".
        map = viewer.getAttributeMap(QStringLiteral("not a name"));
        QCOMPARE(map.value(QStringLiteral("CN")), QStringLiteral("Invalid name: not a name"));
        QCOMPARE(map.value(QStringLiteral("O")), QStringLiteral("-"));
        // Empty parts are skipped, so the two leading commas don't yield an empty result.
        QCOMPARE(CertViewer::getMostSignificantName(QStringLiteral(",,O=Example,C=US")), QStringLiteral("O=Example"));
        // With no part to return, the result must test as false, so callers have to check it
        // before use.
        QVERIFY(!CertViewer::getMostSignificantName(QString()));
    }

    void detailsFilterSelectionAndSorting()
    {
        CertViewer viewer(nullptr, server, QString());
        viewer.show();
        // Index 1 is the Details tab. The table has to be on the visible page for the header
        // clicks further down.
        viewer.findChild<QTabWidget *>()->setCurrentIndex(1);
        auto *table = viewer.findChild<QTableView *>();
        auto *combo = viewer.findChild<QComboBox *>();
        QStringList choices;
        for (int i = 0; i < combo->count(); ++i)
            choices << combo->itemText(i);
        QCOMPARE(choices, (QStringList{"<All>", "Version 1 Fields Only", "Extensions Only", "Critical Extensions Only",
                                       "Properties Only"}));
        QCOMPARE(combo->currentText(), QStringLiteral("<All>"));
        QCOMPARE(table->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Field"));
        QCOMPARE(table->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Value"));

        // The expected rows come from the same class that describes certificates, so this test
        // covers order and filtering, not the full list of fields.
        const auto all = ombrel::certhelpers::CertDetails().returnCertDetailsList(server);
        QStringList names;
        for (const auto &row : all)
            names << row.name;
        QCOMPARE(columnTexts(table, 0), names);  // the details list's order at first

        // Picks the names whose type equals the combo box text exactly. As a row has one type, a
        // critical extension is expected under "Critical Extensions Only" and not under
        // "Extensions Only".
        const auto rowsOf = [&](const QString &type) {
            QStringList out;
            for (const auto &row : all) {
                if (row.type == type)
                    out << row.name;
            }
            return out;
        };
        for (const QString &choice : {QStringLiteral("Extensions Only"), QStringLiteral("Critical Extensions Only")}) {
            combo->setCurrentText(choice);
            // Qt emits textActivated only when a user picks an entry, not from setCurrentText(),
            // so the signal is sent by hand to set off the filter.
            Q_EMIT combo->textActivated(choice);
            // Without this check, two empty lists would compare equal and prove nothing.
            QVERIFY(!rowsOf(choice).isEmpty());
            QCOMPARE(columnTexts(table, 0), rowsOf(choice));
        }
        // The filter is still on the last choice of the loop, so this shows that Key Usage is
        // listed as critical.
        QVERIFY(columnTexts(table, 0).contains(QStringLiteral("Key Usage")));
        // Brings all rows back, which the steps below need: they use an index into names as a
        // table row.
        combo->setCurrentText(QStringLiteral("<All>"));
        Q_EMIT combo->textActivated(QStringLiteral("<All>"));
        QCOMPARE(columnTexts(table, 0), names);

        // Selecting a row shows its value below the table.
        const int keyUsage = int(names.indexOf(QStringLiteral("Key Usage")));
        // indexOf() gives -1 for a missing name, which must not reach all[keyUsage].
        QVERIFY(keyUsage >= 0);
        table->selectRow(keyUsage);
        QCOMPARE(viewer.findChild<QPlainTextEdit *>()->toPlainText(), all[keyUsage].value);
        QCOMPARE(all[keyUsage].value, QStringLiteral("digitalSignature, keyEncipherment"));

        // Header clicks: ascending, descending, back to the list's order.
        QHeaderView *header = table->horizontalHeader();
        // The order ignores case. Names that differ only in case would have no fixed order here,
        // and then the mirrored list might not match a descending sort.
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        QStringList reversed = sorted;
        std::reverse(reversed.begin(), reversed.end());
        // The click goes to the viewport, the widget of a header that receives mouse events. The
        // point lies 5 pixels inside the first section at half height, and is worked out anew for
        // each click.
        const auto clickField = [&] {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
        };
        clickField();
        QCOMPARE(columnTexts(table, 0), sorted);
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        clickField();
        QCOMPARE(columnTexts(table, 0), reversed);
        // The third click drops the sorting and hides the indicator; the fourth starts the cycle
        // again with ascending order.
        clickField();
        QCOMPARE(columnTexts(table, 0), names);
        QVERIFY(!header->isSortIndicatorShown());
        clickField();
        QCOMPARE(columnTexts(table, 0), sorted);
    }

    // The table shows the first line of an extension; the area below shows all of it.
    void textAreaShowsTheWholeValue()
    {
        QStringList names;
        for (int i = 1; i <= 8; ++i)
            names << QStringLiteral("DNS:host%1.example.com").arg(i);
        // Needs the openssl program. It runs with dir as its working folder, so the relative names
        // sans.key and sans.der land there. -nodes leaves the key unencrypted, so no passphrase is
        // asked for, and the eight names travel as one comma-separated -addext value.
        const auto r = ombrel::test::runProcess(
            QStringLiteral("openssl"),
            {"req", "-new", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
             "sans.key", "-outform", "DER", "-out", "sans.der", "-subj", "/CN=Eight Names", "-days", "30", "-addext",
             "subjectAltName = " + names.join(QLatin1Char(','))},
            {}, 60000, dir.path());
        QVERIFY2(r.finished && r.exitCode == 0, qPrintable(r.describe(QStringLiteral("openssl"))));
        const auto cert = X509Certificate::fromData(readFile(dir.filePath(QStringLiteral("sans.der"))));
        CertViewer viewer(nullptr, cert, QString());
        viewer.show();
        auto *table = viewer.findChild<QTableView *>();
        const int san = int(columnTexts(table, 0).indexOf(QStringLiteral("Subject Alternative Name")));
        QVERIFY(san >= 0);
        QCOMPARE(columnTexts(table, 1).at(san), QStringLiteral("dNSName: host1.example.com"));
        table->selectRow(san);
        QStringList lines;
        // The names went in as "DNS:host1.example.com" and must come out as "dNSName:
        // host1.example.com", one per line in the same order.
        for (int i = 1; i <= 8; ++i)
            lines << QStringLiteral("dNSName: host%1.example.com").arg(i);
        QCOMPARE(viewer.findChild<QPlainTextEdit *>()->toPlainText(), lines.join(QLatin1Char('\n')));
    }

    // The General and Details tabs write dates alike, in the names of the user's locale.
    void datesInOneFormat()
    {
        // A default-constructed QLocale is a copy of the current default, here the one from
        // initTestCase().
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Noon UTC falls on the same calendar day in zones from UTC-12 to just short of UTC+12, so
        // the literal date below doesn't hinge on the machine's zone within that range.
        const QDateTime start(QDate(2031, 3, 4), QTime(12, 0), QTimeZone::utc());
        const auto cert = X509Certificate::fromData(
            ombrel::test::TestPki::selfSignedCertificate("CN=Dates", start, start.addDays(400)));
        // Built while German is the default. The texts are read after the default has changed
        // back, so they must have been formatted during construction.
        CertViewer viewer(nullptr, cert, QString());
        const QString expectedTo = ombrel::certhelpers::CertDetails::formatDate(start.addDays(400));
        // Restored before the first check, because a failing QCOMPARE returns at once and would
        // leave German set for the tests that follow.
        QLocale::setDefault(before);
        auto *table = viewer.findChild<QTableView *>();
        const QStringList fields = columnTexts(table, 0);
        const QString from = columnTexts(table, 1).at(int(fields.indexOf(QStringLiteral("Valid From"))));
        const QString to = columnTexts(table, 1).at(int(fields.indexOf(QStringLiteral("Valid To"))));
        // The weekday and month names follow the locale, but the order of the parts stays fixed:
        // weekday, month, day, year.
        QCOMPARE(from, QStringLiteral("Di., März 4, 2031"));
        QCOMPARE(to, expectedTo);
        QCOMPARE(labelText(&viewer, "validFrom"), from + QStringLiteral("   To   ") + to);
    }

    // OK and Cancel close with the program's return codes, and Qt's signals say the same.
    void returnCodesAndQtSignals_data()
    {
        // The code is what exec() returns: 0 for OK and 1 otherwise. This is the reverse of Qt's
        // own values, where Accepted is 1 and Rejected is 0, so exec() must not be compared with
        // QDialog::Accepted.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("OK") << "OK" << 0 << true;
        QTest::newRow("Cancel") << "Cancel" << 1 << false;
        QTest::newRow("Escape") << "Escape" << 1 << false;
    }
    void returnCodesAndQtSignals()
    {
        QFETCH(QString, button);
        QFETCH(int, code);
        QFETCH(bool, accepted);
        CertViewer viewer(nullptr, server, QString());
        QSignalSpy acceptedSpy(&viewer, &QDialog::accepted);
        QSignalSpy rejectedSpy(&viewer, &QDialog::rejected);
        // Registered before exec(), which blocks until the dialog closes. Escape is sent as a key,
        // as it has no button, and must behave like Cancel.
        whenShown<CertViewer>([&](CertViewer *v) {
            if (button == QLatin1String("Escape"))
                QTest::keyClick(v, Qt::Key_Escape);
            else
                ombrel::test::click(v, button);
        });
        QCOMPARE(viewer.exec(), code);
        QCOMPARE(acceptedSpy.size(), accepted ? 1 : 0);
        QCOMPARE(rejectedSpy.size(), accepted ? 0 : 1);
        // result() keeps Qt's meaning although exec() doesn't: after OK, exec() gives 0 and
        // result() gives 1.
        QCOMPARE(viewer.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    }

    // The chosen name decides the form and the final file name.
    void copyToFile_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("pem");
        // The suffix is compared without regard to case and the name keeps its spelling, so
        // "ca.PEM" stays as it is and selects PEM. Any other ending than .pem or .der is kept and
        // ".der" is added: "ca.crt" becomes "ca.crt.der".
        QTest::newRow("ca.PEM") << "ca.PEM" << "ca.PEM" << true;
        QTest::newRow("ca.crt") << "ca.crt" << "ca.crt.der" << false;
        QTest::newRow("ca") << "ca" << "ca.der" << false;
        QTest::newRow("ca.DER") << "ca.DER" << "ca.DER" << false;
    }
    void copyToFile()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QFETCH(bool, pem);
        QTemporaryDir out;
        CertViewer viewer(nullptr, server, QStringLiteral("server"));
        viewer.show();
        QString proposed, title, filters, told;
        whenShown<QFileDialog>([&](QFileDialog *d) {
            title = d->windowTitle();
            filters = d->nameFilters().join(QLatin1Char('|'));
            proposed = d->selectedFiles().value(0);
            // Registered inside the file dialog's handler and before that dialog is accepted,
            // since accepting it leads on to the message box.
            whenShown<QMessageBox>([&](QMessageBox *box) {
                told = box->windowTitle() + QLatin1Char('|') + box->text();
                box->accept();
            });
            d->selectFile(out.filePath(chosen));
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(d, "accept");
        });
        ombrel::test::click(&viewer, QStringLiteral("Copy to File"));
        QCOMPARE(title, QStringLiteral("Save"));
        QCOMPARE(filters, QStringLiteral("Certificate File(*.der)|Certificate File(*.pem)|All Files (*.*)"));
        // The name passed to the constructor is proposed without a suffix; the suffix is settled
        // only after the user has chosen.
        QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("server"));
        QCOMPARE(told, QStringLiteral("Save File|Certificate saved successfully"));
        // Comparing the whole listing also shows that no second file was left under the name as
        // chosen, such as "ca" beside "ca.der".
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{written});
        const QByteArray der = server.getEncoded();
        QCOMPARE(readFile(out.filePath(written)),
                 pem ? ombrel::certhelpers::QorvSecurity::convertToPEMCertificate(der) : der);
        if (pem)
            QVERIFY(readFile(out.filePath(written)).startsWith("-----BEGIN CERTIFICATE-----\n"));
        QVERIFY(viewer.isVisible());  // the dialog stays open
    }

    void copyOntoAnExistingFileAsks_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    void copyOntoAnExistingFileAsks()
    {
        QFETCH(bool, overwrite);
        QTemporaryDir out;
        // The name already ends in .der, so nothing is added to it and it meets the existing file
        // exactly.
        const QString target = out.filePath(QStringLiteral("ca.der"));
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
        f.close();
        CertViewer viewer(nullptr, server, QStringLiteral("ca"));
        viewer.show();
        QString question;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList boxes;
        whenShown<QFileDialog>([&](QFileDialog *d) {
            whenShown<QMessageBox>([&](QMessageBox *box) {
                question = box->windowTitle() + QLatin1Char('|') + box->text();
                icon = box->icon();
                if (overwrite) {
                    // Only Yes leads to a second box, the success message. Its handler has to be
                    // in place before the click on Yes below.
                    whenShown<QMessageBox>([&](QMessageBox *done) {
                        boxes << done->windowTitle();
                        done->accept();
                    });
                }
                box->button(overwrite ? QMessageBox::Yes : QMessageBox::No)->click();
            });
            d->selectFile(target);
            QMetaObject::invokeMethod(d, "accept");
        });
        // Calls the button handler directly instead of clicking, and returns once the dialogs have
        // been answered.
        viewer.buttonPressed(CertViewer::COPY_TO_FILE);
        QCOMPARE(question, QStringLiteral("overwrite?|File exists, do you want to overwrite?"));
        QCOMPARE(icon, QMessageBox::Warning);
        // After No the old content must be untouched; after Yes the file holds exactly the new
        // bytes, with nothing left of "old".
        QCOMPARE(readFile(target), overwrite ? server.getEncoded() : QByteArray("old"));
        QCOMPARE(boxes, overwrite ? QStringList{"Save File"} : QStringList{});
    }

    void copyThatCannotBeWrittenIsReported()
    {
        QTemporaryDir out;
        // The parent folder doesn't exist, so the file can't be created. Saving must report this
        // rather than create the folder.
        const QString target = out.filePath(QStringLiteral("missing-folder/ca.der"));
        CertViewer viewer(nullptr, server, QStringLiteral("ca"));
        viewer.show();
        QString heading, message;
        whenShown<QFileDialog>([&](QFileDialog *d) {
            // A failed save shows an ErrorDialog, not the QMessageBox used for success and for the
            // overwrite question.
            whenShown<ombrel::messagebox::ui::ErrorDialog>([&](ombrel::messagebox::ui::ErrorDialog *e) {
                heading = e->windowTitle();
                message = e->getStatus().getMessage().value_or(QString());
                e->close();
            });
            // AnyFile lets the dialog accept a name that doesn't exist yet.
            d->setFileMode(QFileDialog::AnyFile);
            d->selectFile(target);
            QMetaObject::invokeMethod(d, "accept");
        });
        viewer.saveFile(QStringLiteral("ca"));
        QCOMPARE(heading, QStringLiteral("Error occured while saving certificate"));
        // The message has to begin with the full path, so that the user sees which file failed;
        // the rest of the text is left open.
        QVERIFY2(message.startsWith(target), qPrintable(message));
        QVERIFY(!QFile::exists(target));
        QVERIFY(viewer.isVisible());
    }

    void unreadableCertificateIsReported()
    {
        QString told;
        whenShown<ombrel::messagebox::ui::ErrorDialog>([&](ombrel::messagebox::ui::ErrorDialog *e) {
            told = e->windowTitle();
            e->close();
        });
        // The static entry point takes raw bytes and parses them itself, so bad input ends in an
        // error dialog instead of an exception or an empty viewer.
        CertViewer::view(nullptr, QByteArray("not a certificate"), QStringLiteral("x"));
        QCOMPARE(told, QStringLiteral("Certificate Error"));
    }

    // The prompt of an unknown server certificate opens the viewer on the certificate it
    // offers; closing the viewer leaves the question open.
    void viewCertificateInThePrompt()
    {
        ombrel::cert::ui::CertificateInteraction interaction;  // what the interactive program installs
        ombrel::messagebox::CertificateTrust::CertificateQuestion question;
        question.certificate = ombrel::test::TestPki::derOf(pki.intermediateCert());
        // The certificate in question is the second in the chain, not the first. A viewer opened
        // on the first entry would show "localhost" and fail the checks below.
        question.chain = {ombrel::test::TestPki::derOf(pki.serverCert()), question.certificate};
        QString issuedTo, child;
        whenShown<ombrel::cert::ui::EvaluateCertGUI>([&](ombrel::cert::ui::EvaluateCertGUI *prompt) {
            whenShown<CertViewer>([&](CertViewer *viewer) {
                issuedTo = labelText(viewer, "issuedTo");
                child = viewer->findChild<QTreeWidget *>()->topLevelItem(0)->child(0)->text(0);
                // The third handler waits for the same prompt to be shown again after the viewer
                // closes. It is set before OK is clicked and answers the question, without which
                // evaluateCertificate() wouldn't return.
                whenShown<ombrel::cert::ui::EvaluateCertGUI>(
                    [](ombrel::cert::ui::EvaluateCertGUI *again) { ombrel::test::click(again, QStringLiteral("End Connection")); });
                ombrel::test::click(viewer, QStringLiteral("OK"));
            });
            ombrel::test::click(prompt, QStringLiteral("View Certificate"));
        });
        // Blocks until the prompt is answered; the handlers above run meanwhile. "End Connection"
        // must come back as REJECT, and viewing the certificate must not count as an answer.
        QCOMPARE(int(interaction.evaluateCertificate(question)), ombrel::cert::ui::EvaluateCertGUI::REJECT);
        QCOMPARE(issuedTo, QStringLiteral("Example Test Intermediate CA"));
        QCOMPARE(child, QStringLiteral("CN=Example Test Intermediate CA"));
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_CertViewer)
#include "tst_CertViewer.moc"
