// test-labels: unit
// The streamed form of the atomic writer: the target changes only at commit(); a cancel, a
// writer dropped unfinished or a full disk leaves the old file and no temporary beside it,
// and a refused write fails at once with the system's cause.
#include "FullDisk.h"
#include "util/AtomicFileWriter.h"

#include <QTemporaryDir>
#include <QtTest>

using ombrel::util::AtomicFileWriter;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class tst_AtomicFileWriter : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

private Q_SLOTS:
    void init()
    {
        for (const QString &name : files())
            QFile::remove(dir.filePath(name));
    }

    void targetChangesOnlyAtCommit_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("commit") << "commit";
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("dropped") << "dropped";
    }
    void targetChangesOnlyAtCommit()
    {
        QFETCH(QString, ending);
        const QString target = dir.filePath(QStringLiteral("out.txt"));
        QVERIFY(put(target, "old"));
        {
            AtomicFileWriter writer(target);
            QVERIFY(writer.open());
            QVERIFY(writer.append("one "));
            QCOMPARE(writer.device()->write("two"), qint64(3));
            QCOMPARE(bytesOf(target), QByteArray("old"));
            if (ending == QLatin1String("commit"))
                QVERIFY2(writer.commit(), qPrintable(writer.errorString()));
            else if (ending == QLatin1String("cancel"))
                writer.cancel();
        }
        QCOMPARE(bytesOf(target), ending == QLatin1String("commit") ? QByteArray("one two") : QByteArray("old"));
        QCOMPARE(files(), QStringList{QStringLiteral("out.txt")});
    }

    void openFailureGivesTheCause()
    {
        AtomicFileWriter writer(dir.filePath(QStringLiteral("missing/out.txt")));
        QVERIFY(!writer.open());
        QCOMPARE(writer.errorString(), QStringLiteral("No such file or directory"));
        QVERIFY(!writer.append("x"));
        QVERIFY(!writer.commit());
        try {
            writer.throwFailure();
            QFAIL("no failure thrown");
        } catch (const AtomicFileWriter::Failure &failure) {
            QCOMPARE(failure.message(), QStringLiteral("Cannot write %1: No such file or directory")
                                            .arg(dir.filePath(QStringLiteral("missing/out.txt"))));
        }
    }

    // An export's writer makes the folders the name needs, and takes them away again when the
    // write does not complete.
    void missingFoldersAreMadeForTheWrite()
    {
        const QString target = dir.filePath(QStringLiteral("made/deeper/out.txt"));
        const AtomicFileWriter::Options options{.createFolders = true};
        {
            AtomicFileWriter writer(target, options);
            QVERIFY2(writer.open(), qPrintable(writer.errorString()));
            QVERIFY(writer.append("x"));
            writer.cancel();
        }
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("made"))));
        {
            AtomicFileWriter writer(target, options);
            QVERIFY2(writer.open(), qPrintable(writer.errorString()));
            QVERIFY(writer.append("x"));
            QVERIFY2(writer.commit(), qPrintable(writer.errorString()));
        }
        QCOMPARE(bytesOf(target), QByteArray("x"));
        // A folder name taken by a file cannot be made: the cause names the folder.
        AtomicFileWriter blocked(dir.filePath(QStringLiteral("made/deeper/out.txt/inner/x.txt")), options);
        QVERIFY(!blocked.open());
        QVERIFY2(blocked.errorString().contains(QStringLiteral("out.txt")), qPrintable(blocked.errorString()));
    }

    void fullDiskFailsTheWriteThatMeetsIt()
    {
        const QString folder = dir.filePath(QStringLiteral("disk"));
        ombrel::test::FullDisk disk;
        QString why;
        if (!disk.mount(folder, &why))
            QSKIP(qPrintable(why));
        const QString target = folder + QStringLiteral("/out.txt");
        QVERIFY(put(target, "old"));
        QVERIFY(disk.fill(8192));
        AtomicFileWriter writer(target);
        QVERIFY(writer.open());
        const QByteArray block(4096, 'b');
        int accepted = 0;
        while (writer.append(block))
            ++accepted;
        // Unbuffered: the write that finds no room fails, not a later flush.
        QVERIFY2(accepted >= 1 && accepted <= 2, qPrintable(QString::number(accepted)));
        QCOMPARE(writer.errorString(), QStringLiteral("No space left on device"));
        QVERIFY(!writer.commit());
        QCOMPARE(bytesOf(target), QByteArray("old"));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{disk.fillerName(), QStringLiteral("out.txt")}));
    }
};

QTEST_GUILESS_MAIN(tst_AtomicFileWriter)
#include "tst_AtomicFileWriter.moc"
