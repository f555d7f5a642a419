// Expanding an ou of many children through the entry tree's real path: the level read on a
// worker (the tree's attribute list, paged with 1000-entry pages, no result limit), one sort,
// and the rows added to the tree model on the UI thread (offscreen), timed until the rows are
// in the model; next to ldapsearch -s one on the same base for the same attributes, alternated
// in pairs (BenchHarness.h). Each run of ours fills a new model; the peak memory is that of the
// run (the model holds every child, so this one grows with the level).
//   build/bench/bench_tree_expand [--server URL] [--scale 10000] [--warmups 1] [--pairs 5]
#include "BenchServer.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/LevelLoadOperation.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPConnection.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QApplication>
#include <QEventLoop>
#include <QTextStream>

using namespace ombrel;
using namespace ombrel::bench;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LDAPNOINIT", "1");
    QApplication app(argc, argv);
    const BenchArgs args(argc, argv, 10000);
    QTextStream out(stdout);

    BenchServer server;
    QString error;
    if (!server.open(args.server(), benchData({args.scale()}, {}), &error)) {
        out << "slapd fixture failed: " << error << Qt::endl;
        return 1;
    }
    singletons::ReadWriteFileSingleton::preferences().variable_5 = true;
    singletons::ReadWriteFileSingleton::preferences().string_variable_4 = QStringLiteral("1000");
    shell::OmbrelMainApp::updateMaximumText(QStringLiteral("0"));

    auto definition = std::make_shared<connection::ConnectionDO>();
    definition->setConnectionName(QStringLiteral("bench"));
    definition->setHostName(server.host());
    definition->setPort(QString::number(server.port()));
    definition->setBaseDn(baseDn());
    definition->setTimeout(QStringLiteral("300"));
    definition->setFilter(QStringLiteral("(objectClass=*)"));
    const auto browser = browser::OmbrelBrowser::create(definition, server.connect(), false, false);
    const QString base = searchBase(args.scale());

    // The model of a run is dropped after the run, untimed (a view keeps its model while it
    // shows the level).
    std::unique_ptr<browser::ui::EntryTreeModel> model;
    const auto expand = [&]() -> Done {
        model = std::make_unique<browser::ui::EntryTreeModel>();
        const QModelIndex item = model->setRootBase(base);
        browser::LevelReader::Request request;
        request.base = model->itemData(item, QStringLiteral("childDn")).toString();
        request.attributes = browser::OmbrelBrowser::subAttr;
        request.maxResults = 0;
        request.pageSize = 1000;
        auto *operation = new browser::ui::LevelLoadOperation(nullptr, browser, model.get(), item, request, 100000);
        QEventLoop loop;
        QObject::connect(operation, &browser::ui::LevelLoadOperation::finished, &loop, &QEventLoop::quit);
        operation->start();
        loop.exec();
        return Done::handled(model->rowCount(item));
    };
    QStringList toolArgs = QStringList{QStringLiteral("ldapsearch"), QStringLiteral("-LLL")} + server.toolArgs()
                           + QStringList{QStringLiteral("-s"), QStringLiteral("one"), QStringLiteral("-b"), base,
                                         QStringLiteral("-E"), QStringLiteral("pr=1000/noprompt"),
                                         QStringLiteral("(objectClass=*)")};
    toolArgs += browser::OmbrelBrowser::subAttr;

    Series series({.job = QStringLiteral("tree level"),
                   .scale = args.scale(),
                   .peer = QStringLiteral("ldapsearch -s one"),
                   .targets = {.wall = 1.2, .cpu = 1.5},
                   .streamed = false});
    alternate(
        args.plan(), series, [&] { return measureHere(expand); }, [&] { return measureChild(Command(toolArgs)); },
        [&] { model.reset(); });
    series.report(out);
    return series.failed() ? 1 : 0;
}
