// Drives the program's idle processing from the Qt event loop: one idle pass
// when the loop is about to block; again at once while build work is queued;
// about once per display frame while only time-driven work remains; and not
// at all while nothing is pending, so the program never spins while it waits.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class CDovuView;

// What is still pending after an idle pass, which paces the next one.
enum class IdleDemand {
    None,  // nothing pending: no further passes until an event arrives
    Timed, // only time-driven work (animations, zooms, dissolves, playback, sound)
    Build, // build work is queued (presenter, refining pictures): pass again at once
};

class CIdleDriver : public QObject {
public:
    // Time between passes while only time-driven work remains.
    static constexpr int kFrameMs = 16;

    using PassFn = std::function<void()>;
    using DemandFn = std::function<IdleDemand()>;

    // Runs `pass` and asks `demand` what is left after it. Not started.
    CIdleDriver(PassFn pass, DemandFn demand, QObject* parent = nullptr);
    // Drives the view's IdlePass and PendingIdleWork.
    explicit CIdleDriver(CDovuView& view, QObject* parent = nullptr);
    ~CIdleDriver() override;

    // Hooks into the current thread's event dispatcher.
    void Start();
    void Stop();
    bool IsRunning() const { return running_; }

    // Passes run so far.
    quint64 PassCount() const { return passes_; }

    // Lets the loop wake for new work queued outside an idle pass (a page
    // shown from a command): schedules a pass if one is due.
    void Wake();

private:
    void OnAboutToBlock();
    void RunPass();
    void Rearm(IdleDemand demand);

    PassFn pass_;
    DemandFn demand_;
    QTimer timer_;
    QMetaObject::Connection blockConnection_;
    bool running_ = false;
    bool inPass_ = false;
    quint64 passes_ = 0;
};
