#pragma once

#include "screens/QueryScreen.h"

// 修改记录: the change log, newest first, by table, user, employee code and
// a range of days. It only reads; administrators alone see its command.
class FrmChangeLog : public QueryScreen {
    Q_OBJECT
public:
    FrmChangeLog();
};
