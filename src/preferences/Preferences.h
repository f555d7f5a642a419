#pragma once

#include "PdfExportPreferences.h"
#include "singletons/connectionpreferences/ConnectionPreferences.h"
#include "singletons/connectionpreferences/ConnectionPreferences2.h"
#include "util/tableeditor/EditorDescription.h"

#include <QColor>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace ombrel::connection {
class ConnectionDO;
}

namespace ombrel::util {
template<typename R>
class JsonFields;
}

namespace ombrel::preferences {

// All of the user's program-wide settings: the one record that "connections.dat" holds.
// Fields are public and keep their stored names; the constructor gives a new record's
// values. Texts that may be absent are null QStrings.
//
// The key-store passwords hold either their store's default password (from the build
// settings) or a stored (protected or legacy) form; in the file they are always protected.
class Preferences
{
public:
    using ConnectionPreferencesMap =
        QHash<QString, std::shared_ptr<singletons::connectionpreferences::ConnectionPreferences>>;
    using ConnectionPreferences2Map =
        QHash<QString, std::shared_ptr<singletons::connectionpreferences::ConnectionPreferences2>>;

    static QString defaultServerKeyStorePassword();
    static QString defaultClientKeyStorePassword();
    static QString testServerHostName();

    Preferences();

    // ---- objects and numbers ----
    QList<std::shared_ptr<connection::ConnectionDO>> connectionsVector;
    QString saveDialog;  // last path of a file dialog; null after a cancelled one
    ConnectionPreferencesMap connectionSpecificMap;
    QHash<QString, util::tableeditor::EditorDescription> attributeEditors;
    QHash<QString, util::tableeditor::EditorDescription> syntaxEditors;
    QList<QColor> attributeColorArray;
    QStringList hostNames;
    QStringList baseDns;
    QString currentConnectionName = QStringLiteral("");
    QString string_variable_2 = QStringLiteral("");  // date pattern; marker of the start-up upgrade
    QString string_variable_4 = QStringLiteral("");  // page size of paged searches
    QString string_variable_5 = QStringLiteral("");  // time limit of group searches, seconds
    QString string_variable_8 = QStringLiteral("");  // "Don't Start in Full Screen Mode"
    QList<ConnectionPreferences2Map> variable_1_list;  // element 0: report settings by connection
    std::optional<QStringList> variable_2_list = QStringList();  // element 0: installation folder
    std::optional<QList<std::shared_ptr<PdfExportPreferences>>> variable_5_list =
        QList<std::shared_ptr<PdfExportPreferences>>();  // element 0: PDF page setup
    QJsonArray variable_7_list;
    QList<bool> variable_8_list;  // element 0: "Show Upgrade Dialog"
    QJsonArray variable_9_list;
    QJsonArray variable_10_list;
    QString lastPreferenceScreen = QStringLiteral("createValueEditors");
    QString testServer1HostName;
    QString testServer1Port = QStringLiteral("389");
    QString testServer2HostName;
    QString testServer2Port = QStringLiteral("636");
    // The local demo directory's address as the test-server settings and the built-in test
    // connections last took it (null before the first time), saved with them: a value that
    // still equals it came from the demo and follows the demo's next address; any other value
    // is the user's (shell::DemoDirectory).
    QString demoDirectoryHost;
    QString demoDirectoryLdapPort;
    QString demoDirectoryLdapsPort;
    QString print_header_left = QStringLiteral("[ConnectionName]");
    QString print_header_middle = QStringLiteral("");
    QString print_header_right = QStringLiteral("[TabName]");
    QString print_footer_left = QStringLiteral("[Date]");
    QString print_footer_middle = QStringLiteral("");
    QString print_footer_right = QStringLiteral("[PageNum]");
    int print_margin_top = 125;
    int print_margin_left = 100;
    int print_margin_right = 125;
    int print_margin_bottom = 125;
    int print_header = 50;
    int print_footer = 50;
    int print_scaling = 70;
    QString pageSize = QStringLiteral("A4");
    QString serverKeyStorePassword;
    QString clientKeyStorePassword;

    // ---- flags ----
    bool addressEditorRawValue = false;
    bool showTypeColumn = true;
    bool showSizeColumn = true;
    bool showRequiredColumn = true;
    bool objectClassAttributeBold = true;
    bool requiredAttributeBold = true;
    bool optionalAttributeBold = false;
    bool operationalAttributeBold = true;
    bool errorSizeLimitBold = false;
    bool newAttributeBold = true;
    bool objectClassAttributeItalic = false;
    bool requiredAttributeItalic = false;
    bool optionalAttributeItalic = false;
    bool operationalAttributeItalic = true;
    bool errorSizeLimitItalic = false;
    bool newAttributeItalic = true;
    bool showRawValues = true;
    bool showAttributeTableGridLines = true;
    bool showEditBorder = false;
    bool readOnlyMode = true;
    bool renameEntryKeepOldValue = true;
    bool confirmCopy = true;
    bool confirmDelete = true;
    bool confirmMove = true;
    bool confirmDeleteAttribute = true;
    bool showSSLTip = true;
    bool showLdifTip = true;
    bool enableDragNDrop = true;
    bool variable1 = false;   // the test connections were offered
    bool variable_2 = false;  // format dates in the table view
    bool variable_4 = false;  // format dates while exporting
    bool variable_5 = false;  // use the paged-results control
    bool variable_6 = false;  // "Show Default Connection Dialog" at start-up
    bool showWelcomeScreen = true;
    bool showConnectionDialog = false;
    bool showNewConnectionWizard = false;
    bool showNothing = false;
    bool print_portrait = true;
    bool print_landscape = false;
    bool headerOnAllPages = false;
    bool footerOnAllPages = false;
    bool showConfirmExit = true;
    bool showRequiredAttributes = false;
    bool showAllAttributes = true;
    bool showAttributesWithValues = false;
    bool showConnectionToolBar = true;
    bool showNavigationToolBar = true;
    bool showSQLToolBar = true;
    bool showBindToolBar = true;
    bool showExportToolBar = true;
    bool showSearchToolBar = true;
    bool showMaxResultsToolBar = true;
    bool logToFile = true;

    // The record as stored, one field table (jsonFields) naming each field once. Throws
    // util::SettingsFormatException for a missing field or a field of the wrong type; the
    // key-store passwords are stored protected and read as their defaults when empty.
    QJsonObject toJson() const;
    static std::unique_ptr<Preferences> fromJson(const QJsonObject &object, const QString &where);
    static const util::JsonFields<Preferences> &jsonFields();
};

} // namespace ombrel::preferences
