#include "evaluation/FrmQueryComment.h"

#include "shell/ModMain.h"

namespace {

// Ticking 员工姓名 adds the name to the code, as on the attendance query.
QueryDesign CommentQuery()
{
    QueryDesign design;
    design.title = QStringLiteral("查询工作评价");
    design.table = QStringLiteral("员工评价");
    design.width = 6615;
    design.height = 5055;
    design.frameBottom = 855;
    design.place = [](int mainWidth, int) { return QPoint(mainWidth / 5, 0); };
    design.gridName = QStringLiteral("VSDataComment");
    design.codeCaption = QStringLiteral("按员工编号：");
    design.nameCaption = QStringLiteral("员工姓名：");
    design.codeList = &ModMain::Rs().QueryCommentCodeList;
    design.codeLookup = &ModMain::Rs().QueryCommentCodeLookup;
    return design;
}

} // namespace

FrmQueryComment::FrmQueryComment() : QueryScreen(CommentQuery()) {}
