#include "Preferences.h"

#include "BuildConfig.h"
#include "connection/ConnectionDO.h"
#include "util/JsonRecord.h"
#include "util/encrypter/EncryptDecrypt.h"
#include "util/encrypter/EncrypterException.h"
#include "util/LogCategories.h"

namespace ombrel::preferences {

namespace {

// The key-store passwords never reach the file in clear, the defaults included.
QJsonValue protectedKeyStorePassword(const QString &value, const QString &defaultValue)
{
    if (value != defaultValue)
        return util::JsonCodec<QString>::write(value);
    try {
        return util::encrypter::EncryptDecrypt::encryptPassword(value);
    } catch (const util::encrypter::EncrypterException &e) {
        // Left out: it reads back as the default.
        qCWarning(util::lcSettings).noquote().nospace() << "Key-store password not saved: " << e.message();
        return QJsonValue(QJsonValue::Null);
    }
}

} // namespace

QString Preferences::defaultServerKeyStorePassword()
{
    return QStringLiteral(OMBREL_SERVER_KEYSTORE_DEFAULT_PASSWORD);
}

QString Preferences::defaultClientKeyStorePassword()
{
    return QStringLiteral(OMBREL_CLIENT_KEYSTORE_DEFAULT_PASSWORD);
}

QString Preferences::testServerHostName()
{
    return QStringLiteral(OMBREL_TEST_SERVER_HOST);
}

Preferences::Preferences()
    : attributeColorArray{QColor(0, 0, 0), QColor(0, 0, 0), QColor(0, 0, 0), QColor(128, 128, 128),
                          QColor(0, 0, 255), QColor(0, 0, 0)},
      testServer1HostName(testServerHostName()), testServer2HostName(testServerHostName()),
      serverKeyStorePassword(defaultServerKeyStorePassword()), clientKeyStorePassword(defaultClientKeyStorePassword())
{
}

namespace {

// The key-store passwords: kept protected in the file; an empty or null stored value reads
// as the store's default.
util::JsonFields<Preferences>::Field keyStorePasswordField(const char *name, QString Preferences::*member,
                                                           QString (*defaultValue)())
{
    return {name,
            [member, defaultValue](const Preferences &p) { return protectedKeyStorePassword(p.*member, defaultValue()); },
            [member, defaultValue](Preferences &p, const QJsonValue &v, const util::JsonPlace &at) {
                const QString stored = util::JsonCodec<QString>::read(v, at);
                p.*member = stored.isEmpty() ? defaultValue() : stored;
            }};
}

} // namespace

const util::JsonFields<Preferences> &Preferences::jsonFields()
{
    using P = Preferences;
    static const util::JsonFields<P> fields({
        {"connectionsVector", &P::connectionsVector},
        {"saveDialog", &P::saveDialog},
        {"connectionSpecificMap", &P::connectionSpecificMap},
        {"attributeEditors", &P::attributeEditors},
        {"syntaxEditors", &P::syntaxEditors},
        {"attributeColorArray", &P::attributeColorArray},
        {"hostNames", &P::hostNames},
        {"baseDns", &P::baseDns},
        {"currentConnectionName", &P::currentConnectionName},
        {"string_variable_2", &P::string_variable_2},
        {"string_variable_4", &P::string_variable_4},
        {"string_variable_5", &P::string_variable_5},
        {"string_variable_8", &P::string_variable_8},
        {"variable_1_list", &P::variable_1_list},
        {"variable_2_list", &P::variable_2_list},
        {"variable_5_list", &P::variable_5_list},
        {"variable_7_list", &P::variable_7_list},
        {"variable_8_list", &P::variable_8_list},
        {"variable_9_list", &P::variable_9_list},
        {"variable_10_list", &P::variable_10_list},
        {"lastPreferenceScreen", &P::lastPreferenceScreen},
        {"testServer1HostName", &P::testServer1HostName},
        {"testServer1Port", &P::testServer1Port},
        {"testServer2HostName", &P::testServer2HostName},
        {"testServer2Port", &P::testServer2Port},
        {"demoDirectoryHost", &P::demoDirectoryHost, util::Presence::Optional},
        {"demoDirectoryLdapPort", &P::demoDirectoryLdapPort, util::Presence::Optional},
        {"demoDirectoryLdapsPort", &P::demoDirectoryLdapsPort, util::Presence::Optional},
        {"print_header_left", &P::print_header_left},
        {"print_header_middle", &P::print_header_middle},
        {"print_header_right", &P::print_header_right},
        {"print_footer_left", &P::print_footer_left},
        {"print_footer_middle", &P::print_footer_middle},
        {"print_footer_right", &P::print_footer_right},
        {"print_margin_top", &P::print_margin_top},
        {"print_margin_left", &P::print_margin_left},
        {"print_margin_right", &P::print_margin_right},
        {"print_margin_bottom", &P::print_margin_bottom},
        {"print_header", &P::print_header},
        {"print_footer", &P::print_footer},
        {"print_scaling", &P::print_scaling},
        {"pageSize", &P::pageSize},
        keyStorePasswordField("serverKeyStorePassword", &P::serverKeyStorePassword, &defaultServerKeyStorePassword),
        keyStorePasswordField("clientKeyStorePassword", &P::clientKeyStorePassword, &defaultClientKeyStorePassword),
        {"addressEditorRawValue", &P::addressEditorRawValue},
        {"showTypeColumn", &P::showTypeColumn},
        {"showSizeColumn", &P::showSizeColumn},
        {"showRequiredColumn", &P::showRequiredColumn},
        {"objectClassAttributeBold", &P::objectClassAttributeBold},
        {"requiredAttributeBold", &P::requiredAttributeBold},
        {"optionalAttributeBold", &P::optionalAttributeBold},
        {"operationalAttributeBold", &P::operationalAttributeBold},
        {"errorSizeLimitBold", &P::errorSizeLimitBold},
        {"newAttributeBold", &P::newAttributeBold},
        {"objectClassAttributeItalic", &P::objectClassAttributeItalic},
        {"requiredAttributeItalic", &P::requiredAttributeItalic},
        {"optionalAttributeItalic", &P::optionalAttributeItalic},
        {"operationalAttributeItalic", &P::operationalAttributeItalic},
        {"errorSizeLimitItalic", &P::errorSizeLimitItalic},
        {"newAttributeItalic", &P::newAttributeItalic},
        {"showRawValues", &P::showRawValues},
        {"showAttributeTableGridLines", &P::showAttributeTableGridLines},
        {"showEditBorder", &P::showEditBorder},
        {"readOnlyMode", &P::readOnlyMode},
        {"renameEntryKeepOldValue", &P::renameEntryKeepOldValue},
        {"confirmCopy", &P::confirmCopy},
        {"confirmDelete", &P::confirmDelete},
        {"confirmMove", &P::confirmMove},
        {"confirmDeleteAttribute", &P::confirmDeleteAttribute},
        {"showSSLTip", &P::showSSLTip},
        {"showLdifTip", &P::showLdifTip},
        {"enableDragNDrop", &P::enableDragNDrop},
        {"variable1", &P::variable1},
        {"variable_2", &P::variable_2},
        {"variable_4", &P::variable_4},
        {"variable_5", &P::variable_5},
        {"variable_6", &P::variable_6},
        {"showWelcomeScreen", &P::showWelcomeScreen},
        {"showConnectionDialog", &P::showConnectionDialog},
        {"showNewConnectionWizard", &P::showNewConnectionWizard},
        {"showNothing", &P::showNothing},
        {"print_portrait", &P::print_portrait},
        {"print_landscape", &P::print_landscape},
        {"headerOnAllPages", &P::headerOnAllPages},
        {"footerOnAllPages", &P::footerOnAllPages},
        {"showConfirmExit", &P::showConfirmExit},
        {"showRequiredAttributes", &P::showRequiredAttributes},
        {"showAllAttributes", &P::showAllAttributes},
        {"showAttributesWithValues", &P::showAttributesWithValues},
        {"showConnectionToolBar", &P::showConnectionToolBar},
        {"showNavigationToolBar", &P::showNavigationToolBar},
        {"showSQLToolBar", &P::showSQLToolBar},
        {"showBindToolBar", &P::showBindToolBar},
        {"showExportToolBar", &P::showExportToolBar},
        {"showSearchToolBar", &P::showSearchToolBar},
        {"showMaxResultsToolBar", &P::showMaxResultsToolBar},
        {"logToFile", &P::logToFile},
    });
    return fields;
}

QJsonObject Preferences::toJson() const
{
    return util::writeRecord(*this);
}

std::unique_ptr<Preferences> Preferences::fromJson(const QJsonObject &object, const QString &where)
{
    auto p = std::make_unique<Preferences>();
    util::readRecord(*p, object, where);
    return p;
}

} // namespace ombrel::preferences
