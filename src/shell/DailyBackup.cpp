#include "shell/DailyBackup.h"

#include "platform/BookCopy.h"
#include "platform/DbError.h"
#include "platform/Platform.h"
#include "shell/FailureMessage.h"
#include "shell/ModMain.h"
#include "toolkit/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace DailyBackup {

namespace {

const QString Prefix = QStringLiteral("DateBase-");
const QString Suffix = QStringLiteral(".mdb");

} // namespace

QString Folder()
{
    return QDir(ApplicationFolder()).filePath(QStringLiteral("DateBase/Backup"));
}

QString FileName(QDate day)
{
    return Prefix + day.toString(QStringLiteral("yyyy-MM-dd")) + Suffix;
}

bool Take(const QString &book, const QString &folder, QDate day, int keep)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        throw DbError(14, QStringLiteral("无法创建备份文件夹 %1").arg(QDir::toNativeSeparators(folder)));
    for (const QString &left : dir.entryList({Prefix + QStringLiteral("*.part-*")}, QDir::Files))
        dir.remove(left);
    const QString target = dir.filePath(FileName(day));
    const bool taken = !QFileInfo::exists(target);
    if (taken)
        CopyBook(book, target);
    // The names sort by their dates, so the newest are the last.
    QStringList copies = dir.entryList({Prefix + QStringLiteral("[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]") + Suffix}, QDir::Files, QDir::Name);
    while (copies.size() > keep)
        dir.remove(copies.takeFirst());
    return taken;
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
            const QString text = QStringLiteral("今天的自动备份未能完成，程序照常运行。\r\n") + FailureText(error);
            QMetaObject::invokeMethod(
                qApp, [text] { ShowMessage(text, QStringLiteral("自动备份"), MessageIcon::Warning); },
                Qt::QueuedConnection);
        }
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::LowPriority);
    return true;
}

} // namespace DailyBackup
