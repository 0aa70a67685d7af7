/*
 * Checks two translations for the server: ToServerSql, which turns question marks into numbered
 * parameters and counts them, and ServerStateCode, which packs a five-character state into an int.
 * Each test runs over the rows of its _data method.
 */
#include "TestRegistry.h"

#include "platform/ServerSql.h"

#include <QTest>

class TestServerSql : public QObject {
    Q_OBJECT
private slots:
    void placeholdersAreNumbered_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("parameters");
        QTest::newRow("none") << "SELECT 1" << "SELECT 1" << 0;
        QTest::newRow("in order") << "a=? AND b=?" << "a=$1 AND b=$2" << 2;
        QTest::newRow("numbered, used twice") << "x >= ?1 AND x < ?2 OR y = ?1" << "x >= $1 AND x < $2 OR y = $1" << 2;
        // A plain mark takes the number after the highest so far: after ?3 comes $4, and the count
        // is 4 although only two marks are written.
        QTest::newRow("plain after numbered") << "a=?3 AND b=?" << "a=$3 AND b=$4" << 4;
        QTest::newRow("mark in a text") << "a='?' AND b=?" << "a='?' AND b=$1" << 1;
        // '''' is a text holding one quote; the scan must be outside it again to number the last
        // mark.
        QTest::newRow("mark in a quoted name") << "\"why?\"=? AND ''''=?" << "\"why?\"=$1 AND ''''=$2" << 2;
        QTest::newRow("ten and more") << "?,?,?,?,?,?,?,?,?,?,?" << "$1,$2,$3,$4,$5,$6,$7,$8,$9,$10,$11" << 11;
    }
    void placeholdersAreNumbered()
    {
        QFETCH(QString, sql);
        QFETCH(QString, server);
        QFETCH(int, parameters);
        const ServerSql translated = ToServerSql(sql);
        QCOMPARE(translated.text, server);
        QCOMPARE(translated.parameterCount, parameters);
    }

    void stateCodesStayAboveFileCodes_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("unique") << "23505";
        QTest::newRow("lowest") << "00000";
        QTest::newRow("highest") << "ZZZZZ";
    }
    void stateCodesStayAboveFileCodes()
    {
        QFETCH(QString, state);
        const int code = ServerStateCode(state.toLatin1().constData());
        QVERIFY(code > 0xFFFF);
        // 23505 and 23502 differ only in the last character, so that one must count too.
        QVERIFY(code != ServerStateCode("23502"));
    }
};

KELVANE_TEST(TestServerSql)
#include "tst_ServerSql.moc"
