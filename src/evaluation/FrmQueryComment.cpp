#include "evaluation/FrmQueryComment.h"

#include "platform/Platform.h"
#include "screens/CodePicker.h"
#include "shell/ModMain.h"

#include <QComboBox>
#include <QComboBox>
#include <QGroupBox>

namespace {

constexpr int Width = 6615;
constexpr int Height = 5055;
constexpr int FrameBottom = 855;

QuerySettings CommentQuerySettings()
{
    QuerySettings settings;
    settings.table = QStringLiteral("员工评价");
    settings.place = [](int mainWidth, int) { return QPoint(mainWidth / 5, 0); };
    settings.close = {QStringLiteral("CmdClose"), QStringLiteral("关闭(&C)")};
    settings.gridName = QStringLiteral("VSDataComment");
    settings.layout = LayoutUnderFrame(Width, Height, FrameBottom);
    return settings;
}

} // namespace

FrmQueryComment::FrmQueryComment() : QueryScreen(CommentQuerySettings())
{
    setWindowTitle(QStringLiteral("查询工作评价"));
    setFont(QFont(QStringLiteral("宋体"), 9));

    QGroupBox *frame = NewCriteriaFrame(this, Width, FrameBottom);
    const QueryCodeList codes{QStringLiteral("员工评价"), false, &ModMain::Rs().QueryCommentCodeList,
                              &ModMain::Rs().QueryCommentCodeLookup};
    const CodeNameRow who = NewCodeNameRow(frame, QStringLiteral("按员工编号："), QStringLiteral("员工姓名："), codes, 240);
    ChkCode = who.ChkCode;
    CmbCode = who.CmbCode;
    ChkName = who.ChkName;
    TxtName = who.TxtName;

    // Ticking 员工姓名 adds the name to the code, as on the attendance query.
    QueryCriteria criteria = CodeNameCriteria(who);
    useCriteria(criteria);
}

TaskWindow::Frame FrmQueryComment::frame() const
{
    return Frame{Width, Height, true};
}
