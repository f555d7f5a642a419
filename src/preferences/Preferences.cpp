#include "Preferences.h"

#include "BuildConfig.h"
#include "connection/ConnectionDO.h"
#include "util/JsonRecord.h"
#include "util/SettingsFormatException.h"
#include "util/encrypter/EncryptDecrypt.h"
#include "util/encrypter/EncrypterException.h"
#include "util/LogCategories.h"

namespace ombrel::preferences {

using singletons::connectionpreferences::ConnectionPreferences;
using singletons::connectionpreferences::ConnectionPreferences2;
using util::JsonRecord;
using util::SettingsFormatException;
using util::tableeditor::EditorDescription;

namespace {

using P = Preferences;
struct TextField { const char *name; QString P::*field; };
struct IntField { const char *name; int P::*field; };
struct FlagField { const char *name; bool P::*field; };
struct RawListField { const char *name; QJsonArray P::*field; };

const TextField textFields[] = {
    {"saveDialog", &P::saveDialog},
    {"currentConnectionName", &P::currentConnectionName},
    {"string_variable_2", &P::string_variable_2},
    {"string_variable_4", &P::string_variable_4},
    {"string_variable_5", &P::string_variable_5},
    {"string_variable_8", &P::string_variable_8},
    {"lastPreferenceScreen", &P::lastPreferenceScreen},
    {"testServer1HostName", &P::testServer1HostName},
    {"testServer1Port", &P::testServer1Port},
    {"testServer2HostName", &P::testServer2HostName},
    {"testServer2Port", &P::testServer2Port},
    {"print_header_left", &P::print_header_left},
    {"print_header_middle", &P::print_header_middle},
    {"print_header_right", &P::print_header_right},
    {"print_footer_left", &P::print_footer_left},
    {"print_footer_middle", &P::print_footer_middle},
    {"print_footer_right", &P::print_footer_right},
    {"pageSize", &P::pageSize}};

const IntField intFields[] = {
    {"print_margin_top", &P::print_margin_top},     {"print_margin_left", &P::print_margin_left},
    {"print_margin_right", &P::print_margin_right}, {"print_margin_bottom", &P::print_margin_bottom},
    {"print_header", &P::print_header},             {"print_footer", &P::print_footer},
    {"print_scaling", &P::print_scaling}};

const RawListField rawListFields[] = {
    {"variable_7_list", &P::variable_7_list}, {"variable_9_list", &P::variable_9_list},
    {"variable_10_list", &P::variable_10_list}};

const FlagField flagFields[] = {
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
    {"logToFile", &P::logToFile}};

QJsonObject editorMapToJson(const QHash<QString, EditorDescription> &map)
{
    QJsonObject o;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        o.insert(it.key(), it.value().toJson());
    return o;
}

QHash<QString, EditorDescription> editorMapFromJson(const JsonRecord &r, const QString &name)
{
    QHash<QString, EditorDescription> out;
    const auto map = r.object(name);
    if (!map)
        return out;
    for (auto it = map->constBegin(); it != map->constEnd(); ++it) {
        if (!it.value().isObject())
            r.fail(name, QStringLiteral("a map of records"));
        out.insert(it.key(), EditorDescription::fromJson(it.value().toObject(),
                                                         r.where() + QLatin1String(": ") + name + QLatin1Char('[')
                                                             + it.key() + QLatin1Char(']')));
    }
    return out;
}

// The key-store passwords never reach the file in clear, the defaults included.
QJsonValue protectedKeyStorePassword(const QString &value, const QString &defaultValue)
{
    if (value != defaultValue)
        return JsonRecord::textValue(value);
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

QJsonObject Preferences::toJson() const
{
    QJsonObject o;
    QJsonArray connections;
    for (const auto &c : connectionsVector)
        connections.append(c ? QJsonValue(c->toJson()) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("connectionsVector"), connections);

    QJsonObject specific;
    for (auto it = connectionSpecificMap.cbegin(); it != connectionSpecificMap.cend(); ++it)
        specific.insert(it.key(), it.value() ? QJsonValue(it.value()->toJson()) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("connectionSpecificMap"), specific);

    o.insert(QStringLiteral("attributeEditors"), editorMapToJson(attributeEditors));
    o.insert(QStringLiteral("syntaxEditors"), editorMapToJson(syntaxEditors));

    QJsonArray colors;
    for (const QColor &c : attributeColorArray)
        colors.append(QJsonArray{c.red(), c.green(), c.blue()});
    o.insert(QStringLiteral("attributeColorArray"), colors);

    o.insert(QStringLiteral("hostNames"), JsonRecord::textArray(hostNames));
    o.insert(QStringLiteral("baseDns"), JsonRecord::textArray(baseDns));

    QJsonArray reportMaps;
    for (const ConnectionPreferences2Map &map : variable_1_list) {
        QJsonObject m;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            m.insert(it.key(), it.value() ? QJsonValue(it.value()->toJson()) : QJsonValue(QJsonValue::Null));
        reportMaps.append(m);
    }
    o.insert(QStringLiteral("variable_1_list"), reportMaps);
    o.insert(QStringLiteral("variable_2_list"), JsonRecord::textListValue(variable_2_list));
    if (variable_5_list) {
        QJsonArray pdf;
        for (const auto &p : *variable_5_list)
            pdf.append(p ? QJsonValue(p->toJson()) : QJsonValue(QJsonValue::Null));
        o.insert(QStringLiteral("variable_5_list"), pdf);
    } else {
        o.insert(QStringLiteral("variable_5_list"), QJsonValue::Null);
    }
    QJsonArray upgrade;
    for (bool b : variable_8_list)
        upgrade.append(b);
    o.insert(QStringLiteral("variable_8_list"), upgrade);

    for (const auto &f : textFields)
        o.insert(QLatin1String(f.name), JsonRecord::textValue(this->*f.field));
    for (const auto &f : intFields)
        o.insert(QLatin1String(f.name), this->*f.field);
    for (const auto &f : rawListFields)
        o.insert(QLatin1String(f.name), this->*f.field);
    for (const auto &f : flagFields)
        o.insert(QLatin1String(f.name), this->*f.field);

    o.insert(QStringLiteral("serverKeyStorePassword"),
             protectedKeyStorePassword(serverKeyStorePassword, defaultServerKeyStorePassword()));
    o.insert(QStringLiteral("clientKeyStorePassword"),
             protectedKeyStorePassword(clientKeyStorePassword, defaultClientKeyStorePassword()));
    return o;
}

std::unique_ptr<Preferences> Preferences::fromJson(const QJsonObject &object, const QString &where)
{
    const JsonRecord r(object, where);
    auto p = std::make_unique<Preferences>();

    p->connectionsVector.clear();
    if (const auto list = r.array(QStringLiteral("connectionsVector"))) {
        for (qsizetype i = 0; i < list->size(); ++i) {
            const QString at = QStringLiteral("%1: connectionsVector[%2]").arg(where).arg(i);
            if (!list->at(i).isObject())
                throw SettingsFormatException(at + QStringLiteral(": not a record."));
            p->connectionsVector.append(connection::ConnectionDO::fromJson(list->at(i).toObject(), at));
        }
    }

    if (const auto map = r.object(QStringLiteral("connectionSpecificMap"))) {
        for (auto it = map->constBegin(); it != map->constEnd(); ++it) {
            const QString at = where + QStringLiteral(": connectionSpecificMap[") + it.key() + QLatin1Char(']');
            if (!it.value().isObject())
                throw SettingsFormatException(at + QStringLiteral(": not a record."));
            p->connectionSpecificMap.insert(it.key(), ConnectionPreferences::fromJson(it.value().toObject(), at));
        }
    }

    p->attributeEditors = editorMapFromJson(r, QStringLiteral("attributeEditors"));
    p->syntaxEditors = editorMapFromJson(r, QStringLiteral("syntaxEditors"));

    p->attributeColorArray.clear();
    if (const auto colors = r.array(QStringLiteral("attributeColorArray"))) {
        for (const QJsonValue &v : *colors) {
            const QJsonArray rgb = v.toArray();
            bool ok = v.isArray() && rgb.size() == 3;
            for (const QJsonValue &c : rgb)
                ok = ok && c.isDouble() && c.toDouble() == double(int(c.toDouble())) && c.toInt() >= 0 && c.toInt() <= 255;
            if (!ok)
                r.fail(QStringLiteral("attributeColorArray"), QStringLiteral("a list of RGB values"));
            p->attributeColorArray.append(QColor(rgb[0].toInt(), rgb[1].toInt(), rgb[2].toInt()));
        }
    }

    p->hostNames = r.textList(QStringLiteral("hostNames")).value_or(QStringList());
    p->baseDns = r.textList(QStringLiteral("baseDns")).value_or(QStringList());

    if (const auto maps = r.array(QStringLiteral("variable_1_list"))) {
        for (qsizetype i = 0; i < maps->size(); ++i) {
            if (!maps->at(i).isObject())
                r.fail(QStringLiteral("variable_1_list"), QStringLiteral("a list of maps"));
            const QJsonObject m = maps->at(i).toObject();
            ConnectionPreferences2Map out;
            for (auto it = m.constBegin(); it != m.constEnd(); ++it) {
                const QString at = where + QStringLiteral(": variable_1_list[%1][").arg(i) + it.key() + QLatin1Char(']');
                if (!it.value().isObject())
                    throw SettingsFormatException(at + QStringLiteral(": not a record."));
                out.insert(it.key(), ConnectionPreferences2::fromJson(it.value().toObject(), at));
            }
            p->variable_1_list.append(out);
        }
    }
    p->variable_2_list = r.textList(QStringLiteral("variable_2_list"));
    if (const auto pdf = r.array(QStringLiteral("variable_5_list"))) {
        QList<std::shared_ptr<PdfExportPreferences>> out;
        for (qsizetype i = 0; i < pdf->size(); ++i) {
            if (!pdf->at(i).isObject())
                r.fail(QStringLiteral("variable_5_list"), QStringLiteral("a list of records"));
            out.append(PdfExportPreferences::fromJson(pdf->at(i).toObject(),
                                                      where + QStringLiteral(": variable_5_list[%1]").arg(i)));
        }
        p->variable_5_list = out;
    } else {
        p->variable_5_list.reset();
    }
    if (const auto upgrade = r.array(QStringLiteral("variable_8_list"))) {
        for (const QJsonValue &v : *upgrade) {
            if (!v.isBool())
                r.fail(QStringLiteral("variable_8_list"), QStringLiteral("a list of true or false"));
            p->variable_8_list.append(v.toBool());
        }
    }

    for (const auto &f : textFields)
        (*p).*f.field = r.text(QLatin1String(f.name));
    for (const auto &f : intFields)
        (*p).*f.field = r.integer(QLatin1String(f.name));
    for (const auto &f : rawListFields)
        (*p).*f.field = r.array(QLatin1String(f.name)).value_or(QJsonArray());
    for (const auto &f : flagFields)
        (*p).*f.field = r.flag(QLatin1String(f.name));

    const QString server = r.text(QStringLiteral("serverKeyStorePassword"));
    p->serverKeyStorePassword = server.isEmpty() ? defaultServerKeyStorePassword() : server;
    const QString client = r.text(QStringLiteral("clientKeyStorePassword"));
    p->clientKeyStorePassword = client.isEmpty() ? defaultClientKeyStorePassword() : client;
    return p;
}

} // namespace ombrel::preferences
