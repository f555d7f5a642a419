// test-labels: gui
// Every image the program's code names is in the resources and loads; every file of the images
// folder is in the resource file and holds the format its name says; windows that show the
// named images log no missing one.
#include "SettingsHome.h"
#include "samples/csvimport/ui/GenerateCsvHeader.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/ui/SqlHistoryDialog.h"
#include "util/ui/SWTResourceManager.h"

#include <QDir>
#include <QDirIterator>
#include <QImageReader>
#include <QLoggingCategory>
#include <QMap>
#include <QMutex>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QtTest>

using ombrel::util::ui::SWTResourceManager;

namespace {

QString sourceRoot()
{
    return QDir(QStringLiteral(OMBREL_TEST_DATA_DIR "/../..")).absolutePath();
}

// Image names in the string literals of the sources, each with the first file naming it.
QMap<QString, QString> imageNamesInSources()
{
    static const QRegularExpression literal(QStringLiteral("\"([^\"*\\s]+\\.(?:gif|png|bmp|jpg|jpeg|ico))\""),
                                            QRegularExpression::CaseInsensitiveOption);
    QMap<QString, QString> names;
    QDirIterator files(sourceRoot() + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch &m : literal.globalMatch(text)) {
            if (!names.contains(m.captured(1)))
                names.insert(m.captured(1), QDir(sourceRoot()).relativeFilePath(path));
        }
    }
    return names;
}

// The resource a name stands for: ":/..." as it is, a path as the image cache reads it, and a
// bare file name from the images folder (the windows that name bare files prefix ":/images/").
QString resourceFor(const QString &name)
{
    if (name.startsWith(QLatin1String(":/")))
        return name;
    if (name.contains(QLatin1Char('/')))
        return SWTResourceManager::resourcePath(name);
    return QStringLiteral(":/images/") + name;
}

QMutex capturedMutex;
QStringList captured;
QtMessageHandler previousHandler = nullptr;

void captureMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        QMutexLocker lock(&capturedMutex);
        captured << message;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

class tst_ProgramImages : public QObject
{
    Q_OBJECT

    ombrel::test::SettingsHome home;

private Q_SLOTS:
    void initTestCase()
    {
        // Registers the program's resources.
        SWTResourceManager::getImage(QStringLiteral("test"), QStringLiteral("images/User_16x16.gif"));
        // The scan sees the names the stock icons and the editions use.
        const QMap<QString, QString> names = imageNamesInSources();
        QVERIFY(names.contains(QStringLiteral("images/User_16x16.gif")));
        QVERIFY(names.contains(QStringLiteral("images/OmbrelHelpDeskSplash.png")));
        QVERIFY(names.contains(QStringLiteral("/com/velmiron/images/NewEntryNew_48x48.gif")));
    }

    void imageNamedInSourcesLoads_data()
    {
        QTest::addColumn<QString>("resource");
        const QMap<QString, QString> names = imageNamesInSources();
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            QTest::newRow(qPrintable(it.key() + QStringLiteral(" (") + it.value() + QLatin1Char(')')))
                << resourceFor(it.key());
    }

    void imageNamedInSourcesLoads()
    {
        QFETCH(QString, resource);
        QImageReader reader(resource);
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(resource + QStringLiteral(": ") + reader.errorString()));
    }

    // A file in the folder but not in the resource file never reaches the program, and a file
    // whose content is not the format its name says confuses every other tool.
    void imageFileIsListedAndOfItsFormat_data()
    {
        QTest::addColumn<QString>("file");
        const QDir folder(sourceRoot() + QStringLiteral("/resources/images"));
        for (const QString &file : folder.entryList(QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(file)) << file;
    }

    void imageFileIsListedAndOfItsFormat()
    {
        QFETCH(QString, file);
        // The windows' images, or those of the core library (which code without windows draws).
        QByteArray listed;
        for (const char *name : {"/resources/images.qrc", "/resources/core.qrc"}) {
            QFile qrc(sourceRoot() + QLatin1String(name));
            QVERIFY(qrc.open(QIODevice::ReadOnly));
            listed += qrc.readAll();
        }
        QVERIFY2(listed.contains(("<file>images/" + file + "</file>").toUtf8()), "not in images.qrc or core.qrc");
        QImageReader reader(QStringLiteral(":/images/") + file);
        QByteArray expected = QFileInfo(file).suffix().toLower().toLatin1();
        if (expected == "jpg")
            expected = "jpeg";
        QCOMPARE(reader.format(), expected);
        QVERIFY2(!reader.read().isNull(), qPrintable(reader.errorString()));
    }

    // The windows that show the images a newcomer saw as red squares: none logs a missing image.
    void windowsLogNoMissingImage()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("ombrel.util.warning=true"));
        SWTResourceManager::dispose();
        captured.clear();
        previousHandler = qInstallMessageHandler(captureMessages);
        // The capture sees the cache's line for a name that is not in the resources.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("NotDrawn_16x16.gif")));
        SWTResourceManager::getImage(QStringLiteral("test"), QStringLiteral("images/NotDrawn_16x16.gif"));
        {
            QMutexLocker lock(&capturedMutex);
            QVERIFY(!captured.filter(QStringLiteral("NotDrawn_16x16.gif")).isEmpty());
            captured.clear();
        }
        {
            ombrel::singletons::ReadWriteFileSingleton::resetForTesting();
            ombrel::shell::ui::OmbrelMainAppWindow window(ombrel::shell::ui::OmbrelMainAppWindow::shellHeading);
            window.open();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QPlainTextEdit editor;
            ombrel::sql::ui::SqlHistoryDialog history(&window, {}, &editor);
            history.show();
            ombrel::samples::csvimport::ui::GenerateCsvHeader header;
            header.show();
            QCoreApplication::processEvents();
            window.close();
        }
        qInstallMessageHandler(previousHandler);
        QLoggingCategory::setFilterRules(QString());
        QMutexLocker lock(&capturedMutex);
        const QStringList missing = captured.filter(QStringLiteral("is missing or unreadable"));
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(tst_ProgramImages)
#include "tst_ProgramImages.moc"
