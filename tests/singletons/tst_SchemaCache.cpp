// test-labels: unit ldap
// The schema cache: property rows read from a subschema entry with libldap's parsers, the
// name lists and look-ups over them, the superclass walk (loops included), and the whole
// load from a real slapd.
#include "SlapdFixture.h"

#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPException.h"
#include "ldap/LDAPSchema.h"
#include "singletons/SchemaSingleton.h"

#include <QtTest>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using ombrel::ldap::LDAPAttribute;
using ombrel::ldap::LDAPConnection;
using ombrel::ldap::LDAPEntry;
using ombrel::ldap::LDAPException;
using ombrel::ldap::LDAPSchema;
using ombrel::singletons::SchemaSingleton;
using ombrel::test::SlapdFixture;

namespace {

QList<QByteArray> bytes(const QStringList &definitions)
{
    QList<QByteArray> out;
    for (const QString &d : definitions)
        out.append(d.toUtf8());
    return out;
}

// A cache over a subschema entry made of the given definitions, filled as a tab fills it.
std::unique_ptr<SchemaSingleton> cacheOf(const QStringList &attributeTypes, const QStringList &objectClasses,
                                         const QStringList &syntaxes = {})
{
    LDAPEntry entry(QStringLiteral("cn=Subschema"));
    entry.addAttribute(LDAPAttribute(QStringLiteral("attributeTypes"), bytes(attributeTypes)));
    entry.addAttribute(LDAPAttribute(QStringLiteral("objectClasses"), bytes(objectClasses)));
    entry.addAttribute(LDAPAttribute(QStringLiteral("ldapSyntaxes"), bytes(syntaxes)));
    auto schema = LDAPSchema::fromEntry(entry);
    if (!schema->unparsedDefinitions().isEmpty())
        qWarning() << "unparsed:" << schema->unparsedDefinitions();
    auto cache = std::make_unique<SchemaSingleton>(schema);
    cache->createObjectClassList();
    return cache;
}

const QStringList kTypes = {
    QStringLiteral("( 2.5.4.41 NAME 'name' SYNTAX 1.3.6.1.4.1.1466.115.121.1.15{32768} )"),
    QStringLiteral("( 2.5.4.3 NAME ( 'cn' 'commonName' ) SUP name )"),
    QStringLiteral("( 0.9.2342.19200300.100.1.25 NAME 'DC' EQUALITY caseIgnoreIA5Match SINGLE-VALUE )"),
    QStringLiteral("( 2.5.4.42 NAME ( 'givenName' 'gn' ) SUP name )"),
    QStringLiteral("( 2.5.4.13 NAME 'description' EQUALITY caseIgnoreMatch SUBSTR caseIgnoreSubstringsMatch "
                   "SYNTAX 1.3.6.1.4.1.1466.115.121.1.15{1024} )"),
    QStringLiteral("( 2.5.4.0 NAME 'objectClass' EQUALITY objectIdentifierMatch "
                   "SYNTAX 1.3.6.1.4.1.1466.115.121.1.38 )"),
    QStringLiteral("( 2.5.18.1 NAME 'createTimestamp' ORDERING generalizedTimeOrderingMatch "
                   "SYNTAX 1.3.6.1.4.1.1466.115.121.1.24 SINGLE-VALUE NO-USER-MODIFICATION USAGE dSAOperation )"),
};

const QStringList kClasses = {
    QStringLiteral("( 2.5.6.0 NAME 'top' ABSTRACT MUST objectClass )"),
    QStringLiteral("( 2.5.6.6 NAME 'person' SUP top STRUCTURAL MUST cn MAY description )"),
    QStringLiteral("( 1.1.1 NAME 'alpha' SUP top STRUCTURAL MUST cn )"),
    QStringLiteral("( 1.1.2 NAME 'A' SUP top AUXILIARY )"),
    QStringLiteral("( 1.1.3 NAME 'B' SUP A AUXILIARY )"),
    QStringLiteral("( 1.1.4 NAME 'C' SUP B AUXILIARY MUST ( commonName $ DC ) )"),
    QStringLiteral("( 1.1.5 NAME 'D' SUP ( B $ A ) AUXILIARY )"),
    // A chain that comes back to where it started.
    QStringLiteral("( 1.1.6 NAME 'loopX' SUP loopZ AUXILIARY )"),
    QStringLiteral("( 1.1.7 NAME 'loopY' SUP loopX AUXILIARY )"),
    QStringLiteral("( 1.1.8 NAME 'loopZ' SUP loopY AUXILIARY )"),
    QStringLiteral("( 1.1.9 NAME 'orphan' SUP missingClass AUXILIARY )"),
};

const QStringList kSyntaxes = {
    QStringLiteral("( 1.3.6.1.4.1.1466.115.121.1.15 DESC 'Directory String' )"),
    QStringLiteral("( 1.3.6.1.4.1.1466.115.121.1.24 DESC 'Generalized Time' )"),
};

} // namespace

class tst_SchemaCache : public QObject
{
    Q_OBJECT

    SlapdFixture slapd;

private Q_SLOTS:
    void aCacheNeverFilledAnswersEmpty()
    {
        SchemaSingleton cache;
        QVERIFY(cache.getAttributeList().isEmpty());
        QVERIFY(cache.getObjectClassList().isEmpty());
        QCOMPARE(cache.getAttributeValue(QStringLiteral("cn"), QStringLiteral("SYNTAX")), std::nullopt);
        QVERIFY(cache.getAttributeValueArray(QStringLiteral("cn"), QStringLiteral("Name")).isEmpty());
        const auto p = cache.getAttributeProperties(QStringLiteral("cn"));
        QVERIFY(!p.syntax && !p.usage && !p.singleValueAttribute && !p.hasSubStringMatchingRule);
        QVERIFY(cache.getObjectClassAttributes(QStringLiteral("person"), QStringLiteral("Required")).isEmpty());
        QCOMPARE(cache.getObjectClassNameForAttribute(QStringLiteral("cn")), std::nullopt);
        QVERIFY(cache.getSuperClassList(QStringLiteral("person")).isEmpty());
        QCOMPARE(cache.getCorrectAttributeCase(QStringLiteral("CN")), QStringLiteral("CN"));
        QVERIFY(!cache.checkAttributeExist(QStringLiteral("cn")));
        // Filled later, the lists appear: nothing empty was kept.
        SchemaSingleton::PropertyMap attributes;
        attributes[QStringLiteral("cn")] = {};
        cache.setPropertyMaps({}, attributes);
        QCOMPARE(cache.getAttributeList(), QStringList{QStringLiteral("cn")});
    }

    void fixedTextsOfTheFilterBuilders()
    {
        QCOMPARE(SchemaSingleton::filterOperationsArray, (QStringList{QStringLiteral("And"), QStringLiteral("Or")}));
        QCOMPARE(SchemaSingleton::filterSearchTypeArray.size(), 16);
        QCOMPARE(SchemaSingleton::filterSearchTypeArray.first(), QStringLiteral("Begining With"));
        QCOMPARE(SchemaSingleton::filterSearchTypeArray.at(9), QStringLiteral("Not Greater Than or Equal to"));
        QCOMPARE(SchemaSingleton::filterSearchTypeArray.last(), QStringLiteral("Not Similar To"));
    }

    void namesSortByCharacterCodeAndKeepTheSchemasCase()
    {
        auto cache = cacheOf(kTypes, kClasses);
        QCOMPARE(cache->getAttributeList(),
                 (QStringList{QStringLiteral("DC"), QStringLiteral("cn"), QStringLiteral("commonName"),
                              QStringLiteral("createTimestamp"), QStringLiteral("description"),
                              QStringLiteral("givenName"), QStringLiteral("gn"), QStringLiteral("name"),
                              QStringLiteral("objectClass")}));
        QCOMPARE(cache->getDnString(), QStringLiteral("objectClass"));
        QCOMPARE(cache->getObjectClassList().first(), QStringLiteral("A"));
        QCOMPARE(cache->getCorrectAttributeCase(QStringLiteral("OBJECTCLASS")), QStringLiteral("objectClass"));
        QCOMPARE(cache->getCorrectAttributeCase(QStringLiteral("GIVENNAME")), QStringLiteral("givenName"));
        QCOMPARE(cache->getCorrectAttributeCase(QStringLiteral("msNPAllowDialin ")), QStringLiteral("msNPAllowDialin "));
        QVERIFY(cache->checkAttributeExist(QStringLiteral("dc")));
        QVERIFY(!cache->checkAttributeExist(QStringLiteral("sAMAccountName")));
    }

    void propertyRowsOfAnAttributeType()
    {
        auto cache = cacheOf(kTypes, kClasses, kSyntaxes);
        const auto rows = cache->ChildListSchemaAttributes(QStringLiteral("attributeTypes"), QStringLiteral("DESCRIPTION"));
        QVERIFY(rows);
        QStringList texts;
        for (const auto &row : *rows)
            texts << row.getAttribute() + QLatin1Char('=') + row.getValue();
        QCOMPARE(texts, (QStringList{
                            QStringLiteral("Name=description"), QStringLiteral("ID=2.5.4.13"), QStringLiteral("Description="),
                            // The syntax exactly as the server wrote it, length bound included.
                            QStringLiteral("SYNTAX=1.3.6.1.4.1.1466.115.121.1.15{1024}"),
                            QStringLiteral("SYNTAX Description=Directory String"), QStringLiteral("Usage=USER_APPLICATIONS"),
                            QStringLiteral("Has Superior Attribute=no"), QStringLiteral("Has Ordering Matching Rule=no"),
                            QStringLiteral("Has Equality Matching Rule=yes"), QStringLiteral("Has Substring Matching Rule=yes"),
                            QStringLiteral("Single Value Attribute=no"), QStringLiteral("Collective Attribute=no"),
                            QStringLiteral("Modifiable Attribute=yes")}));

        const auto p = cache->getAttributeProperties(QStringLiteral("createTimestamp"));
        QCOMPARE(p.syntax, std::optional(QStringLiteral("1.3.6.1.4.1.1466.115.121.1.24")));
        QCOMPARE(p.syntaxDesc, std::optional(QStringLiteral("Generalized Time")));
        QCOMPARE(p.usage, std::optional(QStringLiteral("DSA_OPERATION")));
        QCOMPARE(p.modifiableAttribute, std::optional(QStringLiteral("no")));
        QCOMPARE(p.singleValueAttribute, std::optional(QStringLiteral("yes")));
        QCOMPARE(p.hasOrderingMatchingRule, std::optional(QStringLiteral("yes")));
        QCOMPARE(p.hasSuperiroAttribute, std::optional(QStringLiteral("no")));

        // A type that only inherits its syntax has no syntax of its own; its superior shows.
        QCOMPARE(cache->getAttributeValue(QStringLiteral("cn"), QStringLiteral("syntax")), std::nullopt);
        QCOMPARE(cache->getAttributeProperties(QStringLiteral("gn")).hasSuperiroAttribute, std::optional(QStringLiteral("yes")));
        QCOMPARE(cache->getAttributeValueArray(QStringLiteral("commonName"), QStringLiteral("NAME")),
                 (QStringList{QStringLiteral("cn"), QStringLiteral("commonName")}));
        // A syntax the schema does not list gives no description row.
        QVERIFY(!cacheOf(kTypes, kClasses)->getAttributeProperties(QStringLiteral("description")).syntaxDesc);
        QVERIFY(!cache->ChildListSchemaAttributes(QStringLiteral("attributeTypes"), QStringLiteral("nothing")));
        QCOMPARE(cache->ChildListSchema(QStringLiteral("SYNTAX")),
                 (QStringList{QStringLiteral("Directory String"), QStringLiteral("Generalized Time")}));
        QCOMPARE(cache->ChildListSchemaAttributes(QStringLiteral("syntax"), QStringLiteral("Generalized Time"))->size(), 1);
    }

    void objectClassesOfAnAttribute()
    {
        auto cache = cacheOf(kTypes, kClasses);
        // person requires cn and allows description; alpha requires cn; C requires commonName.
        QCOMPARE(cache->getObjectClassNameForAttribute(QStringLiteral("CN")), std::optional(QStringLiteral("alpha,person")));
        QCOMPARE(cache->getObjectClassNameForAttribute(QStringLiteral("description")), std::optional(QStringLiteral("person")));
        QCOMPARE(cache->getObjectClassNameForAttribute(QStringLiteral("commonName")), std::optional(QStringLiteral("C")));
        QCOMPARE(cache->getObjectClassNameForAttribute(QStringLiteral("gn")), std::nullopt);
        // By an alias: the first name of the type answers.
        QCOMPARE(cache->getObjectClassNameForAttributes(QStringLiteral("commonName")), std::optional(QStringLiteral("alpha,person")));
        // Every name of the required types, aliases included, once; an unknown type adds none.
        QCOMPARE(cache->getObjectClassAllAttributes(QStringLiteral("c"), QStringLiteral("Required")),
                 (QStringList{QStringLiteral("DC"), QStringLiteral("cn"), QStringLiteral("commonName")}));
        QCOMPARE(cache->getObjectClassAttributes(QStringLiteral("person"), QStringLiteral("required")),
                 QStringList{QStringLiteral("cn")});
    }

    void superclassWalk_data()
    {
        QTest::addColumn<QString>("objectClass");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("person, top") << "person" << QStringList{};
        QTest::newRow("C to B to A to top") << "C" << QStringList{"A", "B"};
        QTest::newRow("shared ancestor listed once") << "D" << QStringList{"A", "B"};
        QTest::newRow("loop stops where it came round") << "loopX" << QStringList{"loopY", "loopZ"};
        QTest::newRow("superclass the schema lacks") << "orphan" << QStringList{"missingClass"};
        QTest::newRow("class the schema lacks") << "nothing" << QStringList{};
    }
    void superclassWalk()
    {
        QFETCH(QString, objectClass);
        QFETCH(QStringList, expected);
        auto cache = cacheOf(kTypes, kClasses);
        QCOMPARE(cache->getSuperClassList(objectClass), expected);
        // The walk is redone on every call, with the same answer.
        QCOMPARE(cache->getSuperClassList(objectClass), expected);
    }

    // A tab publishes its cache before it fills the maps; a worker that walks superclasses
    // meanwhile must not lock up with the fill. Each round pits one fill against a walker
    // on a fresh cache; a round that does not end within seconds is a deadlock.
    void fillingWhileAWorkerWalksSuperclassesNeverLocksUp()
    {
        QStringList types;
        for (int i = 0; i < 300; ++i)
            types << QStringLiteral("( 1.2.%1 NAME 'attr%1' SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 )").arg(i);
        QStringList classes{QStringLiteral("( 1.3.0 NAME 'class0' SUP top AUXILIARY MAY attr0 )")};
        for (int i = 1; i < 40; ++i)
            classes << QStringLiteral("( 1.3.%1 NAME 'class%1' SUP class%2 AUXILIARY MAY attr%1 )").arg(i).arg(i - 1);
        LDAPEntry entry(QStringLiteral("cn=Subschema"));
        entry.addAttribute(LDAPAttribute(QStringLiteral("attributeTypes"), bytes(types)));
        entry.addAttribute(LDAPAttribute(QStringLiteral("objectClasses"), bytes(classes)));
        const std::shared_ptr<const LDAPSchema> schema = LDAPSchema::fromEntry(entry);

        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        int rounds = 0;
        while (std::chrono::steady_clock::now() < until) {
            auto cache = std::make_shared<SchemaSingleton>(schema);
            auto filled = std::make_shared<std::atomic<bool>>(false);
            auto start = std::make_shared<std::promise<void>>();
            std::shared_future<void> go = start->get_future().share();
            std::packaged_task<void()> fill([cache, filled, go] {
                go.wait();
                cache->createObjectClassList();
                filled->store(true);
            });
            std::packaged_task<void()> walk([cache, filled, go] {
                go.wait();
                while (!filled->load())
                    cache->getSuperClassList(QStringLiteral("class39"));
            });
            auto filling = fill.get_future();
            auto walking = walk.get_future();
            std::thread(std::move(fill)).detach();
            std::thread(std::move(walk)).detach();
            start->set_value();
            const auto limit = std::chrono::seconds(10);
            if (filling.wait_for(limit) != std::future_status::ready
                || walking.wait_for(limit) != std::future_status::ready) {
                // The two threads stay blocked; the cache they hold is never freed.
                QFAIL(qPrintable(QStringLiteral("deadlock in round %1").arg(rounds)));
            }
            QCOMPARE(cache->getSuperClassList(QStringLiteral("class3")),
                     (QStringList{QStringLiteral("class0"), QStringLiteral("class1"), QStringLiteral("class2")}));
            ++rounds;
        }
        QVERIFY(rounds > 0);
    }

    // ---- a real server ----

    void initTestCase()
    {
        QString error;
        SlapdFixture::Options options;
        options.onlineData.clear();
        QVERIFY2(slapd.start(options, &error), qPrintable(error));
    }

    void loadsTheSchemaOfSlapd()
    {
        LDAPConnection conn;
        conn.connect(slapd.host(), slapd.port());
        SchemaSingleton cache;
        cache.load(conn);
        QVERIFY(cache.schema()->unparsedDefinitions().isEmpty());
        QVERIFY(cache.getObjectClassList().contains(QStringLiteral("inetOrgPerson")));
        QCOMPARE(cache.getSuperClassList(QStringLiteral("INETORGPERSON")),
                 (QStringList{QStringLiteral("person"), QStringLiteral("organizationalPerson")}));
        QCOMPARE(cache.getCorrectAttributeCase(QStringLiteral("GIVENNAME")), QStringLiteral("givenName"));
        QCOMPARE(cache.getDnString(), QStringLiteral("objectClass"));
        QCOMPARE(cache.getAttributeValue(QStringLiteral("mail"), QStringLiteral("SYNTAX")),
                 std::optional(QStringLiteral("1.3.6.1.4.1.1466.115.121.1.26{256}")));
        QCOMPARE(cache.getAttributeProperties(QStringLiteral("mail")).syntaxDesc, std::optional(QStringLiteral("IA5 String")));
        QCOMPARE(cache.getAttributeProperties(QStringLiteral("modifyTimestamp")).usage,
                 std::optional(QStringLiteral("DIRECTORY_OPERATION")));
        QVERIFY(cache.getObjectClassAllAttributes(QStringLiteral("person"), QStringLiteral("Required"))
                    .contains(QStringLiteral("commonName")));
        const auto classes = cache.getObjectClassNameForAttribute(QStringLiteral("uid"));
        QVERIFY(classes && classes->split(QLatin1Char(',')).contains(QStringLiteral("inetOrgPerson")));
        // A second load of the same cache reads nothing again.
        const auto schema = cache.schema();
        QCOMPARE(cache.getSchema(conn), schema);
    }

    void aFailedReadLeavesTheSchemaUnread()
    {
        SchemaSingleton cache;
        LDAPConnection conn;  // never connected
        QVERIFY_THROWS_EXCEPTION(LDAPException, cache.getSchema(conn));
        QVERIFY(!cache.schema());
        conn.connect(slapd.host(), slapd.port());
        QVERIFY(cache.getSchema(conn));
    }
};

QTEST_GUILESS_MAIN(tst_SchemaCache)
#include "tst_SchemaCache.moc"
