#pragma once

#include "platform/Connection.h"

#include <memory>

// Another program holding the book's write lock from construction until
// release() or destruction. DBConn's wait for the lock is cut to 1 ms while
// it is held, so a test need not sit out the program's busy timeout.
class BookWriteLock {
public:
    explicit BookWriteLock(const BookLocation &book);
    ~BookWriteLock();
    BookWriteLock(const BookWriteLock &) = delete;
    BookWriteLock &operator=(const BookWriteLock &) = delete;
    void release();

private:
    Connection other_;
    std::unique_ptr<WriteTransaction> write_;
};
