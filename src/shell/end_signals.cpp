/*
 * Turns process signals into the Qt signal Received. The constructor opens a pipe, watches its
 * read end with a notifier and installs one handler for the listed signals; ReadPipe then emits
 * from the event loop, outside the handler, where Qt calls are allowed.
 */
#include "shell/end_signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
int g_writeEnd = -1;
struct sigaction g_old[std::size(kSignals)];

void OnSignal(int signal) {
    // The handler can interrupt code that is about to look at errno, so write() must not change
    // it.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    if (g_writeEnd >= 0) [[maybe_unused]]
        const ssize_t n = ::write(g_writeEnd, &number, 1);
    errno = saved;
}

} // namespace

CEndSignals::CEndSignals(QObject* parent) : QObject(parent) {
    // Non-blocking at both ends: a full pipe cannot hang the handler, and the loop in ReadPipe
    // ends once the pipe is empty.
    if (g_writeEnd >= 0 || ::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    g_writeEnd = pipe_[1];
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { ReadPipe(); });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &g_old[i]);
}

CEndSignals::~CEndSignals() {
    if (pipe_[0] < 0)
        return;
    // The old handlers return before the pipe closes, so no signal writes to a closed descriptor.
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &g_old[i], nullptr);
    g_writeEnd = -1;
    notifier_.reset();
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void CEndSignals::ReadPipe() {
    unsigned char number = 0;
    while (::read(pipe_[0], &number, 1) == 1)
        emit Received(number);
}
