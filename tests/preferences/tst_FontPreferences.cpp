// test-labels: unit gui
// The SQL panes' font: the font store (its file "ombrelfont.properties", the stored font
// forms, its change signal) and the font dialog's OK, Apply, Cancel and "Restore &Defaults".
#include "ReadBack.h"
#include "DialogDriver.h"
#include "SettingsHome.h"

#include "preferences/FontPreferenceStore.h"
#include "preferences/ui/PreferenceDialogExtend.h"
#include "preferences/ui/TextPreferencePage.h"

#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

using namespace ombrel;
using preferences::FontPreferenceStore;
using preferences::ui::PreferenceDialogExtend;

Q_DECLARE_METATYPE(std::optional<QFont>)

namespace {

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QFont courier()
{
    QFont font(QStringLiteral("Courier New"));
    font.setPointSize(13);
    font.setBold(true);
    return font;
}

} // namespace

class tst_FontPreferences : public QObject
{
    Q_OBJECT
    std::unique_ptr<test::SettingsHome> home;

    QString file() const { return home->filePath(QStringLiteral("ombrelfont.properties")); }

    // Runs the dialog on the store: `act` gets the dialog, then OK (or Cancel) is pressed.
    void runDialog(FontPreferenceStore &store, const std::function<void(PreferenceDialogExtend &)> &act, bool ok = true)
    {
        PreferenceDialogExtend dialog(nullptr, store);
        dialog.show();
        act(dialog);
        if (ok)
            dialog.okPressed();
        else
            dialog.reject();
    }

private Q_SLOTS:
    void init()
    {
        home = std::make_unique<test::SettingsHome>();
        QVERIFY(home->isValid());
    }

    void storedForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::newRow("own form") << FontPreferenceStore::toStoredForm(courier()) << "Courier New" << 13.0 << true << false;
        QTest::newRow("earlier form, bold italic")
            << "1|DejaVu Sans Mono|9.75|3|WINDOWS|1|-13|0|0|0|700|1|0|0|0|3|2|1|49|DejaVu Sans Mono;" << "DejaVu Sans Mono"
            << 9.75 << true << true;
        QTest::newRow("earlier form, plain") << "1|Arial|10.0|0|GTK|1|;" << "Arial" << 10.0 << false << false;
        QTest::newRow("unreadable") << "Arial" << "" << 0.0 << false << false;
        QTest::newRow("earlier form without a height") << "1|Arial||0|;" << "" << 0.0 << false << false;
        QTest::newRow("empty") << "" << "" << 0.0 << false << false;
    }

    // The stored text gives the font of its first entry; what neither form describes gives
    // none, so the panes keep their default font.
    void storedForms()
    {
        QFETCH(QString, text);
        QFETCH(QString, family);
        const std::optional<QFont> font = FontPreferenceStore::fromStoredForm(text);
        QCOMPARE(font.has_value(), !family.isEmpty());
        if (!font)
            return;
        QCOMPARE(font->family(), family);
        QFETCH(double, points);
        QCOMPARE(font->pointSizeF(), points);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QCOMPARE(font->bold(), bold);
        QCOMPARE(font->italic(), italic);
    }

    // The file is read with the properties rules: comments, escapes, continued lines.
    void readsPropertiesSyntax()
    {
        const auto values = FontPreferenceStore::parseProperties(
            QStringLiteral("# written by hand\n! too\n  font = a\\\n    b;\nwrap:true\nname\\ with\\ blank=\\u00e9\n"));
        QCOMPARE(values.value("font"), "ab;");
        QCOMPARE(values.value("wrap"), "true");
        QCOMPARE(values.value("name with blank"), QString(QChar(0xe9)));
    }

    // OK with no change at the first opening writes nothing; a chosen font reaches the
    // listeners at once and OK writes exactly "font=<value>" (UTF-8, no line end), dropping
    // a "wrap" line; from then on every OK writes again.
    void okWritesTheFontKeyOnly()
    {
        writeAll(file(), "#old\nwrap=true\n");
        FontPreferenceStore store(file());
        QVERIFY(store.getBoolean(FontPreferenceStore::WRAP));
        QSignalSpy changes(&store, &FontPreferenceStore::fontChanged);

        runDialog(store, [](PreferenceDialogExtend &) {});
        QCOMPARE(ombrel::test::fileBytes(file()), QByteArray("#old\nwrap=true\n"));
        QCOMPARE(changes.count(), 0);

        QFont chosen = courier();
        chosen.setFamily(QStringLiteral("Fönt Ünïcode"));
        runDialog(store, [&](PreferenceDialogExtend &d) { d.page()->setChosenFont(chosen); });
        QCOMPARE(changes.count(), 1);
        const auto signalled = changes.at(0).at(0).value<std::optional<QFont>>();
        QVERIFY(signalled);
        QCOMPARE(signalled->family(), chosen.family());
        QCOMPARE(ombrel::test::fileBytes(file()), QByteArray("font=") + FontPreferenceStore::toStoredForm(chosen).toUtf8());

        QFile::remove(file());
        runDialog(store, [](PreferenceDialogExtend &) {});
        QCOMPARE(ombrel::test::fileBytes(file()), QByteArray("font=") + FontPreferenceStore::toStoredForm(chosen).toUtf8());
        QCOMPARE(changes.count(), 1);

        // A store that loads the file finds the font again.
        FontPreferenceStore reread(file());
        QVERIFY(reread.font());
        QCOMPARE(reread.font()->family(), chosen.family());
    }

    // "Restore &Defaults" then OK removes the key (the panes drop their font) and writes
    // "font="; with no font stored it changes nothing.
    void restoreDefaultsThenOk()
    {
        FontPreferenceStore empty(file());
        QSignalSpy none(&empty, &FontPreferenceStore::fontChanged);
        runDialog(empty, [](PreferenceDialogExtend &d) { d.page()->performDefaults(); });
        QCOMPARE(none.count(), 0);
        QVERIFY(!QFile::exists(file()));

        writeAll(file(), QByteArray("font=") + FontPreferenceStore::toStoredForm(courier()).toUtf8());
        FontPreferenceStore store(file());
        QVERIFY(store.font());
        QSignalSpy changes(&store, &FontPreferenceStore::fontChanged);
        runDialog(store, [](PreferenceDialogExtend &d) { d.page()->performDefaults(); });
        QCOMPARE(changes.count(), 1);
        QVERIFY(!changes.at(0).at(0).value<std::optional<QFont>>());
        QCOMPARE(ombrel::test::fileBytes(file()), QByteArray("font="));
        QVERIFY(!store.contains(FontPreferenceStore::FONT));
    }

    // Apply puts the font in use at once; Cancel afterwards writes no file.
    void applyThenCancel()
    {
        FontPreferenceStore store(file());
        QSignalSpy changes(&store, &FontPreferenceStore::fontChanged);
        runDialog(
            store,
            [](PreferenceDialogExtend &d) {
                d.page()->setChosenFont(courier());
                test::click(&d, QStringLiteral("&Apply"));
            },
            false);
        QCOMPARE(changes.count(), 1);
        QVERIFY(store.font());
        QVERIFY(!QFile::exists(file()));
    }

    // A file that cannot be written is reported with the page's name; the font stays in use
    // and the dialog closes.
    void failedWriteIsReported()
    {
        FontPreferenceStore store(home->filePath(QStringLiteral("no-such-folder/ombrelfont.properties")));
        QString title;
        QString text;
        test::whenShown<QMessageBox>([&](QMessageBox *box) {
            title = box->windowTitle();
            text = box->text();
            box->accept();
        });
        PreferenceDialogExtend dialog(nullptr, store);
        dialog.show();
        dialog.page()->setChosenFont(courier());
        dialog.okPressed();
        QCOMPARE(title, "Problem Saving Preferences");
        QVERIFY2(text.startsWith("A problem was encountered saving the page Text.\n"), qPrintable(text));
        QVERIFY(store.font());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(tst_FontPreferences)
#include "tst_FontPreferences.moc"
