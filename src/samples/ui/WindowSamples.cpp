/*
 * Fills the sample catalogue and runs one entry of it. An entry pairs a name and a summary with a
 * function that takes the argument list and returns an exit status. Two helpers adapt runners of
 * other shapes to that form; the other runners are registered as they are. Running a command first
 * opens a connection from the arguments, then hands the name and the remaining arguments to the
 * catalogue, and last saves the settings if they were loaded. It does not fill the catalogue
 * itself, so registration has to come before it.
 */
#include "WindowSamples.h"

#include "editors/newentry/ui/NewEntrySampleWindow.h"
#include "groups/ui/MembershipSamples.h"
#include "preferences/ui/AttributesMainPreferences.h"
#include "preferences/ui/ValueEditorMainPreferences.h"
#include "samples/CommandLineSamples.h"
#include "samples/SampleCatalogue.h"
#include "samples/csvimport/ui/CsvImport.h"
#include "samples/ui/SampleConnection.h"
#include "samples/progressmonitor/ui/ExcelExportProgressOldWindow.h"
#include "samples/progressmonitor/ui/testDialog.h"
#include "samples/ui/DateTimeCellEditorSnippet.h"
#include "samples/ui/ExpandBarExample.h"
#include "samples/ui/Snippet237.h"
#include "samples/ui/Snippet250.h"
#include "samples/ui/Snippet251.h"
#include "samples/ui/TestDialogSamples.h"
#include "samples/ui/TestLdap.h"
#include "samples/wizards/ui/Snippet180.h"
#include "samples/wizards/ui/Snippet219.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QTextStream>

namespace ombrel::samples::ui {

namespace {

// A window sample that takes no arguments and runs until its window closes.
SampleEntry windowSample(const QString &name, const QString &summary, int (*run)())
{
    // The lambda drops the argument list, so a sample registered this way cannot see its
    // arguments. A static member function such as Snippet237::main fits the plain function
    // pointer.
    return {name, summary, [run](const QStringList &) { return run(); }};
}

// The name is both the catalogue key and what runTestDialogSample picks the dialog by, so the two
// cannot differ. It is captured by value because the entry outlives this call.
SampleEntry testDialogSample(const QString &name, const QString &summary)
{
    return {name, summary, [name](const QStringList &) { return runTestDialogSample(name); }};
}

} // namespace

void registerSamples()
{
    registerCommandLineSamples();
    SampleCatalogue::add(testDialogSample(QStringLiteral("TestDialog"), QStringLiteral("a domain controller picker")));
    SampleCatalogue::add(testDialogSample(QStringLiteral("TestTitleDialog"), QStringLiteral("a title-area dialog with progress")));
    SampleCatalogue::add(testDialogSample(QStringLiteral("testdialog1"), QStringLiteral("a dialog with a tool bar")));
    SampleCatalogue::add(testDialogSample(QStringLiteral("Test232"), QStringLiteral("a dialog with a tab folder")));
    // Differs from "TestDialog" above only in the case of its first letter, yet runs another
    // sample.
    SampleCatalogue::add(windowSample(QStringLiteral("testDialog"), QStringLiteral("a simulated file copy behind the progress window"),
                                      &progressmonitor::ui::testDialog::main));
    SampleCatalogue::add(windowSample(QStringLiteral("DateTimeCellEditorSnippet"),
                                      QStringLiteral("a table of times edited with a time picker"),
                                      &DateTimeCellEditorSnippet::main));
    SampleCatalogue::add(windowSample(QStringLiteral("Snippet237"), QStringLiteral("background modes of composites"),
                                      &Snippet237::main));
    SampleCatalogue::add(windowSample(QStringLiteral("Snippet250"), QStringLiteral("link-styled ranges in styled text"),
                                      &Snippet250::main));
    SampleCatalogue::add(windowSample(QStringLiteral("Snippet251"), QStringLiteral("a dialog with a date-time control"),
                                      &Snippet251::main));
    SampleCatalogue::add(windowSample(QStringLiteral("ExpandBarExample"), QStringLiteral("an expand bar of three items"),
                                      &ExpandBarExample::main));
    // Nothing in this window closes it, so its run returns only when the event loop is ended by
    // other means.
    SampleCatalogue::add(windowSample(QStringLiteral("Snippet180"), QStringLiteral("a window cut to a mesh of dots"),
                                      &wizards::ui::Snippet180::main));
    SampleCatalogue::add(windowSample(QStringLiteral("Snippet219"), QStringLiteral("a window cut to its picture, dragged"),
                                      &wizards::ui::Snippet219::main));
    // Its main gets no arguments, although the summary names --connection: runSampleCommand has
    // dealt with that option before the entry runs.
    SampleCatalogue::add(windowSample(QStringLiteral("CsvImport"),
                                      QStringLiteral("the CSV import window and its header generator (--connection)"),
                                      &csvimport::ui::CsvImport::main));
    // Registered without a helper, because this runner takes the argument list itself and needs
    // the file named there.
    SampleCatalogue::add({QStringLiteral("ExcelExportProgressOld"),
                          QStringLiteral("the earlier Excel export of a connection's base (--connection, file)"),
                          &progressmonitor::ui::runExcelExportProgressOldSample});
    SampleCatalogue::add({QStringLiteral("PdfExportProgressOld"),
                          QStringLiteral("its twin, reading each page before writing it (--connection, file)"),
                          &progressmonitor::ui::runPdfExportProgressOldSample});
    SampleCatalogue::add(windowSample(QStringLiteral("TestLdap"), QStringLiteral("the prototype browser window"),
                                      &TestLdap::main));
    // The prototypes of the program's own windows (--connection for those on a connection).
    SampleCatalogue::add({QStringLiteral("NewEntry1"), QStringLiteral("the earlier new-entry window (--connection)"),
                          &editors::newentry::ui::runNewEntry1Sample});
    SampleCatalogue::add({QStringLiteral("UserName"), QStringLiteral("a new-entry name screen (--connection)"),
                          &editors::newentry::ui::runUserNameSample});
    // The four custom user screens share one summary, so only the name tells them apart.
    SampleCatalogue::add({QStringLiteral("CustomUser0"), QStringLiteral("a custom user screen (--connection)"),
                          &editors::newentry::ui::runCustomUser0Sample});
    SampleCatalogue::add({QStringLiteral("CustomUser1"), QStringLiteral("a custom user screen (--connection)"),
                          &editors::newentry::ui::runCustomUser1Sample});
    SampleCatalogue::add({QStringLiteral("CustomUser2"), QStringLiteral("a custom user screen (--connection)"),
                          &editors::newentry::ui::runCustomUser2Sample});
    SampleCatalogue::add({QStringLiteral("CustomUser3"), QStringLiteral("a custom user screen (--connection)"),
                          &editors::newentry::ui::runCustomUser3Sample});
    SampleCatalogue::add({QStringLiteral("GroupMemberShipTest"), QStringLiteral("the members prototype (--connection)"),
                          &groups::ui::runGroupMemberShipTestSample});
    SampleCatalogue::add({QStringLiteral("UserGroupMemberShipTest"),
                          QStringLiteral("the member-of prototype (--connection)"),
                          &groups::ui::runUserGroupMemberShipTestSample});
    SampleCatalogue::add({QStringLiteral("UserAccountTest"), QStringLiteral("an early account page (--connection)"),
                          &groups::ui::runUserAccountTestSample});
    SampleCatalogue::add({QStringLiteral("AttributesMainPreferences"),
                          QStringLiteral("the stand-alone attribute preferences"),
                          &preferences::ui::runAttributesMainPreferencesSample});
    SampleCatalogue::add({QStringLiteral("ValueEditorMainPreferences"),
                          QStringLiteral("the stand-alone value editor preferences"),
                          &preferences::ui::runValueEditorMainPreferencesSample});
}

int runSampleCommand(const QStringList &arguments)
{
    // Both streams are buffered. Text a sample leaves unflushed in them appears at the latest when
    // they are destroyed on return, after the settings have been saved.
    QTextStream out(stdout);
    QTextStream err(stderr);
    // On an empty list mid gives an empty list, so a call without a sample name gets as far as the
    // catalogue.
    QStringList rest = arguments.mid(1);
    // The connection comes before the name is looked up, so a failure here ends with status 1 even
    // for an unknown sample, and the save below is not reached.
    if (const QString error = SampleConnection::openFromArguments(rest); !error.isEmpty()) {
        err << error << Qt::endl;
        return 1;
    }
    // The command is put together again from the name and what is left in rest after the
    // connection step, and not from the original arguments.
    QStringList command = arguments.mid(0, 1);
    command += rest;
    const int status = SampleCatalogue::run(command, out, err);
    // A sample ends the process without the main window, whose close saves the settings: what
    // a sample window stored in them (the CSV import container by OK, a chosen file) is saved
    // here as that close saves it, and written before the process ends.
    if (singletons::ReadWriteFileSingleton::loaded()) {
        singletons::ReadWriteFileSingleton::serializePreferences();
        singletons::ReadWriteFileSingleton::waitForPendingWrites();
    }
    // The sample's own status is returned; saving the settings does not change it.
    return status;
}

} // namespace ombrel::samples::ui
