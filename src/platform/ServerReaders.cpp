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

// Whether every answer to what the reader was sent as it was kept says done;
// reads them all.
bool Cleared(PGconn *conn)
{
    bool cleared = true;
    while (PGresult *answer = PQgetResult(conn)) {
        cleared = cleared && PQresultStatus(answer) == PGRES_COMMAND_OK;
        PQclear(answer);
    }
    return cleared;
}

} // namespace

std::optional<Reader> Take(const QString &conninfo)
{
    for (;;) {
        std::optional<Reader> reader = Readers().remove(conninfo);
        if (!reader)
            return reader;
        const bool cleared = Cleared(reader->conn);
        // A server that went away meanwhile left its goodbye, then a closed
        // socket: the second read shows the connection broken.
        for (int read = 0; read < 2 && PQstatus(reader->conn) == CONNECTION_OK; ++read)
            PQconsumeInput(reader->conn);
        if (cleared && PQstatus(reader->conn) == CONNECTION_OK && PQtransactionStatus(reader->conn) == PQTRANS_IDLE) {
            while (PGnotify *note = PQnotifies(reader->conn))
                PQfreemem(note);
            return reader;
        }
        PQfinish(reader->conn);
    }
}

void Keep(const Reader &reader)
{
    // Sent now, answered while the reader waits: its picture ends at once,
    // and neither this closing nor the next opening waits for the server.
    // The column list, dropped with the rest, is prepared again meanwhile.
    QByteArray clear = PQtransactionStatus(reader.conn) == PQTRANS_IDLE ? "" : "COMMIT; ";
    clear += "DEALLOCATE ALL; " + PrepareColumnList() + "; SET lock_timeout = " + QByteArray::number(ServerLockTimeoutMs);
    if (!PQsendQuery(reader.conn, clear.constData())) {
        PQfinish(reader.conn);
        return;
    }
    Readers().add(reader);
}

} // namespace IdleReaders
