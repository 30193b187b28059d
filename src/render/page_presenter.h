// Rebuilds a page's live objects from its records, one object per idle step,
// and brings each to the screen plainly or by the page's effect.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "album/album_records.h"
#include "objects/page_object.h"
#include "render/page_effects.h"
#include "render/record_mapping.h"

class CAlbumPage;

class CPagePresenter : public CPageObject {
public:
    CPagePresenter();
    ~CPagePresenter() override;

    // The build step.
    void OnIdle() override;
    // 1 while a page is being built.
    int32_t IsBusy() const override { return busy_; }

    // The page's records are copied, so the album may change under a build.
    virtual int32_t StartPage(const CAlbumPage& page);
    virtual void FinishPage();
    virtual void AbortPage();
    virtual int32_t IsMountPending() const { return mountPending_; }
    virtual int32_t BuildMount(const MountRecord& record);
    virtual int32_t BuildPicture(const PictureRecord& record);
    virtual int32_t BuildCaption(const CaptionRecord& record);
    virtual int32_t BuildAnimationPicture(const AnimationRecord& record);
    virtual int32_t BuildZoomPicture(const ZoomPictureRecord& record);
    virtual int32_t BuildBitmapPicture(const BitmapPictureRecord& record);
    virtual int32_t BuildZoomBitmapPicture(const ZoomBitmapPictureRecord& record);
    virtual void FeedAnimationFrame();
    virtual void BeginAnimationFrames();
    virtual void EndAnimationFrames();
    virtual void FeedZoomCopy();
    virtual void BeginZoomCopy();
    virtual void EndZoomCopy();
    virtual void WaitForObject(CPageObject* object);
    virtual void ShowAwaitedObject();

    // The effect used for this page (0 while editing with effects off).
    int16_t PageEffectInUse() const { return pageEffect_; }
    // Not owned; the default factory when none is set.
    IPageObjectFactory& Factory() const { return *factory_; }
    void SetFactory(IPageObjectFactory* factory) {
        factory_ = factory ? factory : &DefaultObjectFactory();
    }

    // The display-image pass after a page is complete or aborted (kinds 2,
    // 4, 7, 8); during playback a picture loaded by fallback keeps its image.
    void DisplayImagePass();

private:
    void ResetFlags();
    // The object of the record, made by the factory with the record's fields
    // and put on the page; nullptr (message 2001 shown) when it cannot be had.
    template <typename Record> CPageObject* Build(const Record& record);
    // One of the plan's moments for `object` (or the whole page).
    void RunMoment(const EffectMoment& moment, const CPageObject* object);
    int32_t AddZoomPicture(CPageObject* object);
    // ComposeRect, the fallback rule and WaitForObject after AddObject.
    void ComposeAndWait(CPageObject* object);
    bool Playback() const;
    // The user may delete or replace an object between two build steps; the
    // objects held across steps are used only while they are still on the page.
    bool OnPage(const CPageObject* object) const;

    IPageObjectFactory* factory_ = &DefaultObjectFactory();

    std::vector<CObjectRecord> records_; // record list (a copy of the page's)
    size_t nextRecord_ = 0;              // == records_.size(): none
    const CObjectRecord* currentRecord_ = nullptr;
    int32_t mountPending_ = 0;
    int16_t pageEffect_ = 0;
    int32_t busy_ = 0;
    int32_t lastPass_ = 0;
    // Animation frames being fed.
    const AnimationRecord* animationRecord_ = nullptr;
    size_t nextFrame_ = 0;
    CPageObject* animationObject_ = nullptr;
    int32_t framesPending_ = 0;
    // Zoomed copy being set up.
    CPageObject* zoomObject_ = nullptr;
    const CObjectRecord* zoomRecord_ = nullptr;
    int32_t zoomPending_ = 0;
    // The object that has been built and waits to be shown.
    int32_t waiting_ = 0;
    CPageObject* awaitedObject_ = nullptr;
};
