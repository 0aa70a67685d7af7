/*
 * Checks that Quote wraps a name in double quotes and doubles those inside it, so that the name
 * stays one identifier whatever it contains.
 */
#include "TestRegistry.h"

#include "platform/SqlIdentifier.h"

#include <QTest>

class TestSqlIdentifier : public QObject {
    Q_OBJECT
private slots:
    void namesAreQuoted_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << "员工编号" << "\"员工编号\"";
        QTest::newRow("empty") << "" << "\"\"";
        QTest::newRow("one quote") << "a\"b" << "\"a\"\"b\"";
        // Each inner quote becomes two and the enclosing one makes three at either end.
        QTest::newRow("quotes at the ends") << "\"x\"" << "\"\"\"x\"\"\"";
        QTest::newRow("only quotes") << "\"\"" << "\"\"\"\"\"\"";
        QTest::newRow("a statement's end") << "x\"; DROP TABLE 员工档案; --" << "\"x\"\"; DROP TABLE 员工档案; --\"";
        // Only the double quote is special inside a quoted name.
        QTest::newRow("other marks kept") << "a'b[c]`d" << "\"a'b[c]`d\"";
    }
    void namesAreQuoted()
    {
        QFETCH(QString, name);
        QFETCH(QString, quoted);
        QCOMPARE(Quote(name), quoted);
    }
};

KELVANE_TEST(TestSqlIdentifier)
#include "tst_SqlIdentifier.moc"
