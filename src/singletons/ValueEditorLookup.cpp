#include "ValueEditorLookup.h"

#include "FrontBrowser.h"
#include "LoadSchemaForUnattended.h"
#include "ReadWriteFileSingleton.h"
#include "SchemaSingleton.h"
#include "util/ValueEditorNames.h"

#include <QMutex>

namespace ombrel::singletons {

QString ValueEditorLookup::getValueEditors(const QString &attributeName, SchemaSingleton *schema)
{
    const auto syntax = schema ? schema->getAttributeSyntax(attributeName) : std::nullopt;
    const preferences::Preferences &p = ReadWriteFileSingleton::preferences();
    QMutexLocker lock(&ReadWriteFileSingleton::editorMapsMutex());
    const auto editorOf = [&](const QString &attributeKey) -> QString {
        auto it = p.attributeEditors.constFind(attributeKey);
        if (it != p.attributeEditors.cend())
            return it->getValueEditors();
        if (syntax) {
            it = p.syntaxEditors.constFind(*syntax);
            if (it != p.syntaxEditors.cend())
                return it->getValueEditors();
        }
        return QString();
    };
    QString editor = editorOf(attributeName.toLower());
    if (editor.isEmpty())
        editor = editorOf(QStringLiteral("unknowntype"));
    return editor.isNull() ? QStringLiteral("") : editor;
}

namespace {

QMutex sourceLock;
ValueEditorLookup::SchemaSource installedSource;

} // namespace

void ValueEditorLookup::install(SchemaSource source)
{
    {
        QMutexLocker lock(&sourceLock);
        installedSource = source;
    }
    if (!source) {
        util::ValueEditorNames::setResolver({});
        return;
    }
    util::ValueEditorNames::setResolver(
        [source = std::move(source)](const QString &attributeName, bool unattended,
                                     std::shared_ptr<ldap::LDAPConnection> session, const QString &connectionName) {
            const auto schema = source(unattended, std::move(session), connectionName);
            return getValueEditors(attributeName, schema.get());
        });
}

std::shared_ptr<SchemaSingleton> ValueEditorLookup::currentBrowserSchema(bool unattended,
                                                                         std::shared_ptr<ldap::LDAPConnection> session,
                                                                         const QString &connectionName)
{
    // An unattended run has no browser: its own schema, loaded through its session on first
    // use. Without one the look-up fails rather than answer as if the schema knew nothing.
    if (unattended)
        return LoadSchemaForUnattended::instance().getSchemaSingleton(session);
    // The tab the work belongs to decides, not the tab in front.
    return FrontBrowser::current()->schemaOf(connectionName);
}

std::shared_ptr<SchemaSingleton> ValueEditorLookup::unattendedRunSchema(bool,
                                                                        std::shared_ptr<ldap::LDAPConnection> session,
                                                                        const QString &connectionName)
{
    return currentBrowserSchema(true, std::move(session), connectionName);
}

std::shared_ptr<SchemaSingleton> ValueEditorLookup::schemaFor(bool unattended,
                                                              std::shared_ptr<ldap::LDAPConnection> session,
                                                              const QString &connectionName)
{
    SchemaSource source;
    {
        QMutexLocker lock(&sourceLock);
        source = installedSource;
    }
    return source ? source(unattended, std::move(session), connectionName) : nullptr;
}

} // namespace ombrel::singletons
