#include "shell/DailyBackup.h"

#include "platform/BookCopy.h"
#include "platform/DbError.h"
#include "platform/PartFile.h"
#include "platform/Platform.h"
#include "shell/FailureMessage.h"
#include "shell/ModMain.h"
#include "toolkit/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <map>

namespace DailyBackup {

namespace {

const QString Prefix = QStringLiteral("DateBase-");
const QString Suffix = QStringLiteral(".mdb");
const QString Title = QStringLiteral("自动备份");

// A copy's name, its day captured first.
const QRegularExpression CopyName(QStringLiteral("^DateBase-(\\d{4}-\\d{2}-\\d{2})(-\\d{6})?\\.mdb$"));

QDir MadeFolder(const QString &folder)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        throw DbError(14, QStringLiteral("无法创建备份文件夹 %1").arg(QDir::toNativeSeparators(folder)));
    return dir;
}

// The copies in the folder by their day (the names sort by their dates).
std::map<QString, QStringList> CopiesByDay(const QDir &dir)
{
    std::map<QString, QStringList> days;
    for (const QString &name : dir.entryList(QDir::Files)) {
        const QRegularExpressionMatch match = CopyName.match(name);
        if (match.hasMatch())
            days[match.captured(1)] << name;
    }
    return days;
}

// Keeps the copies of the newest `keep` days, and removes what copies
// killed before their end left behind.
void Tidy(QDir &dir, int keep)
{
    std::map<QString, QStringList> days = CopiesByDay(dir);
    while (int(days.size()) > keep) {
        for (const QString &name : days.begin()->second)
            dir.remove(name);
        days.erase(days.begin());
    }
    RemoveAbandonedParts(dir.path(), QRegularExpression::escape(Prefix) + QStringLiteral(".*")
                                         + QRegularExpression::escape(Suffix));
}

// The copy written last, apart from `besides`.
QString NewestCopy(const QDir &dir, const QString &besides)
{
    QString newest;
    QDateTime written;
    for (const auto &[day, names] : CopiesByDay(dir)) {
        for (const QString &name : names) {
            const QDateTime modified = QFileInfo(dir.filePath(name)).lastModified();
            if (name != besides && (newest.isEmpty() || modified >= written)) {
                newest = name;
                written = modified;
            }
        }
    }
    return newest;
}

void TellLater(const QString &text)
{
    QMetaObject::invokeMethod(
        qApp, [text] { ShowMessage(text, Title, MessageIcon::Warning); }, Qt::QueuedConnection);
}

} // namespace

QString Folder()
{
    return QDir(ApplicationFolder()).filePath(QStringLiteral("DateBase/Backup"));
}

QString FileName(QDate day)
{
    return Prefix + day.toString(QStringLiteral("yyyy-MM-dd")) + Suffix;
}

QString FileName(const QDateTime &moment)
{
    return Prefix + moment.toString(QStringLiteral("yyyy-MM-dd-HHmmss")) + Suffix;
}

bool Take(const QString &book, const QString &folder, QDate day, int keep)
{
    QDir dir = MadeFolder(folder);
    // Another program starting now takes the copy; a second one would
    // only repeat it.
    const FolderLock turn(folder, false);
    if (!turn.held())
        return false;
    const QString target = dir.filePath(FileName(day));
    const bool taken = !QFileInfo::exists(target);
    if (taken)
        CopyBook(book, target);
    Tidy(dir, keep);
    return taken;
}

bool TakeAtEnd(const QString &book, const QString &folder, const QDateTime &moment, int keep)
{
    QDir dir = MadeFolder(folder);
    const FolderLock turn(folder, true);
    const QString name = FileName(moment);
    const QString newest = NewestCopy(dir, name);
    // Whether the book changed is told by its copy: the engine's copies of
    // one book are the same bytes but for two counters.
    CopyBook(book, dir.filePath(name));
    const bool kept = newest.isEmpty() || !SameCopies(dir.filePath(newest), dir.filePath(name));
    if (!kept)
        dir.remove(name);
    Tidy(dir, keep);
    return kept;
}

bool StartInBackground()
{
    // A server book is copied by the server's own care (see kelvane-admin
    // backup); the daily copies are of book files.
    if (ModMain::Book().onServer())
        return false;
    const QString book = ModMain::DatabasePath();
    const QString folder = Folder();
    const QDate day = Today();
    QThread *thread = QThread::create([book, folder, day] {
        try {
            Take(book, folder, day);
        } catch (const DbError &error) {
            TellLater(QStringLiteral("今天的自动备份未能完成，程序照常运行。\r\n") + FailureText(error));
        }
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::LowPriority);
    return true;
}

void TakeAtProgramEnd()
{
    if (ModMain::Book().onServer())
        return;
    try {
        TakeAtEnd(ModMain::DatabasePath(), Folder(), Now());
    } catch (const DbError &error) {
        ShowMessage(QStringLiteral("退出时的自动备份未能完成。\r\n") + FailureText(error), Title, MessageIcon::Warning);
    }
}

} // namespace DailyBackup
