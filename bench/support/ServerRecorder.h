#pragma once

#include <libpq-fe.h>
#include <string>
#include <vector>

// "The same reads" on the server: the program's calls into libpq are taken
// as it makes them (statements prepared, run with their values, one-off
// statements, connections opened and closed) and then made again, in the
// same order and with the same values, on connections of the bench's own
// (mirrors, one per connection of the program). What the program adds to
// the server's work is then the difference of the two times; how many calls
// it made is the number of round trips it waited for.
//
// Linking this file replaces libpq's PQconnectdb, PQfinish, PQexec,
// PQprepare and PQexecPrepared, and the parts of a pipeline (PQsendPrepare,
// PQsendQueryPrepared, PQsendQueryParams, PQpipelineSync, and PQgetResult
// in pipeline mode, timed) and PQsendQuery (answered later, not waited for)
// in the bench with recording ones (the real functions are found behind
// them with dlsym). A pipeline is one round trip.
namespace ServerRecorder {

// A connection whose calls are never taken (the raw side's own).
PGconn *ConnectUnrecorded(const std::string &conninfo);

// Untimed: a mirror for every open connection of the program, holding the
// statements the program holds prepared on it; then takes calls until the
// next Start.
void Start();
// Stops taking calls (those taken stay for Calls and Replay).
void Stop();
// The calls taken since Start, each a round trip to the server.
int Calls();
// The time the program spent inside the calls taken since Start (waiting
// for the server, mostly), in milliseconds.
double CallMilliseconds();
// One line per call taken since Start: what kind, and its SQL.
std::vector<std::string> Describe();
// Makes the calls taken since Start again on the mirrors, every result read.
void Replay();
// Closes the mirrors (a replayed picture may still hold its tables).
void CloseMirrors();
// Calls the mirrors refused during replays so far (0 when the replays
// matched what the program did).
int ReplayFailures();

} // namespace ServerRecorder
