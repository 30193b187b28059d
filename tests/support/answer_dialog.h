// Answers a modal dialog that a call under test is about to run.
#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Accepts (or rejects) the next modal dialog once it is up, after `prepare`.
template <typename Dialog>
void AnswerNextDialog(std::function<void(Dialog&)> prepare, bool accept) {
    QTimer::singleShot(0, [prepare, accept] {
        auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        prepare(*d);
        accept ? d->accept() : d->reject();
    });
}
