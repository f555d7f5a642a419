// test-labels: unit
// The statement forms of the dialect parsed into their stores, the parsers' refusals, the
// shared helpers and the driver surface's fixed answers.
#include "ldap/LDAPException.h"
#include "sql/FieldStore.h"
#include "sql/JdbcLdapDelete.h"
#include "sql/JdbcLdapDriver.h"
#include "sql/JdbcLdapInsert.h"
#include "sql/JdbcLdapPreparedStatement.h"
#include "sql/JdbcLdapSelect.h"
#include "sql/JdbcLdapStatement.h"
#include "sql/JdbcLdapUpdate.h"
#include "sql/JdbcLdapUpdateEntry.h"
#include "sql/JndiLdapConnection.h"
#include "sql/LDIF.h"
#include "sql/SQLNamingException.h"
#include "sql/UnpackResults.h"

#include <QtTest>

using namespace ombrel::sql;

namespace {

// Gives a connection with no LDAP session behind it, which is enough to parse statements. The
// scope set here is the default the parsers fall back on, which is why "select dn from dc=x" is
// expected to have scope 2.
std::unique_ptr<JndiLdapConnection> offline()
{
    auto con = std::make_unique<JndiLdapConnection>(nullptr);
    con->setScope(JdbcLdapSqlAbs::SUBTREE_SCOPE);
    return con;
}

// Turns a refusal into text that can be compared. If nothing is thrown the result is "<no error>",
// so a missing refusal shows up as a failed comparison. Exceptions other than SQLException pass
// through to the test.
QString errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const SQLException &e) {
        return e.getMessage();
    }
    return QStringLiteral("<no error>");
}

} // namespace

// Checks the SQL dialect without a server. Most slots parse a statement over a connection that has
// no session and compare what the parser stored: fields, values, base, scope, filter and parameter
// slots. The refusals go through the general statement class, so the choice of parser is tested
// along with the parser. The remaining slots check helpers, texts and the LDIF model directly.
// Messages are compared exactly, so a change of wording in the engine has to be made here as well.
class tst_SqlParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void selectForms()
    {
        auto con = offline();
        JdbcLdapSelect s;
        // The blanks at both ends are dropped from the stored SQL. "sn as surname" records an
        // alias, and the WHERE clause may use it: surname='Doe' becomes the filter (sn=Doe), with
        // the attribute's real name and without the quotes.
        s.init(con.get(), QStringLiteral(" select cn, sn as surname from subTreeScope;ou=people,dc=x where surname='Doe' order by cn "));
        const SqlStore &st = s.getSqlStore();
        QCOMPARE(st.getSQL(), QStringLiteral("select cn, sn as surname from subTreeScope;ou=people,dc=x where surname='Doe' order by cn"));
        QCOMPARE(st.getFields(), QStringList({"cn", "sn"}));
        // The first map leads from alias to attribute, the second back from attribute to alias.
        // "cn" has no alias and appears in neither.
        QCOMPARE(*st.getFieldMap(), (QMap<QString, QString>{{"surname", "sn"}}));
        QCOMPARE(*st.getRevFieldMap(), (QMap<QString, QString>{{"sn", "surname"}}));
        // Scope 2 is the subtree and scope 1, checked below, is one level.
        QCOMPARE(st.getScope(), 2);
        QCOMPARE(st.getFrom(), QStringLiteral("ou=people,dc=x"));
        QCOMPARE(*st.getWhere(), QStringLiteral("(sn=Doe)"));
        QCOMPARE(*st.getOrderby(), QStringList({"cn"}));
        QVERIFY(!st.getDN());

        JdbcLdapSelect star;
        // "*" is stored as an empty field list, not as a field, and makes the DN part of the
        // result. Without a WHERE clause the filter is (objectClass=*), which matches any entry.
        star.init(con.get(), QStringLiteral("select * from oneLevelScope;dc=x"));
        QVERIFY(star.getSqlStore().getFields().isEmpty());
        QVERIFY(star.getRetrieveDN());
        QCOMPARE(star.getSqlStore().getScope(), 1);
        QCOMPARE(*star.getSqlStore().getWhere(), QStringLiteral("(objectClass=*)"));
        QCOMPARE(star.getSqlStore().getArgs(), 0);

        JdbcLdapSelect dn;
        // Naming "dn" also switches on the DN's retrieval, but unlike "*" it stays in the field
        // list.
        dn.init(con.get(), QStringLiteral("select dn from dc=x"));
        QCOMPARE(dn.getSqlStore().getFields(), QStringList({"dn"}));
        QVERIFY(dn.getRetrieveDN());
        QCOMPARE(dn.getSqlStore().getScope(), 2);

        // "where" inside a word does not end the base.
        JdbcLdapSelect word;
        word.init(con.get(), QStringLiteral("select cn from ou=somewhere,dc=x"));
        QCOMPARE(word.getSqlStore().getFrom(), QStringLiteral("ou=somewhere,dc=x"));

        JdbcLdapSelect params;
        params.init(con.get(), QStringLiteral("select cn from dc=x where cn=? and sn=? order by -cn, sn"));
        // The question marks become placeholders numbered from 0 in reading order. The minus sign
        // of an ORDER BY item is kept as part of its text.
        QCOMPARE(*params.getSqlStore().getWhere(), QStringLiteral("(&(cn={0})(sn={1}))"));
        QCOMPARE(params.getSqlStore().getArgs(), 2);
        QCOMPARE(*params.getSqlStore().getOrderby(), QStringList({"-cn", "sn"}));
        // Two parameters have the indexes 0 and 1, so 2 is the first one refused.
        QCOMPARE(errorOf([&] { params.setValue(2, QStringLiteral("x")); }), QStringLiteral("2 out of bounds"));
        // A bound value is plain text: its "*" is escaped to "\2a" and matches a real asterisk. An
        // asterisk written in the statement itself stays a wildcard, as (cn=x*) in the update test
        // shows.
        params.setValue(0, QStringLiteral("a*"));
        params.setValue(1, QStringLiteral("b"));
        QCOMPARE(*params.getFilterWithParams(), QStringLiteral("(&(cn=a\\2a)(sn=b))"));

        // A leading "?" is parameter 0.
        JdbcLdapSelect leading;
        leading.init(con.get(), QStringLiteral("select cn from dc=x where ?=x"));
        QCOMPARE(leading.getSqlStore().getArgs(), 1);
    }

    void updateForms()
    {
        auto con = offline();
        JdbcLdapUpdate u;
        // The statement mixes a fixed value, a parameter and a WHERE clause. Fields and values are
        // stored as parallel lists, with "?" standing in the place of the value still to come.
        u.init(con.get(), QStringLiteral("update subTreeScope;ou=people set description='temp', telephoneNumber=? where cn=x*"));
        const SqlStore &st = u.getSqlStore();
        QCOMPARE(st.getScope(), 2);
        QCOMPARE(st.getDistinguishedName(), QStringLiteral("ou=people"));
        QCOMPARE(st.getFields(), QStringList({"description", "telephoneNumber"}));
        QCOMPARE(st.getInsertFields(), QStringList({"temp", "?"}));
        // Leads from a parameter's number to its place in the SET list. The only "?" belongs to
        // the second item, so parameter 0 maps to index 1.
        QCOMPARE(st.getFieldOffset(), QList<int>({1}));
        QCOMPARE(st.getBorder(), 1);
        QCOMPARE(*st.getWhere(), QStringLiteral("(cn=x*)"));
        // Parameter 0 goes through that mapping and lands at index 1 of the values, beside
        // telephoneNumber.
        u.setValue(0, QStringLiteral("555"));
        QCOMPARE(*u.getVals().at(1), QStringLiteral("555"));
        QCOMPARE(errorOf([&] { u.setValue(-1, QString()); }), QStringLiteral("-1 out of bounds"));

        JdbcLdapUpdate all;
        all.init(con.get(), QStringLiteral("update ou=x set mail=null"));
        // A bare null is stored as the same text as a quoted 'null'. Only the quoted flag tells
        // them apart: false here, true in the next statement, so code that reads the values has to
        // look at both lists.
        QCOMPARE(all.getSqlStore().getInsertFields(), QStringList({"null"}));
        QCOMPARE(all.getSqlStore().getQuotedFields(), QList<bool>({false}));
        QCOMPARE(*all.getSqlStore().getWhere(), QStringLiteral("(objectClass=*)"));
        // A SET list without parameters gives -1, where the statement above with one gives 1.
        QCOMPARE(all.getSqlStore().getBorder(), -1);

        // Blanks around "=" do not count; a quoted 'null' stays text; commas in quotes.
        JdbcLdapUpdate blanks;
        // The comma in 'a, b' does not start a new SET item, and the "and" in 'Smith and Jones'
        // does not split the condition in two.
        blanks.init(con.get(), QStringLiteral("update ou=x set description = 'a, b' , mail = 'null' where cn='Smith and Jones'"));
        QCOMPARE(blanks.getSqlStore().getInsertFields(), QStringList({"a, b", "null"}));
        QCOMPARE(blanks.getSqlStore().getQuotedFields(), QList<bool>({true, true}));
        QCOMPARE(*blanks.getSqlStore().getWhere(), QStringLiteral("(cn=Smith and Jones)"));

        // A base holding "set" or "where" inside words keeps its base.
        JdbcLdapUpdate base;
        // "somewhere" contains "where" and "settings" begins with "set", so a plain text search
        // for the keywords would cut the base short.
        base.init(con.get(), QStringLiteral("update ou=somewhere,ou=settings set cn=y"));
        QCOMPARE(base.getSqlStore().getDistinguishedName(), QStringLiteral("ou=somewhere,ou=settings"));
    }

    // A doubled apostrophe inside a quoted value is one apostrophe, as in SQL, in SET, VALUES
    // and WHERE alike; the comma beside it splits nothing.
    void doubledApostrophe_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("where");
        QTest::newRow("update") << QStringLiteral("update ou=x set description='it''s, ok', sn='O''Brien' where cn='O''Brien'")
                                << QStringList{"it's, ok", "O'Brien"} << QStringLiteral("(cn=O'Brien)");
        // Of the three apostrophes at the end, the first two are one character of the value and
        // the third closes it, which leaves: say 'hi'.
        QTest::newRow("update, quote at the end") << QStringLiteral("update ou=x set description='say ''hi''' where cn=a")
                                                  << QStringList{"say 'hi'"} << QStringLiteral("(cn=a)");
        // The empty WHERE expectation makes the test skip that comparison, since an INSERT has no
        // condition.
        QTest::newRow("insert") << QStringLiteral("insert into cn=a,ou=x (cn, description) values ('a', 'it''s, ok')")
                                << QStringList{"a", "it's, ok"} << QString();
        // Covers the WHERE clause alone. A DELETE sets no values, so the list stays empty.
        QTest::newRow("delete") << QStringLiteral("delete from ou=x where description='it''s, ok' and cn=b")
                                << QStringList{} << QStringLiteral("(&(description=it's, ok)(cn=b))");
    }
    void doubledApostrophe()
    {
        QFETCH(QString, statement);
        QFETCH(QStringList, values);
        QFETCH(QString, where);
        auto con = offline();
        // Holds whichever parser was used by its common base class, so the WHERE check at the end
        // is written once. The inserted values are read while the concrete pointer is still at
        // hand, before std::move empties it.
        std::unique_ptr<JdbcLdapSqlAbs> parsed;
        QStringList got;
        if (statement.startsWith(QLatin1String("update"))) {
            auto u = std::make_unique<JdbcLdapUpdate>();
            u->init(con.get(), statement);
            got = u->getSqlStore().getInsertFields();
            parsed = std::move(u);
        } else if (statement.startsWith(QLatin1String("insert"))) {
            auto i = std::make_unique<JdbcLdapInsert>();
            i->init(con.get(), statement);
            got = i->getSqlStore().getInsertFields();
            parsed = std::move(i);
        } else {
            auto d = std::make_unique<JdbcLdapDelete>();
            d->init(con.get(), statement);
            parsed = std::move(d);
        }
        QCOMPARE(got, values);
        // An absent WHERE is turned into an empty string, so it fails the comparison and is not
        // dereferenced as an empty optional.
        if (!where.isEmpty())
            QCOMPARE(parsed->getSqlStore().getWhere().value_or(QString()), where);
    }

    void deleteInsertAndEntryForms()
    {
        auto con = offline();
        JdbcLdapDelete simple;
        // With neither a scope nor a condition the statement counts as simple, and its base is the
        // entry to delete.
        simple.init(con.get(), QStringLiteral("delete from cn=old,ou=x"));
        QVERIFY(simple.getSqlStore().getSimple());
        QCOMPARE(simple.getSqlStore().getFrom(), QStringLiteral("cn=old,ou=x"));

        JdbcLdapDelete scoped;
        // Here the scope word stands between DELETE and FROM. A scope and a condition make the
        // delete a search, so it is no longer simple.
        scoped.init(con.get(), QStringLiteral("delete oneLevelScope from ou=x where cn=tmp*"));
        QVERIFY(!scoped.getSqlStore().getSimple());
        QCOMPARE(scoped.getSqlStore().getScope(), 1);
        QCOMPARE(scoped.getSqlStore().getFrom(), QStringLiteral("ou=x"));
        QCOMPARE(*scoped.getSqlStore().getWhere(), QStringLiteral("(cn=tmp*)"));

        JdbcLdapInsert insert;
        // The target begins with a bare "cn", which takes its value from the column of that name:
        // "cn,ou=people" becomes "cn=Ann Lee,ou=people". Single and double quotes both come off
        // the values.
        insert.init(con.get(), QStringLiteral("insert into cn,ou=people (cn, sn, objectClass) values ('Ann Lee', 'Lee', \"person\")"));
        QCOMPARE(insert.getSqlStore().getFields(), QStringList({"cn", "sn", "objectClass"}));
        QCOMPARE(insert.getFieldsMap().at(0), Pair("cn", QStringLiteral("Ann Lee")));
        QCOMPARE(insert.getFieldsMap().at(2), Pair("objectClass", QStringLiteral("person")));
        QCOMPARE(insert.getDistinguishedName(), QStringLiteral("cn=Ann Lee,ou=people"));

        // One quote pair comes off, a doubled quote inside is one; an RDN value from a column
        // is escaped.
        JdbcLdapInsert quotes;
        // '''x''' loses its outer pair, leaving ''x'', and each doubled apostrophe then becomes
        // one, giving 'x'. The value "a, b" is stored unescaped; only the DN built from it gets
        // the backslash before the comma.
        quotes.init(con.get(), QStringLiteral("insert into cn,ou=x (cn, description) values ('a, b', '''x''')"));
        QCOMPARE(quotes.getVals(), QStringList({"a, b", "'x'"}));
        QCOMPARE(quotes.getDistinguishedName(), QStringLiteral("cn=a\\, b,ou=x"));

        JdbcLdapUpdateEntry entry;
        // The DO parts are kept as separate commands in the order written, each with its own
        // fields. An attribute named without a value, as "fax" is here, gets a pair holding
        // nullopt, which differs from a pair with text.
        entry.init(con.get(), QStringLiteral("update entry subTreeScope;ou=x do add set description='x' do delete set fax where cn=ann"));
        const QList<UpdateSet> cmds = entry.getCmds();
        QCOMPARE(cmds.size(), 2);
        QCOMPARE(cmds.at(0), UpdateSet("add", {Pair("description", QStringLiteral("x"))}));
        QCOMPARE(cmds.at(1), UpdateSet("delete", {Pair("fax", std::nullopt)}));
        QCOMPARE(*entry.getSqlStore().getWhere(), QStringLiteral("(cn=ann)"));

        JdbcLdapUpdateEntry fallback;
        // UPDATE ENTRY does not refuse a scope name it doesn't know but searches the subtree; the
        // other statement kinds throw, as the refusals show. The single "?" counts as one
        // argument, and the missing WHERE gives the filter that matches any entry.
        fallback.init(con.get(), QStringLiteral("update entry badScope;ou=x do replace set sn=?"));
        QCOMPARE(fallback.getSearchScope(), 2);
        QCOMPARE(fallback.getNumArgs(), 1);
        QCOMPARE(*fallback.getSqlStore().getWhere(), QStringLiteral("(objectClass=*)"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        // A scope name the engine does not know is named, with what the engine reads instead.
        const QString hint = QStringLiteral(
            ". Before the base the scope is written objectScope;, oneLevelScope; or subTreeScope; in exactly these "
            "letters; the words basescope, onelevelscope and subtreescope stand on their own.");
        // The scope names before a semicolon are case-sensitive: "subTreeScope;" is accepted
        // above, while "subtreescope;" and "SUBTREESCOPE;" are refused, and the message repeats
        // the word as it was typed.
        QTest::newRow("select-scope") << "select cn from subtreescope;dc=x"
                                      << "Scope not recognized: \"subtreescope\"" + hint;
        QTest::newRow("delete-scope") << "delete subtreescope from ou=x where cn=a"
                                      << "Unrecognized Search Scope: \"subtreescope\"" + hint;
        QTest::newRow("update-scope") << "update SUBTREESCOPE;ou=x set cn=a"
                                      << "Unrecognized Search Scope: \"SUBTREESCOPE\"" + hint;
        // Begins with none of the statement words the engine handles, so it is refused before a
        // parser is chosen.
        QTest::newRow("merge") << "merge into x" << "Opperation not suported";
        QTest::newRow("no-from") << "select cn" << "Missing FROM";
        // Nothing after FROM is no search base (never the connection's base).
        QTest::newRow("nothing-after-from") << "select cn from" << JdbcLdapSelect::missingSearchBase;
        QTest::newRow("blank-after-from") << "select cn from   " << JdbcLdapSelect::missingSearchBase;
        // WHERE follows FROM directly, so the base between them is empty. It must not be taken for
        // a base named "where".
        QTest::newRow("from-then-where") << "select cn from where cn=a" << JdbcLdapSelect::missingSearchBase;
        QTest::newRow("scope-without-base") << "select * from oneLevelScope;" << JdbcLdapSelect::missingSearchBase;
        QTest::newRow("no-set") << "update ou=x cn=a" << "Missing SET";
        QTest::newRow("set-without-eq") << "update ou=x set cn" << "SET item without '=': cn";
        // The "=" is present but nothing follows it. This differs from the row before, where the
        // "=" itself is missing, and has its own message.
        QTest::newRow("set-without-value") << "update ou=x set cn=" << "SET item without a value: cn=";
        // The open quote swallows the rest, WHERE included. Were it let through, the update would
        // lose its condition and reach more entries than meant.
        QTest::newRow("unclosed-quote") << "update ou=x set cn='a where cn=b" << "Unclosed quote in statement";
        // A quoted value ends at its closing quote: text after it is refused, naming it.
        const QString afterQuote = QStringLiteral(
            "Text after the quoted value %1 is no part of the statement; the statement was not run. Written after it: %2");
        // A scope word belongs before the base. Ignored after the value, it would leave the user
        // believing that the update was limited to it.
        QTest::newRow("update-text-after-quote") << "update ou=x set description='z2' basescope" << afterQuote.arg("'z2'", "basescope");
        QTest::newRow("insert-text-after-quote") << "insert into cn=a,ou=x (cn, sn) values ('a' b, 'c')"
                                                 << afterQuote.arg("'a'", "b");
        // No blank separates the quote from the text after it; the refusal does not depend on one.
        QTest::newRow("update-entry-text-after-quote") << "update entry ou=x do add set description='a'b"
                                                       << afterQuote.arg("'a'", "b");
        QTest::newRow("where-text-after-quote") << "select cn from ou=x where cn='a' b" << afterQuote.arg("'a'", "b");
        QTest::newRow("more-values") << "insert into cn,ou=x (cn) values ('a', 'b')" << "More values than columns";
        QTest::newRow("no-do") << "update entry ou=x set cn=a" << "Missing DO";
        QTest::newRow("bad-command") << "update entry ou=x do merge set cn=a" << "Unknown UPDATE ENTRY command: merge";
        // The keyword is there but the condition is not. That is refused, and not treated like a
        // missing WHERE, which would match any entry.
        QTest::newRow("empty-where") << "select cn from dc=x where " << "Missing WHERE condition";
        // The directory takes no empty value: such statements never reach it.
        QTest::newRow("update-empty-quoted") << "update ou=x set description=''"
                                             << "Empty value for description in statement: update ou=x set description=''";
        // The first value is fine and the second is empty, so the message has to name
        // "description" and not simply the first column. Double quotes are treated like single
        // ones.
        QTest::newRow("update-empty-double-quoted")
            << "update ou=x set sn='a', description=\"\" where cn=b"
            << "Empty value for description in statement: update ou=x set sn='a', description=\"\" where cn=b";
        QTest::newRow("insert-empty-quoted") << "insert into cn=x,ou=p (cn, sn) values ('x', '')"
                                             << "Empty value for sn in statement: insert into cn=x,ou=p (cn, sn) values ('x', '')";
        QTest::newRow("insert-no-values") << "insert into cn=x (cn) values ()"
                                          << "Empty value list in statement: insert into cn=x (cn) values ()";
        // Blanks alone between the brackets count as an empty list, and the message repeats them
        // as typed.
        QTest::newRow("insert-blank-values") << "insert into cn=x (cn) values (  )"
                                             << "Empty value list in statement: insert into cn=x (cn) values (  )";
        // Emptying an attribute by replacing it with '' is refused as well, and the message quotes
        // the whole statement.
        QTest::newRow("entry-replace-empty") << "update entry ou=x do replace set description='' where cn=a"
                                             << "Empty value for description in statement: update entry ou=x do replace set description='' where cn=a";
    }
    void refusals()
    {
        QFETCH(QString, sql);
        QFETCH(QString, message);
        auto con = offline();
        // Keeps a plain pointer to the connection, which is declared first and so outlives it.
        JdbcLdapStatement statement(con.get());
        // Loading alone has to raise the refusal; nothing is executed.
        QCOMPARE(errorOf([&] { statement.loadSQL(sql); }), message);
    }

    void statementKindsAndCache()
    {
        auto con = offline();
        JdbcLdapStatement statement(con.get());
        // Leading blanks and the keyword's case must not affect which parser is chosen.
        statement.loadSQL(QStringLiteral("  SELECT cn FROM dc=x"));
        QVERIFY(dynamic_cast<JdbcLdapSelect *>(statement.getStatement()));
        // "update entry" also begins with "update", so the longer form has to be recognized before
        // the plain one.
        statement.loadSQL(QStringLiteral("update entry ou=x do add set cn=y"));
        QVERIFY(dynamic_cast<JdbcLdapUpdateEntry *>(statement.getStatement()));
        statement.loadSQL(QStringLiteral("update ou=x set cn=y"));
        QVERIFY(dynamic_cast<JdbcLdapUpdate *>(statement.getStatement()));
        // Parsed statements are cached under their text.
        QVERIFY(con->getCache(QStringLiteral("update ou=x set cn=y")));
        // A cached DELETE keeps its WHERE argument slots.
        const QString del = QStringLiteral("delete from ou=x where cn=?");
        statement.loadSQL(del);
        // The second load of the same text is answered from the cache. If the cached form had lost
        // its argument slots, setting parameter 0 below would be out of bounds.
        statement.loadSQL(del);
        statement.getStatement()->setValue(0, QStringLiteral("a"));
        QCOMPARE(*statement.getStatement()->getFilterWithParams(), QStringLiteral("(cn=a)"));
        QCOMPARE(errorOf([&] { statement.addBatch(QStringLiteral("select cn from dc=x")); }),
                 QStringLiteral("select cn from dc=x is not an update"));
        // The size given here becomes the row limit, while getFetchSize() goes on answering -1.
        statement.setFetchSize(50);
        QCOMPARE(statement.getMaxRows(), 50);
        QCOMPARE(statement.getFetchSize(), -1);
        // Committing throws unless the connection is told to ignore transactions, as the one in
        // driverUrls() is.
        QCOMPARE(errorOf([&] { con->commit(); }), QStringLiteral("LDAP Does Not Support Transactions"));
        // A connection made without a session counts as closed, although statements can still be
        // parsed over it.
        QVERIFY(con->isClosed());
    }

    void helpers()
    {
        // A comma splits the DN unless it is escaped or, as in the next check, inside quotes. The
        // escape stays in the part, and the blank after a separating comma is dropped.
        QCOMPARE(JdbcLdapSqlAbs::explodeDN(QStringLiteral("cn=a\\,b, ou=x")), QStringList({"cn=a\\,b", "ou=x"}));
        QCOMPARE(JdbcLdapSqlAbs::explodeDN(QStringLiteral("sn='Smith, John',cn=x")), QStringList({"sn='Smith, John'", "cn=x"}));
        // A comma at the end adds no empty part, but two commas in a row do leave one between
        // them.
        QCOMPARE(JdbcLdapSqlAbs::explodeDN(QStringLiteral("a,b,")), QStringList({"a", "b"}));
        QCOMPARE(JdbcLdapSqlAbs::explodeDN(QStringLiteral("a,,b")), QStringList({"a", "", "b"}));

        JdbcLdapSelect s;
        // Replaces the question marks by numbered placeholders and makes one argument slot for
        // each. The slots are rebuilt on each call, so the same object counts 2, then 0, then 1
        // below.
        QCOMPARE(s.sqlArgsToLdap(QStringLiteral("cn = ? and sn = ?")), QStringLiteral("cn = {0} and sn = {1}"));
        QCOMPARE(s.getArgs().size(), 2);
        // The C++ text "\\?" is a backslash and a question mark. The backslash marks the "?" as an
        // ordinary character and is removed, so no slot is made.
        QCOMPARE(s.sqlArgsToLdap(QStringLiteral("cn = 'what\\?'")), QStringLiteral("cn = 'what?'"));
        QCOMPARE(s.getArgs().size(), 0);
        // A "?" inside a quoted value is a character of it, never a parameter.
        QCOMPARE(s.sqlArgsToLdap(QStringLiteral("description='orig4?' and cn=? and sn=\"a?b\"")),
                 QStringLiteral("description='orig4?' and cn={0} and sn=\"a?b\""));
        QCOMPARE(s.getArgs().size(), 1);

        // Escapes the characters that have a meaning in a DN, so the text can be used as an RDN's
        // value.
        QCOMPARE(JndiLdapConnection::ldapClean(QStringLiteral("a,b=c+d")), QStringLiteral("a\\,b\\=c\\+d"));
        const QString base = QStringLiteral("dc=example,dc=com");
        // The connection's base is appended unless the name already ends in it, so a full DN is
        // not completed twice. A blank name means the base itself, and without a connection base
        // the name stays as it is.
        QCOMPARE(JndiLdapConnection::getRealBase(QStringLiteral("ou=People"), base), QStringLiteral("ou=People,dc=example,dc=com"));
        QCOMPARE(JndiLdapConnection::getRealBase(QStringLiteral("ou=People,dc=example,dc=com"), base),
                 QStringLiteral("ou=People,dc=example,dc=com"));
        QCOMPARE(JndiLdapConnection::getRealBase(QStringLiteral(" "), base), base);
        QCOMPARE(JndiLdapConnection::getRealBase(QStringLiteral("ou=People"), QString()), QStringLiteral("ou=People"));
        // "\2B" is the hexadecimal escape of "+"; both spellings mean the same DN, and the shorter
        // one is returned.
        QCOMPARE(UnpackResults::cleanDn(QStringLiteral("cn=a\\2Bb")), QStringLiteral("cn=a\\+b"));

        Pair p(QStringLiteral("cn"), QStringLiteral("x"));
        // Changes the name only. The upper-case form stays as made from the constructor's name, so
        // the check below expects CN and not SN.
        p.setName(QStringLiteral("sn"));
        QCOMPARE(p.getNameUpperCase(), QStringLiteral("CN"));
    }

    void fieldTypes_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("type");
        // The numbers are JDBC's type codes: 4 for an integer, 8 for a double, 91, 92 and 93 for
        // date, time and timestamp, and 12 for text.
        QTest::newRow("integer") << "12345" << 4;
        QTest::newRow("double") << "1.5" << 8;
        QTest::newRow("date") << "2010-05-06" << 91;
        QTest::newRow("timestamp") << "2010-05-06 10:11:12" << 93;
        QTest::newRow("time") << "10:11:12" << 92;
        // LDAP's own time format is not recognized as a timestamp and stays text.
        QTest::newRow("generalized") << "20100506101112.0Z" << 12;
        QTest::newRow("text") << "abc" << 12;
    }
    void fieldTypes()
    {
        QFETCH(QString, value);
        QFETCH(int, type);
        FieldStore f(QStringLiteral("c"), 0);
        // The type is settled by this call. The next one offers plain text, which would give 12 if
        // later values could still change the column.
        f.determineType(value);
        f.determineType(QStringLiteral("abc"));  // the first value decides
        QCOMPARE(f.getType(), type);
    }

    void driverUrls()
    {
        // The prefix is compared without regard to case. The third URL is shorter than the prefix
        // and has to be refused without reading past its end.
        QVERIFY(JdbcLdapDriver::acceptsURL(QStringLiteral("JDBC:LDAP://host/dc=x")));
        QVERIFY(!JdbcLdapDriver::acceptsURL(QStringLiteral("ldap://host")));
        QVERIFY(!JdbcLdapDriver::acceptsURL(QStringLiteral("jdbc:ld")));
        JndiLdapConnection::Properties properties;
        // Cuts the URL at the "?" and returns the first part. The options behind it, written
        // name:=value, are added to the properties passed in.
        QCOMPARE(JdbcLdapDriver::splitUrl(QStringLiteral("jdbc:ldap://host:389/dc=x?SIZE_LIMIT:=100"), properties),
                 QStringLiteral("jdbc:ldap://host:389/dc=x"));
        QCOMPARE(properties.value(QStringLiteral("SIZE_LIMIT")), QStringLiteral("100"));
        // A URL of another kind gives a null connection and no exception, as JDBC asks of a
        // driver, so that a caller can try the next one.
        QVERIFY(!JdbcLdapDriver::connect(QStringLiteral("ldap://host"), {}));

        // A "jdbc:dsml" connection has no session.
        JndiLdapConnection dsml(QStringLiteral("jdbc:dsml://host/dc=x"), {{QStringLiteral("IGNORE_TRANSACTIONS"), QStringLiteral("TRUE")}});
        QVERIFY(dsml.isDSML());
        QVERIFY(dsml.isClosed());
        QVERIFY(dsml.isPreFetch());
        // Would throw as in the offline test above, but IGNORE_TRANSACTIONS makes it do nothing.
        // Closing a connection that has no session must also pass quietly.
        dsml.commit();
        dsml.close();
    }

    void preparedStatementTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Numbers are written as Java writes them: there is at least one digit after the point,
        // and the exponent form begins at ten million and below one thousandth. So 12345678
        // becomes 1.2345678E7 and 0.0001 becomes 1.0E-4.
        QTest::newRow("double-one") << JdbcLdapPreparedStatement::doubleText(1.0) << "1.0";
        QTest::newRow("double-large") << JdbcLdapPreparedStatement::doubleText(12345678.0) << "1.2345678E7";
        QTest::newRow("double-small") << JdbcLdapPreparedStatement::doubleText(0.0001) << "1.0E-4";
        QTest::newRow("float-half") << JdbcLdapPreparedStatement::floatText(0.5f) << "0.5";
        // The float needs its own function: 0.1f widened to a double is about 0.10000000149, and
        // writing that out would give more digits than the float holds.
        QTest::newRow("float-tenth") << JdbcLdapPreparedStatement::floatText(0.1f) << "0.1";
    }
    void preparedStatementTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void preparedStatementParameters()
    {
        auto con = offline();
        auto prepared = con->prepareStatement(QStringLiteral("select cn from dc=x where a=? and b=? and c=? and d=? and e=?"));
        // The prepared statement counts parameters from 1, as JDBC does, while the parsed
        // statement behind it counts from 0. That is why setInt(6, ...) further down is refused as
        // "5 out of bounds".
        prepared->setInt(1, -42);
        // The smallest 64-bit number has no positive counterpart, so a conversion that negates it
        // first would overflow.
        prepared->setLong(2, std::numeric_limits<qint64>::min());
        prepared->setBoolean(3, false);
        // The last argument is the fraction in nanoseconds: 500000000 is half a second and is
        // written ".5", without trailing zeros. A fraction of 0, set below, still gives ".0".
        prepared->setTimestamp(4, QDateTime(QDate(2024, 1, 5), QTime(10, 20, 30)), 500000000);
        // The length given is greater than the text's three characters; the value is then the text
        // as it is, without padding.
        prepared->setCharacterStream(5, QStringLiteral("abc"), 5);
        // A chain of ANDs nests to the right: each "&" holds one condition and the rest of the
        // chain, so five conditions make four levels.
        QCOMPARE(*prepared->getStatement()->getFilterWithParams(),
                 QStringLiteral("(&(a=-42)(&(b=-9223372036854775808)(&(c=false)(&(d=2024-01-05 10:20:30.5)(e=abc)))))"));
        prepared->setTimestamp(4, QDateTime(QDate(2024, 1, 5), QTime(10, 20, 30)), 0);
        QCOMPARE(prepared->getStatement()->getArgs().at(3), std::optional<QString>(QStringLiteral("2024-01-05 10:20:30.0")));
        // Leaves the slot without a value. Binding accepts this, and it is only building the
        // filter that refuses it, with a message that counts the parameter from 1.
        prepared->setNull(1, 0);
        QCOMPARE(errorOf([&] { prepared->getStatement()->getFilterWithParams(); }), QStringLiteral("Parameter 1 has no value"));
        QCOMPARE(errorOf([&] { prepared->setInt(6, 1); }), QStringLiteral("5 out of bounds"));
        QCOMPARE(errorOf([&] { prepared->addBatch(); }),
                 QStringLiteral("select cn from dc=x where a=? and b=? and c=? and d=? and e=? is not an update"));

        // After a batch entry has been added the statement can be filled again for the next one;
        // the new value replaces "first" in the current set.
        auto update = con->prepareStatement(QStringLiteral("update ou=x set description=? where cn=?"));
        update->setString(1, QStringLiteral("first"));
        update->addBatch();
        update->setString(1, QStringLiteral("second"));
        QCOMPARE(*dynamic_cast<JdbcLdapUpdate *>(update->getStatement())->getVals().at(0), QStringLiteral("second"));
    }

    void ldifModel()
    {
        const QString text = QStringLiteral("dn: cn=a,o=x\ncn: a\nsn: b\n\ndn: cn=b,o=x\ncn: b\n");
        const LDIF model(text, false);
        QCOMPARE(model.getLdif().size(), 2);
        // Each entry is written with a blank line after it, the last one too, so the output is one
        // line break longer than the input.
        QCOMPARE(model.toString(), QStringLiteral("dn: cn=a,o=x\ncn: a\nsn: b\n\ndn: cn=b,o=x\ncn: b\n\n"));
        // "dn" is recognized in either case. One blank after the colon belongs to the format and
        // the second to the value, hence " a".
        QCOMPARE(LDIF(QStringLiteral("DN: cn=a\ncn:  a"), false).getLdif().first().getAtts().value("cn"), QStringList({" a"}));

        LDIF difference;
        // The last argument receives the entries that differ.
        QVERIFY(model.compareLdif(&model, difference));
        // Both models are made with the flag set, and texts that differ only in case then compare
        // as equal.
        const LDIF upper(text.toUpper(), true);
        QVERIFY(LDIF(text, true).compareLdif(&upper, difference));
        const LDIF more(QStringLiteral("dn: cn=a,o=x\ncn: a\ncn: z\nsn: b\n\ndn: cn=b,o=x\ncn: b\n"), false);
        // The comparison is one-sided: a value found only in the argument is a difference, while a
        // value found only in the object it is called on is not.
        QVERIFY(!model.compareLdif(&more, difference));  // the other holds a value this one lacks
        QVERIFY(more.compareLdif(&model, difference));   // the other may lack values
        const LDIF extraEntry(text + QStringLiteral("\ndn: cn=c,o=x\ncn: c\n"), false);
        // An additional entry in the argument is passed over by a model made without the flag.
        // With the flag, in the next check, it counts as a difference.
        QVERIFY(model.compareLdif(&extraEntry, difference));
        QVERIFY(!LDIF(text, true).compareLdif(&extraEntry, difference));
        // Read after the comparison just made, which has to report the additional entry and no
        // other.
        QCOMPARE(difference.getLdif().size(), 1);
        QCOMPARE(difference.getLdif().first().getDn(), QStringLiteral("cn=c,o=x"));
        // An attribute line needs an entry to belong to. The message gives the line's number,
        // counted from 1, and its text.
        QCOMPARE(errorOf([] { LDIF(QStringLiteral("cn: a"), false); }),
                 QStringLiteral("LDIF line 1 comes before the first dn: cn: a"));
    }

    void namingException()
    {
        // 32 is LDAP's result code for "no such object", and it is passed on as the SQL error
        // code. The exception carries no further text, which shows as "null" at the end of
        // toString().
        const SQLNamingException e(ombrel::ldap::LDAPException(32));
        QCOMPARE(e.getErrorCode(), 32);
        QCOMPARE(e.getSQLState(), QStringLiteral("ERROR"));
        QVERIFY(e.toString().endsWith(QLatin1String(" -- null")));
        QVERIFY(!e.getNextException());
        // Made from a name and a message, the exception has no LDAP result behind it, so its error
        // code is 0.
        const SQLNamingException io(QStringLiteral("IOException"), QStringLiteral("gone"));
        QCOMPARE(io.getErrorCode(), 0);
        QCOMPARE(io.toString(), QStringLiteral("IOException: gone"));
    }

    // The search an export or a report pages through: "RootDSE" is the whole directory, never
    // a DN below the connection's base, and finds nothing on a connection with a base DN; a
    // completion that makes no DN is refused naming it.
    void pageOfAStatement_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("connectionBase");
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("findsNothing");
        QTest::addColumn<QString>("refused");
        const QString example = QStringLiteral("dc=example,dc=com");
        // The same word gives two outcomes, depending on the connection: with a base DN the page
        // finds nothing, without one it covers the directory. In both cases the base is reported
        // as "RootDSE", whatever case was typed.
        QTest::newRow("RootDSE on a connection with a base") << "RootDSE" << example << "RootDSE" << true << "";
        QTest::newRow("RootDSE in lower case") << "rootdse" << example << "RootDSE" << true << "";
        QTest::newRow("RootDSE without a connection base") << "RootDSE" << "" << "RootDSE" << false << "";
        QTest::newRow("a base below the connection's") << "ou=People" << example << "ou=People,dc=example,dc=com"
                                                       << false << "";
        // With "cn=" in front it is an ordinary RDN and is completed with the connection's base
        // like any other.
        QTest::newRow("a base naming RootDSE below") << "cn=RootDSE" << example << "cn=RootDSE,dc=example,dc=com"
                                                     << false << "";
        // "example.com" contains no "=", so the joined text is not a DN. The message names both
        // halves, because the fault lies in the connection's setting and not in the statement.
        QTest::newRow("a connection base that is no DN")
            << "ou=People" << "example.com" << "" << false
            << "Invalid DN Syntax: invalid DN \"ou=People,example.com\": the base \"ou=People\" of the FROM clause "
               "completed with the connection's base DN \"example.com\"";
    }
    void pageOfAStatement()
    {
        QFETCH(QString, from);
        QFETCH(QString, connectionBase);
        QFETCH(QString, refused);
        auto con = offline();
        // Set before the statement is parsed and run, since it is what a relative FROM is
        // completed with.
        con->setBaseDN(connectionBase);
        JdbcLdapSelect select;
        select.init(con.get(), QStringLiteral("select uid, cn, memberOf from %1 where uid=*").arg(from));
        // Rows with a refusal text expect an exception, so there is no page to look at and the
        // test ends here.
        if (!refused.isEmpty()) {
            QCOMPARE(errorOf([&] { select.executeQueryExport(2, 0); }), refused);
            return;
        }
        // Works on a connection without a session: the page describes the search to be made and no
        // directory is asked for it here.
        const PageObject page = select.executeQueryExport(2, 0);
        // QTEST compares the value with the column of that name in the current data row.
        QTEST(page.getSearchBase(), "base");
        QTEST(page.findsNothing(), "findsNothing");
        QCOMPARE(page.getFilter(), QStringLiteral("(uid=*)"));
    }
};

QTEST_GUILESS_MAIN(tst_SqlParser)
#include "tst_SqlParser.moc"
