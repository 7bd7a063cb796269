#pragma once

#include <QObject>

#include <array>
#include <csignal>

class QSocketNotifier;

// Turns the signals by which the session, the system or a user ends the program (SIGTERM at
// logout and shutdown, SIGHUP when the terminal goes, SIGINT) into a Qt signal on the interface
// thread, so the program can save before it ends. The handler only writes the signal's number to
// a socket pair, which a notifier reads. One watch at a time; it puts the previous handlers back
// when it goes.
class EndSignalWatch final : public QObject {
    Q_OBJECT
  public:
    explicit EndSignalWatch(QObject* parent = nullptr);
    ~EndSignalWatch() override;
    EndSignalWatch(const EndSignalWatch&) = delete;
    EndSignalWatch& operator=(const EndSignalWatch&) = delete;

  signals:
    void Received(int signalNumber);

  private:
    static constexpr std::array<int, 3> kSignals{SIGTERM, SIGHUP, SIGINT};

    void OnReadable();

    std::array<struct sigaction, kSignals.size()> m_previous{};
    QSocketNotifier* m_notifier = nullptr;
};
