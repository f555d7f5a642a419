#pragma once

#include <QString>

#include <functional>

namespace ombrel::export_ {

// What a job reads of the program, set up in one place for both roads that start jobs: the
// window's start-up and the unattended run of a saved task call it once, before the first
// job starts, so that nothing one road sets up is missing on the other.
//
//  - the schema source of the value editors (ValueEditorLookup): an attribute's editor, and
//    so whether its values are times that "Format Dates while exporting" formats, is found
//    from its syntax in the schema of the tab the work belongs to, or of the run's own
//    session (LoadSchemaForUnattended), never from the attribute map alone;
//  - the time context of date words (SqlTimeContext): the tab of the statement's connection,
//    or the run's schema and the task's connection;
//  - the format settings are the settings store's (read by the writers at each export, the
//    same store on both roads); the controllers of a merged report are named as the tab's
//    controller list names them (ControllerDiscovery), and a continuation reference is
//    passed over by every search of a job (SearchEntries): these need nothing installed.
class JobSetup
{
public:
    enum class Road { Window, Unattended };

    // `taskConnectionName`: for the unattended road, the connection of the task being run
    // (the statement's own where it names none); unused for the window.
    static void install(Road road, std::function<QString()> taskConnectionName = {});
};

} // namespace ombrel::export_
