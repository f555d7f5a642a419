// test-labels: gui
// What a message box of the window shows reaches the user through the window alone: the
// program's copy of it on the error output stays off unless its logging category
// ("ombrel.shown") is switched on.
#include "DialogDriver.h"
#include "ScriptedInteraction.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPException.h"
#include "util/ui/DesktopOpenerUi.h"

#include <QLoggingCategory>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

using namespace ombrel;

namespace {

// The warnings of the program's categories, as "category: text".
QStringList g_warnings;
QtMessageHandler g_previousHandler = nullptr;

void recordWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && context.category
        && std::strncmp(context.category, "ombrel.", 7) == 0)
        g_warnings << QString::fromLatin1(context.category) + QStringLiteral(": ") + message;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

class tst_MessageBoxEcho : public QObject
{
    Q_OBJECT

    std::shared_ptr<test::ScriptedInteraction> interaction;
    std::shared_ptr<browser::OmbrelBrowser> browser;
    QTemporaryDir folder;

    // Shows the row's message the way the window does; answers the text the user saw.
    QString showMessage(const QString &kind)
    {
        if (kind == QLatin1String("error box of a tab")) {
            const qsizetype before = interaction->notes().size();
            browser->displayError(ldap::LDAPException(ldap::LDAPException::NO_SUCH_OBJECT),
                                  QStringLiteral("Error Occured"));
            const auto notes = interaction->notes();
            return notes.size() > before ? notes.constLast().title : QStringLiteral("<no box>");
        }
        QString seen = QStringLiteral("<no box>");
        test::whenShown<QMessageBox>([&seen](QMessageBox *box) {
            seen = box->windowTitle();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        util::ui::DesktopOpenerUi::openPath(nullptr, folder.filePath(QStringLiteral("missing.txt")),
                                            util::DesktopOpener::Target::File);
        return seen;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        interaction = test::ScriptedInteraction::install();
        auto definition = std::make_shared<connection::ConnectionDO>();
        definition->setConnectionName(QStringLiteral("Echo"));
        // A tab's browser without a session: its error box needs no server.
        browser = browser::OmbrelBrowser::create(definition, nullptr, false, false);
        g_previousHandler = qInstallMessageHandler(recordWarnings);
    }
    void cleanupTestCase()
    {
        qInstallMessageHandler(g_previousHandler);
        QLoggingCategory::setFilterRules(QString());
        browser.reset();
        test::ScriptedInteraction::uninstall();
    }

    void boxesAreNotEchoed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("echo");
        QTest::newRow("error box of a tab") << "error box of a tab" << "Error Occured" << "Error Occured No Such Object";
        QTest::newRow("file that cannot be opened")
            << "file that cannot be opened" << "File Open Error"
            << "File Open Error : Cannot open the file \"" + folder.filePath("missing.txt") + "\": it does not exist.";
    }
    void boxesAreNotEchoed()
    {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QString, echo);
        QLoggingCategory::setFilterRules(QString());
        g_warnings.clear();
        QCOMPARE(showMessage(kind), title);
        QCOMPARE(g_warnings, QStringList());

        // Switched on, the copy is there for whoever wants it.
        QLoggingCategory::setFilterRules(QStringLiteral("ombrel.shown=true"));
        QCOMPARE(showMessage(kind), title);
        QCOMPARE(g_warnings, QStringList{QStringLiteral("ombrel.shown: ") + echo});
    }
};

QTEST_MAIN(tst_MessageBoxEcho)
#include "tst_MessageBoxEcho.moc"
