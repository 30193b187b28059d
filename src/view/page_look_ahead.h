// The look-ahead of playback: while a page waits, the disc pictures of the
// page that comes next are decoded at the level their refinement will read,
// on the image-disc library's worker threads. The page's build then finds
// them decoded; the order of its idle steps and what reaches the screen are
// the same as without.
#pragma once

#include <string>
#include <vector>

#include "view/playback_controller.h"

class CAlbumFile;
class CAlbumPage;

class CPageLookAhead : public IPageLookAhead {
public:
    explicit CPageLookAhead(const CAlbumFile& album) : album_(album) {}
    ~CPageLookAhead() override;

    // What was read ahead for an earlier page goes first.
    void Prepare(uint32_t page) override;
    void Cancel() override;

    // The picture files and levels a page's build will read during
    // playback, in record order, each once.
    struct Read {
        std::string path;
        int32_t resolution;
        friend bool operator==(const Read&, const Read&) = default;
    };
    static std::vector<Read> ReadsOf(const CAlbumPage& page);

private:
    const CAlbumFile& album_;
};
