// SIGTERM, SIGINT and SIGHUP (a logout, a kill, a service stop, Ctrl+C)
// reach the program as a Qt signal in its event loop, also in the nested
// loop of an open message box, so that it can keep its work and end
// cleanly. The handler only writes the signal's number into a pipe.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

class CEndSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers (one object at a time); the old ones come back
    // when it goes.
    explicit CEndSignals(QObject* parent = nullptr);
    ~CEndSignals() override;

signals:
    void Received(int signal);

private:
    void ReadPipe();

    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};
