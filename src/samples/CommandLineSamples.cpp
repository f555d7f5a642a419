#include "CommandLineSamples.h"

#include "samples/CountTester.h"
#include "samples/GetEffectivePrivileges.h"
#include "samples/ModifyTimeStamp.h"
#include "samples/SampleCatalogue.h"
#include "samples/Search.h"
#include "samples/Test.h"
#include "samples/Test1.h"
#include "samples/Test3.h"
#include "samples/TestCompareTimeFields.h"
#include "samples/TestHex.h"
#include "samples/TestNetwork.h"
#include "samples/TestTime.h"
#include "samples/TestWinFunctions.h"
#include "samples/ado/test.h"
#include "samples/jacob/TestCom.h"
#include "samples/connection/PagedSearch.h"
#include "samples/connection/SSLSocketImplExtendSample.h"
#include "samples/wizards/TestDate.h"

#include <QTextStream>

#include <cstdio>

namespace ombrel::samples {

namespace {

// A sample that prints on standard output only and takes no arguments.
SampleEntry commandLineSample(const QString &name, const QString &summary, int (*run)(QTextStream &))
{
    return {name, summary, [run](const QStringList &) {
                QTextStream out(stdout);
                return run(out);
            }};
}

} // namespace

void registerCommandLineSamples()
{
    SampleCatalogue::add({QStringLiteral("ModifyTimeStamp"),
                          QStringLiteral("moves a user's passwordExpirationTime by a number of days"),
                          [](const QStringList &arguments) {
                              QTextStream out(stdout);
                              QTextStream err(stderr);
                              return ModifyTimeStamp::main(arguments, out, err);
                          }});
    SampleCatalogue::add({QStringLiteral("GetEffectivePrivileges"),
                          QStringLiteral("the rights one entry holds on another (eDirectory)"),
                          [](const QStringList &arguments) {
                              QTextStream out(stdout);
                              QTextStream err(stderr);
                              return GetEffectivePrivileges::main(arguments, out, err);
                          }});
    SampleCatalogue::add({QStringLiteral("Search"), QStringLiteral("prints one entry with its operational attributes"),
                          [](const QStringList &arguments) {
                              QTextStream out(stdout);
                              return Search::main(arguments, out);
                          }});
    SampleCatalogue::add({QStringLiteral("PagedSearch"), QStringLiteral("a subtree search page by page"),
                          [](const QStringList &arguments) {
                              QTextStream out(stdout);
                              return connection::PagedSearch::main(arguments, out);
                          }});
    SampleCatalogue::add(commandLineSample(QStringLiteral("TestTime"), QStringLiteral("makes a 128-bit AES key"), &TestTime::main));
    SampleCatalogue::add(commandLineSample(QStringLiteral("TestCompareTimeFields"),
                                           QStringLiteral("the later of two time values"), &TestCompareTimeFields::main));
    SampleCatalogue::add(commandLineSample(QStringLiteral("TestHex"), QStringLiteral("reads a base-16 number"), &TestHex::main));
    SampleCatalogue::add(commandLineSample(QStringLiteral("TestDate"), QStringLiteral("the instant of a fixed date"),
                                           &wizards::TestDate::main));
    SampleCatalogue::add(commandLineSample(QStringLiteral("Test1"),
                                           QStringLiteral("a DN as a domain name and account-control flags"), &Test1::main));
    SampleCatalogue::add(commandLineSample(QStringLiteral("Test"), QStringLiteral("text after the first full stop"), &Test::main));
    SampleCatalogue::add(commandLineSample(QStringLiteral("CountTester"),
                                           QStringLiteral("starts and ends the installed program, counting"),
                                           &CountTester::main));
    SampleCatalogue::add(commandLineSample(QStringLiteral("Test3"),
                                           QStringLiteral("opens a forum's moderation pages in the web browser"), &Test3::main));
    const auto withErrors = [](int (*run)(QTextStream &, QTextStream &)) {
        return [run](const QStringList &) {
            QTextStream out(stdout);
            QTextStream err(stderr);
            return run(out, err);
        };
    };
    SampleCatalogue::add({QStringLiteral("TestWinFunctions"),
                          QStringLiteral("the domain controllers of the logged-on user's domain"),
                          withErrors(&TestWinFunctions::main)});
    SampleCatalogue::add({QStringLiteral("TestCom"), QStringLiteral("moves CN=test21,CN=alabama to CN=Users as CN=user12"),
                          withErrors(&jacob::TestCom::main)});
    SampleCatalogue::add({QStringLiteral("ado.test"), QStringLiteral("a query through the automation wrappers"),
                          withErrors(&ado::test::main)});
    SampleCatalogue::add({QStringLiteral("SSLSocketImplExtend"),
                          QStringLiteral("ldaps through the prototype TLS socket: handshake, bind, search"),
                          [](const QStringList &arguments) {
                              QTextStream out(stdout);
                              QTextStream err(stderr);
                              return connection::SSLSocketImplExtendSample::main(arguments, out, err);
                          }});
    SampleCatalogue::add(commandLineSample(QStringLiteral("TestNetwork"), QStringLiteral("lists the network interfaces"),
                                           &TestNetwork::main));
}

} // namespace ombrel::samples
