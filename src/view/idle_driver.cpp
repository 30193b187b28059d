/*
 * Turns the pending demand into either an immediate pass or a setting of one single-shot timer.
 * Passes start from two places, the dispatcher's aboutToBlock signal and the timer's timeout, and
 * both go through RunPass, which asks for the demand again afterwards and rearms. Start must come
 * first: until then Wake and RunPass do nothing.
 */
#include "view/idle_driver.h"

#include <QAbstractEventDispatcher>
#include <QThread>

#include "view/dovu_view.h"

CIdleDriver::CIdleDriver(PassFn pass, DemandFn demand, QObject* parent)
    : QObject(parent), pass_(std::move(pass)), demand_(std::move(demand)) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { RunPass(); });
}

CIdleDriver::CIdleDriver(CDovuView& view, QObject* parent)
    : CIdleDriver([&view] { view.IdlePass(); }, [&view] { return view.PendingIdleWork(); },
                  parent) {}

CIdleDriver::~CIdleDriver() {
    Stop();
}

void CIdleDriver::Start() {
    if (running_)
        return;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread());
    if (!dispatcher)
        return;
    blockConnection_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                                        [this] { OnAboutToBlock(); });
    running_ = true;
    Wake();
}

void CIdleDriver::Stop() {
    if (!running_)
        return;
    QObject::disconnect(blockConnection_);
    timer_.stop();
    running_ = false;
}

void CIdleDriver::Wake() {
    if (running_ && !inPass_)
        Rearm(demand_ ? demand_() : IdleDemand::None);
}

void CIdleDriver::OnAboutToBlock() {
    if (inPass_)
        return;
    const IdleDemand demand = demand_ ? demand_() : IdleDemand::None;
    if (demand == IdleDemand::Build) {
        RunPass();
        return;
    }
    // Time-driven work waits for its frame; the timer is already set or is
    // set now. Nothing pending: the loop may block.
    Rearm(demand);
}

void CIdleDriver::RunPass() {
    if (inPass_ || !running_)
        return;
    // Set while pass_ runs, so that a nested event loop or a Wake from inside it starts no second
    // pass. The demand asked for below covers whatever was queued meanwhile.
    inPass_ = true;
    ++passes_;
    if (pass_)
        pass_();
    inPass_ = false;
    // Clears a shot still pending from before, which the Timed case would otherwise keep instead
    // of starting a full frame from here.
    timer_.stop();
    Rearm(demand_ ? demand_() : IdleDemand::None);
}

void CIdleDriver::Rearm(IdleDemand demand) {
    switch (demand) {
    case IdleDemand::Build:
        // Pass again as soon as the events that are waiting are handled.
        if (!timer_.isActive() || timer_.interval() != 0)
            timer_.start(0);
        break;
    case IdleDemand::Timed:
        // A running timer is left alone, since restarting it at each block would keep pushing the
        // frame back: with 5 of 16 ms gone, the pass still comes in 11.
        if (!timer_.isActive())
            timer_.start(kFrameMs);
        break;
    case IdleDemand::None:
        timer_.stop();
        break;
    }
}
