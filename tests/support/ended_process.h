// The id of a process that has ended: a lock or a temporary file naming it
// was left by a writer that is gone.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

inline long EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}
