// Expanding an ou of many children through the entry tree's real path: the level read on a
// worker (the tree's attribute list, paged with 1000-entry pages, no result limit), one sort,
// and the rows added to the tree model on the UI thread (offscreen), timed until the rows are
// in the model; next to ldapsearch -s one on the same base for the same attributes, in one
// run on the same server. Medians of the rounds; the peak memory after the expands.
//   build/bench/bench_tree_expand [small count] [large count] [rounds]
#include "SlapdFixture.h"
#include "TestProcess.h"
#include "browser/OmbrelBrowser.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/LevelLoadOperation.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPConnection.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTextStream>

#include <algorithm>

using namespace ombrel;
using test::SlapdFixture;

namespace {

double statusMiB(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(line.indexOf(':') + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LDAPNOINIT", "1");
    QApplication app(argc, argv);
    const int smallCount = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    const int largeCount = argc > 2 ? QByteArray(argv[2]).toInt() : 100000;
    const int rounds = argc > 3 ? QByteArray(argv[3]).toInt() : 3;
    QTextStream out(stdout);
    SlapdFixture slapd;
    SlapdFixture::Options options;
    options.data = SlapdFixture::largeTree(largeCount, QStringLiteral("Large"))
                   + SlapdFixture::largeTree(smallCount, QStringLiteral("Small")).mid(SlapdFixture::smallTree().size());
    QString error;
    if (!slapd.start(options, &error)) {
        out << "slapd fixture failed: " << error << Qt::endl;
        return 1;
    }
    singletons::ReadWriteFileSingleton::preferences().variable_5 = true;
    singletons::ReadWriteFileSingleton::preferences().string_variable_4 = QStringLiteral("1000");
    shell::OmbrelMainApp::updateMaximumText(QStringLiteral("0"));

    auto conn = std::make_shared<ldap::LDAPConnection>();
    conn->connect(slapd.host(), slapd.port());
    conn->bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
    auto definition = std::make_shared<connection::ConnectionDO>();
    definition->setConnectionName(QStringLiteral("bench"));
    definition->setHostName(slapd.host());
    definition->setPort(QString::number(slapd.port()));
    definition->setBaseDn(SlapdFixture::baseDn());
    definition->setTimeout(QStringLiteral("300"));
    definition->setFilter(QStringLiteral("(objectClass=*)"));
    const auto browser = browser::OmbrelBrowser::create(definition, conn, false, false);

    const QStringList ous{QStringLiteral("Small"), QStringLiteral("Large")};
    QList<double> ours;
    QList<int> rows;
    QList<double> peaks;
    for (const QString &ou : ous) {
        QList<double> times;
        int n = 0;
        for (int round = 0; round < rounds; ++round) {
            browser::ui::EntryTreeModel model;
            const QModelIndex item = model.setRootBase(QStringLiteral("ou=%1,dc=example,dc=com").arg(ou));
            browser::LevelReader::Request request;
            request.base = model.itemData(item, QStringLiteral("childDn")).toString();
            request.attributes = browser::OmbrelBrowser::subAttr;
            request.maxResults = 0;
            request.pageSize = 1000;
            QElapsedTimer t;
            t.start();
            auto *operation = new browser::ui::LevelLoadOperation(nullptr, browser, &model, item, request, 100000);
            QEventLoop loop;
            QObject::connect(operation, &browser::ui::LevelLoadOperation::finished, &loop, &QEventLoop::quit);
            operation->start();
            loop.exec();
            times << double(t.nsecsElapsed()) / 1e9;
            n = model.rowCount(item);
        }
        ours << median(times);
        rows << n;
        peaks << statusMiB("VmHWM");
    }
    for (int i = 0; i < ous.size(); ++i) {
        QList<double> tool;
        for (int round = 0; round < rounds; ++round) {
            QElapsedTimer t;
            t.start();
            QStringList args{"-x", "-LLL", "-H", slapd.ldapUrl(), "-D", SlapdFixture::rootDn(), "-w",
                             SlapdFixture::rootPassword(), "-s", "one", "-b",
                             QStringLiteral("ou=%1,dc=example,dc=com").arg(ous.at(i)), "-E", "pr=1000/noprompt",
                             "(objectClass=*)"};
            args += browser::OmbrelBrowser::subAttr;
            const auto r = test::runProcess(QStringLiteral("ldapsearch"), args, {}, 600000);
            tool << double(t.nsecsElapsed()) / 1e9;
            if (!r.finished || r.exitCode != 0) {
                out << r.describe(QStringLiteral("ldapsearch")) << Qt::endl;
                return 1;
            }
        }
        const double theirs = median(tool);
        out << "ou=" << ous.at(i) << ": " << rows.at(i) << " children (median of " << rounds << " rounds)\n"
            << "  tree expand: " << QString::number(ours.at(i), 'f', 3) << " s\n"
            << "  ldapsearch:  " << QString::number(theirs, 'f', 3) << " s\n"
            << "  ratio (ours / ldapsearch): " << QString::number(ours.at(i) / theirs, 'f', 2) << "\n"
            << "  peak memory after this expand: " << QString::number(peaks.at(i), 'f', 1) << " MiB" << Qt::endl;
    }
    return 0;
}
