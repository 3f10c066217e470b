#pragma once
// Runs a part of a test in a child process of its own (fork), for work that
// may end the process (an allocation made to fail inside Qt's code, which does
// not check every one, or a failure nothing catches) and for work that must
// start each time from the state the parent is in. The child's output is
// silenced (Qt's warnings, the test's own words): what it reports comes back
// through a pipe.

#include <QByteArray>
#include <QThreadPool>

#include <cstdio>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// What `work` returned in a child process; nothing when the child ended
// before it returned (a crash, an abort, an exception nothing caught).
inline std::optional<QByteArray> inChildProcess(const std::function<QByteArray()> &work)
{
    // The child has no thread but its own: Qt's pool starts anew there.
    QThreadPool::globalInstance()->waitForDone();
    std::fflush(nullptr);
    int ends[2];
    if (pipe(ends) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        return std::nullopt;
    }
    if (child == 0) {
        close(ends[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDERR_FILENO);
        dup2(quiet, STDOUT_FILENO);
        const QByteArray said = work();
        const char *p = said.constData();
        for (qsizetype left = said.size(); left > 0;) {
            const ssize_t put = write(ends[1], p, size_t(left));
            if (put <= 0)
                _exit(1);
            p += put, left -= put;
        }
        _exit(0);
    }
    close(ends[1]);
    QByteArray heard;
    char buffer[4096];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;)
        heard.append(buffer, qsizetype(got));
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return heard;
}

} // namespace testsupport
