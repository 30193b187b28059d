/*
 * Moves between pages in a fixed order: the shown page is stored, the document's current number
 * changes, then the new page is shown and the observer is told. Storing has to come before the
 * number changes, because StorePage files the live objects under the current page. The CDovuView
 * methods at the end only forward to `navigation_`.
 */
#include "view/page_navigation.h"

#include <algorithm>

#include "objects/ui_services.h"
#include "view/dovu_view.h"

namespace {

void Call(const std::function<void()>& hook) {
    if (hook)
        hook();
}

} // namespace

CPageNavigation::CPageNavigation(CDovuView& view) : view_(view), doc_(view.Document()) {}

void CPageNavigation::PrevPage() {
    // The clock restarts before the limit is tested, so a step at page 1 restarts it too.
    if (view_.IsPlayback())
        Call(restartPlaybackClock);
    if (view_.IsEffectInProgress())
        view_.EndEffect();
    // `<=` also catches 0, which would wrap round in the unsigned subtraction below.
    if (doc_.CurrentPage() <= 1)
        return;
    if (view_.IsModified())
        view_.StorePage();
    doc_.SetCurrentPage(doc_.CurrentPage() - 1);
    view_.ShowPage();
    view_.Observer().PageChanged();
}

void CPageNavigation::NextPage() {
    if (view_.IsPlayback())
        Call(restartPlaybackClock);
    if (view_.IsEffectInProgress())
        view_.EndEffect();
    if (doc_.CurrentPage() >= doc_.PageCount())
        return;
    if (view_.IsModified())
        view_.StorePage();
    doc_.SetCurrentPage(doc_.CurrentPage() + 1);
    view_.ShowPage();
    view_.Observer().PageChanged();
}

void CPageNavigation::FirstPage() {
    if (view_.IsEffectInProgress())
        view_.EndEffect();
    view_.StorePage();
    doc_.SetCurrentPage(1);
    view_.ShowPage();
    view_.Observer().PageChanged();
}

void CPageNavigation::LastPage() {
    if (view_.IsEffectInProgress())
        view_.EndEffect();
    view_.StorePage();
    doc_.SetCurrentPage(std::max<uint32_t>(doc_.PageCount(), 1));
    view_.ShowPage();
    view_.Observer().PageChanged();
}

void CPageNavigation::GoToPageDialog() {
    view_.StorePage();
    // `page` goes in as the dialog's starting value and comes back as the answer; after Cancel the
    // page has been stored but the number stays.
    uint32_t page = doc_.CurrentPage();
    if (!Ui().GoToPageDialog(doc_.PageCount(), page))
        return;
    if (view_.IsEffectInProgress())
        view_.EndEffect();
    // The inner max keeps the upper bound at 1 for an empty album, since std::clamp needs low <=
    // high.
    page = std::clamp<uint32_t>(page, 1, std::max<uint32_t>(doc_.PageCount(), 1));
    doc_.SetCurrentPage(page);
    view_.ShowPage();
    view_.Observer().PageChanged();
}

// `n` is not clamped here, so the caller passes a number that the album has.
void CPageNavigation::GoToPage(uint32_t n) {
    if (n == doc_.CurrentPage())
        return;
    if (view_.IsModified())
        view_.StorePage();
    doc_.SetCurrentPage(n);
    view_.ShowPage();
    view_.Observer().PageChanged();
}

bool CPageNavigation::CanPrevPage() const {
    return !view_.IsPlayback() && doc_.CurrentPage() != 1;
}

bool CPageNavigation::CanNextPage() const {
    return !view_.IsPlayback() && doc_.CurrentPage() != doc_.PageCount();
}

bool CPageNavigation::CanGoToPage() const {
    return !view_.IsPlayback();
}

// ---- the view's names ----

void CDovuView::PrevPage() {
    navigation_->PrevPage();
}
void CDovuView::NextPage() {
    navigation_->NextPage();
}
void CDovuView::FirstPage() {
    navigation_->FirstPage();
}
void CDovuView::LastPage() {
    navigation_->LastPage();
}
void CDovuView::GoToPageDialog() {
    navigation_->GoToPageDialog();
}
void CDovuView::GoToPage(uint32_t n) {
    navigation_->GoToPage(n);
}
