/*
 * Turns the signals in kSignals into a Qt signal on the interface thread through a socket pair.
 * The handler writes the signal number as one byte into one end. A QSocketNotifier on the other
 * end wakes the event loop, and OnReadable emits Received for each byte. The handler uses the
 * global pair, so only one watch may exist at a time.
 */
#include "app/EndSignalWatch.h"

#include <QSocketNotifier>

#include <cerrno>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// [0] written by the handler, [1] read on the interface thread.
int g_pipe[2] = {-1, -1};

void OnSignal(int signalNumber) {
    // errno is saved and restored so that the write cannot change it for the code the signal
    // interrupted.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // Nothing can be done about a full socket from a handler; one pending byte is enough.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

EndSignalWatch::EndSignalWatch(QObject* parent) : QObject(parent) {
    if (g_pipe[0] != -1)
        throw std::logic_error("only one signal watch at a time");
    // Non-blocking ends keep the handler from stalling on a full socket, and they let OnReadable's
    // loop stop once the socket is drained.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_pipe) != 0)
        throw std::runtime_error("no socket pair for the signal watch");
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndSignalWatch::OnReadable);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // With SA_RESTART, system calls interrupted by these signals are restarted instead of failing
    // with EINTR.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &action, &m_previous[i]);
}

EndSignalWatch::~EndSignalWatch() {
    // The previous handlers are restored before the pair is closed, so no handler can write to a
    // closed descriptor.
    for (size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &m_previous[i], nullptr);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void EndSignalWatch::OnReadable() {
    unsigned char byte = 0;
    // The loop reads until read stops returning one byte, which happens when the non-blocking
    // socket is empty. Each byte holds a signal number cut to 8 bits.
    while (::read(g_pipe[1], &byte, 1) == 1)
        emit Received(byte);
}
