/*
 * Sorts a DbError into a cause and words it for the operator. CauseOf asks first whether the error
 * is a busy one, then compares the server's state codes, then the engine's numbers. FailureText
 * puts the description of that cause before the error's own text; the cause Other has an empty
 * description.
 */
#include "book/FailureText.h"

#include "platform/DbError.h"
#include "platform/ServerSql.h"

namespace {

// The engine's primary result codes, and the extended code of a read-only
// folder, as the engine numbers them.
enum EngineCode : int {
    Busy = 5,
    Locked = 6,
    ReadOnly = 8,
    Corrupt = 11,
    Full = 13,
    CantOpen = 14,
    NotADb = 26,
    // Works out as 8 + 6 * 256 = 1544, whose low byte is still ReadOnly.
    ReadOnlyDirectory = ReadOnly | (6 << 8),
};

// Engine codes are small and positive; the database layer's own numbers
// (0x80040E21 and the like) are negative and carry the engine's code beside.
bool IsEngineNumber(std::int32_t number)
{
    // As a signed 32-bit number, 0x80040E21 is -2147217887, so the first test already rejects it.
    return number > 0 && number <= 0xFFFF;
}

QString Description(FailureCause cause)
{
    switch (cause) {
    case FailureCause::Busy:
        return QStringLiteral("数据库正被其他用户使用，请稍后再试。");
    case FailureCause::ReadOnlyFolder:
        return QStringLiteral("数据库所在的文件夹不可写：数据库要在这个文件夹里写它的日志文件，请让该文件夹可写。");
    case FailureCause::ReadOnlyFile:
        return QStringLiteral("数据库文件是只读的，无法写入。");
    case FailureCause::DiskFull:
        return QStringLiteral("磁盘已满，数据无法写入。");
    case FailureCause::Damaged:
        return QStringLiteral("数据库文件已损坏。");
    case FailureCause::NotADatabase:
        return QStringLiteral("该文件不是数据库文件。");
    case FailureCause::CannotOpen:
        return QStringLiteral("无法打开数据库文件。");
    case FailureCause::ServerUnreachable:
        return QStringLiteral("无法连接到数据库服务器，请检查服务器地址及服务器是否已启动。");
    case FailureCause::LoginRefused:
        return QStringLiteral("数据库服务器拒绝登录，请检查用户名及口令文件。");
    case FailureCause::NoSuchDatabase:
        return QStringLiteral("数据库服务器上没有这个数据库。");
    case FailureCause::ServerGone:
        return QStringLiteral("与数据库服务器的连接已中断。");
    case FailureCause::Other:
        break;
    }
    return {};
}

} // namespace

FailureCause CauseOf(const DbError &error)
{
    if (error.isBusy())
        return FailureCause::Busy;
    const int code = error.engineCode();
    if (code == ServerStateCode("08001"))
        return FailureCause::ServerUnreachable;
    if (code == ServerStateCode("28000") || code == ServerStateCode("28P01"))
        return FailureCause::LoginRefused;
    if (code == ServerStateCode("3D000"))
        return FailureCause::NoSuchDatabase;
    if (code == ServerStateCode("08006"))
        return FailureCause::ServerGone;
    // The error's own number stands in when there is no engine code: number 14 with engine code 0
    // still gives CannotOpen.
    const std::int32_t number = error.engineCode() ? error.engineCode() : error.number();
    if (!IsEngineNumber(number))
        return FailureCause::Other;
    // Must be tested before the mask below, which would turn 1544 into 8 and report a read-only
    // file instead of a read-only folder.
    if (number == ReadOnlyDirectory)
        return FailureCause::ReadOnlyFolder;
    // The low byte of an extended code is its primary code, so 261, which is 5 + 256, counts as
    // Busy.
    switch (number & 0xFF) {
    case Busy:
    case Locked:
        return FailureCause::Busy;
    case ReadOnly:
        return FailureCause::ReadOnlyFile;
    case Full:
        return FailureCause::DiskFull;
    case Corrupt:
        return FailureCause::Damaged;
    case NotADb:
        return FailureCause::NotADatabase;
    case CantOpen:
        return FailureCause::CannotOpen;
    default:
        return FailureCause::Other;
    }
}

QString FailureText(const DbError &error)
{
    // The number shown is error.number(), even where the cause was chosen by the engine code, so
    // the two need not match.
    return QStringLiteral("错误描述：") + Description(CauseOf(error)) + error.text() + QStringLiteral("\r\n错误代码：")
        + QString::number(error.number());
}

