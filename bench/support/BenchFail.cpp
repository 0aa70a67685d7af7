/*
 * Reports why a bench cannot go on, then exits without unwinding the callers' stacks.
 */
#include "BenchFail.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

void Fail(const QString &why)
{
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why.toUtf8().constData());
    std::exit(2);
}
