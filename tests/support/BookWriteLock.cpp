/*
 * Takes the book's write lock through a second connection and shortens the program's own lock
 * wait; release() undoes both, and calling it again does nothing.
 */
#include "BookWriteLock.h"

#include "shell/ModMain.h"

namespace {
constexpr int ProgramLockWaitMs = 5000;
}

BookWriteLock::BookWriteLock(const BookLocation &book)
{
    other_.open(book);
    write_ = std::make_unique<WriteTransaction>(other_);
    ModMain::DBConn().setLockWait(1);
}

BookWriteLock::~BookWriteLock()
{
    release();
}

void BookWriteLock::release()
{
    if (!other_.isOpen())
        return;
    // The transaction must end before the connection it runs on closes.
    write_.reset();
    other_.close();
    if (ModMain::DBConn().isOpen())
        ModMain::DBConn().setLockWait(ProgramLockWaitMs);
}
