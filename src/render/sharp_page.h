// A page drawn finer than the off-screen page: onto a sheet of paper, into a
// PDF, or for a screen of more device pixels than page pixels. It is drawn by
// the compositor's own object drawing with the painter scaled from page pixels
// to device pixels, so shapes, frames and captions are as fine as the device,
// and every picture is decoded again from the disc level that its size on the
// device needs. The shown page's objects are left alone: the page is drawn
// from copies built from the records, except for the objects whose look on
// the screen their record does not hold (an animation's frame, a zoom that
// has moved), which draw themselves as they are shown.
#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "objects/page_host.h"
#include "platform/win_types.h"

class CAlbumPage;
class CObjectRecord;
class CPageObject;
class QPainter;

// Pictures decoded finer than the page, kept between drawings of pages that
// change often (the frames of a video): the least recently used go first
// once they take more than `maxBytes`.
class CFinerDecodes {
public:
    explicit CFinerDecodes(size_t maxBytes) : maxBytes_(maxBytes) {}
    // The decode of `key`, or nullptr.
    const QImage* Find(const std::string& key);
    void Put(const std::string& key, QImage image);
    size_t Bytes() const { return bytes_; }

private:
    struct Entry {
        std::string key;
        QImage image;
    };
    size_t maxBytes_;
    size_t bytes_ = 0;
    std::list<Entry> entries_; // the most recently used first
};

class CSharpPage final : public IPageHost {
public:
    // Makes the image a page is rendered into; a null image when it cannot be
    // had (tests make it fail to try the screen-copy route).
    using ImageAllocator = std::function<QImage(const QSize& size)>;
    // The largest long side worth decoding a picture at: the finest disc level
    // with the room its threshold leaves.
    static constexpr int kFinestSide = 3686;

    // `page` is the page area (the edit rectangle) in page pixels.
    explicit CSharpPage(const RECT& page);
    ~CSharpPage() override;
    CSharpPage(const CSharpPage&) = delete;
    CSharpPage& operator=(const CSharpPage&) = delete;

    // The objects of an album page from its records (null: a page number the
    // album holds no page for, drawn blank).
    void AddAlbumPage(const CAlbumPage* page);
    // The objects of the shown page: copies from their records with their
    // selection marks, animation and zoom pictures as they are (not owned;
    // they must outlive the drawing).
    void AddShownObjects(const std::vector<CPageObject*>& objects);
    // The same, with animation and zoom pictures at rest drawn as copies of
    // what they show (an animation's current image, a zoom at its normal or
    // its zoom rectangle), so that they are as sharp as the rest; a zoom on
    // its way draws itself (its outline).
    void AddShownLooks(const std::vector<CPageObject*>& objects);
    // Decodes are looked up in and kept in `decodes` (not owned); nullptr:
    // every drawing decodes afresh.
    void SetDecodeCache(CFinerDecodes* decodes) { decodes_ = decodes; }
    // Pictures are decoded at the size they land on the device also where
    // that is coarser than the page's (a frame of a video smaller than the
    // page): the page's own loading keeps to the screen's rules.
    void SetDecodeAtDeviceSize(bool always) { deviceSize_ = always; }
    // Pictures are read no finer than the disc resolution limit of editing
    // (a screen); prints are not limited.
    void SetEditingLimit(bool limited) { editingLimit_ = limited; }

    // Draws the page so that the page area lands on `target` (device pixels of
    // `painter`, which is not transformed).
    void Draw(QPainter& painter, const QRectF& target);
    // The page over a new image of `size` device pixels; a null image when
    // memory is short.
    QImage Render(const QSize& size);
    void SetImageAllocator(ImageAllocator allocator) { allocator_ = std::move(allocator); }

    // ---- IPageHost: the copies' page ----
    const std::vector<CPageObject*>& PageObjects() const override { return drawn_; }
    const RECT& EditRect() const override { return page_; }
    CPageObject* AddObject(std::unique_ptr<CPageObject> object) override;

private:
    void AddCopy(const CObjectRecord& record, bool selected);
    // Decodes a copy's picture again for `density` device pixels per page
    // pixel; false when it keeps its own (the screen's) decode.
    bool LoadFiner(CPageObject& copy, double density) const;

    RECT page_;
    bool editingLimit_ = false;
    CFinerDecodes* decodes_ = nullptr;
    bool deviceSize_ = false;
    ImageAllocator allocator_;
    std::vector<std::unique_ptr<CPageObject>> copies_;
    // In drawing order: copies and shown objects.
    std::vector<CPageObject*> drawn_;
};
