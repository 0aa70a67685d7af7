/*
 * Opens every recordset of the RecordsetVariables list on one table and checks that a single
 * closeAll leaves none of them open.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "shell/ModMain.h"

#include <QTest>

// The recordset variables as one list: closeAll closes whatever is on it.
class TestModMain : public QObject {
    Q_OBJECT
private slots:
    void closeAllClosesEveryVariable()
    {
        TestDatabase db;
        ModMain::RecordsetVariables &rs = ModMain::Rs();
        // The macro expands once for each listed variable, so one added to the list is tested here
        // unchanged.
        const std::vector<Recordset *> variables{
#define KELVANE_ADDRESS_OF(name) &rs.name,
            KELVANE_RECORDSET_VARIABLES(KELVANE_ADDRESS_OF)
#undef KELVANE_ADDRESS_OF
        };
        for (Recordset *variable : variables)
            variable->openTable(QStringLiteral("部门管理"), ModMain::DBConn(), LockKind::Optimistic);

        rs.closeAll();

        for (Recordset *variable : variables)
            QVERIFY(!variable->isOpen());
    }
};

KELVANE_TEST(TestModMain)
#include "tst_ModMain.moc"
