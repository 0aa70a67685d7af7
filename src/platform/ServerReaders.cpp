#include "platform/ServerReaders.h"

#include "platform/ServerSession.h"

#include <deque>
#include <mutex>

namespace IdleReaders {

namespace {

constexpr std::size_t Kept = 4;

class KeptReaders {
public:
    ~KeptReaders()
    {
        for (const Reader &reader : readers_)
            PQfinish(reader.conn);
    }

    std::optional<Reader> remove(const QString &conninfo)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (auto reader = readers_.rbegin(); reader != readers_.rend(); ++reader) {
            if (reader->conninfo == conninfo) {
                Reader found = *reader;
                readers_.erase(std::next(reader).base());
                return found;
            }
        }
        return std::nullopt;
    }

    void add(const Reader &reader)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        readers_.push_back(reader);
        if (readers_.size() > Kept) {
            PQfinish(readers_.front().conn);
            readers_.pop_front();
        }
    }

private:
    std::mutex mutex_;
    std::deque<Reader> readers_;
};

KeptReaders &Readers()
{
    static KeptReaders readers;
    return readers;
}

} // namespace

std::optional<Reader> Take(const QString &conninfo)
{
    for (;;) {
        std::optional<Reader> reader = Readers().remove(conninfo);
        if (!reader)
            return reader;
        // Also tells a reader whose server went away meanwhile.
        const QByteArray clear = "DEALLOCATE ALL; SET lock_timeout = " + QByteArray::number(ServerLockTimeoutMs);
        const ServerResult cleared(PQexec(reader->conn, clear.constData()));
        if (PQresultStatus(cleared.result) == PGRES_COMMAND_OK) {
            PQconsumeInput(reader->conn);
            while (PGnotify *note = PQnotifies(reader->conn))
                PQfreemem(note);
            return reader;
        }
        PQfinish(reader->conn);
    }
}

void Keep(const Reader &reader)
{
    Readers().add(reader);
}

} // namespace IdleReaders
