// The real view widget over a page to edit: the mouse and the keys in page
// pixels, what a paint shows, and the undo steps the edits made.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "support/canned_ui.h"
#include "ui/album_view_widget.h"
#include "view/support/edit_page_support.h"

class PageWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        edit_page::UseDisc();
        ASSERT_TRUE(view.CreateOffscreenPage(QSize(1024, 768)));
        widget.resize(1024, 768);
        widget.show();
        QApplication::processEvents();
    }

    void Show(std::vector<CObjectRecord> records) {
        edit_page::ShowRecords(view, std::move(records));
    }
    CPageObject* At(int i) const { return view.PageObjects()[static_cast<size_t>(i)]; }
    QWidget* Port() const { return widget.viewport(); }
    int Steps() const { return view.Document().Undo().count(); }
    CPageObject* Selected() const { return view.Editor().Selected(); }

    // The mouse in page pixels (the page is not scrolled unless a test does).
    QPoint ToPort(QPoint page) const { return page - widget.ScrollPosition(); }
    void Press(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::mousePress(Port(), Qt::LeftButton, m, ToPort(p));
    }
    void Release(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::mouseRelease(Port(), Qt::LeftButton, m, ToPort(p));
    }
    void MoveTo(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier,
                Qt::MouseButtons b = Qt::LeftButton) {
        const QPointF at = ToPort(p);
        QMouseEvent e(QEvent::MouseMove, at, Port()->mapToGlobal(at), Qt::NoButton, b, m);
        QApplication::sendEvent(Port(), &e);
    }
    // Press, `steps` moves along the way, release at `to`.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers m = Qt::NoModifier, int steps = 4) {
        Press(from, m);
        for (int i = 1; i <= steps; ++i)
            MoveTo(from + (to - from) * i / steps, m);
        Release(to, m);
    }
    void Click(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) {
        Press(p, m);
        Release(p, m);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(&widget, key, m);
    }
    // The viewport as a paint shows it now.
    QImage Shown() {
        QApplication::processEvents();
        return Port()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    static QPoint Centre(const RECT& r) {
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    CannedUi ui;
    CDovuView view;
    CAlbumViewWidget widget{view};
};
