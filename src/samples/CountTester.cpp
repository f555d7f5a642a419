#include "CountTester.h"

#include "samples/SampleSettings.h"
#include "shell/StaticVersion.h"

#include <QDir>
#include <QProcess>
#include <QTextStream>
#include <QThread>

namespace ombrel::samples {

int CountTester::run(QTextStream &out, const Options &options)
{
    const QString folder = SampleSettings::installFolder();
    if (folder.isEmpty()) {
        out << "No install folder is set (OMBREL_SAMPLE_INSTALL_FOLDER): nothing to start." << Qt::endl;
        return 1;
    }
    const QString program = QDir(folder).filePath(shell::StaticVersion::productId + QStringLiteral("/ombrel"));
    for (int cycle = 0; cycle < options.cycles; ++cycle) {
        QProcess process;
        process.setProgram(program);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start();  // a missing program leaves the cycle without effect; the count still rises
        QThread::msleep(ulong(options.startWaitMs));
        if (process.state() != QProcess::NotRunning) {
            process.terminate();  // this process only, by its id
            if (!process.waitForFinished(options.endWaitMs)) {
                process.kill();
                process.waitForFinished(options.endWaitMs);
            }
        } else {
            QThread::msleep(ulong(options.endWaitMs));
        }
        out << "Count is : " << count << Qt::endl;
        ++count;
    }
    return 0;
}

} // namespace ombrel::samples
