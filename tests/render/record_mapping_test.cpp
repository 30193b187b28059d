// The mapping between records and objects keeps every field: each field of
// each kind in turn, as the kind's field list names it, is changed, an object
// is built from the record and the record is made from the object again.
#include <gtest/gtest.h>

#include <string>

#include "album/support/album_fixture.h"
#include "objects/page_object.h"
#include "render/record_mapping.h"

namespace {

const RECT kPage{0, 0, 640, 480};

// Changes the field numbered `target` (in visiting order) to another value of
// its kind; `name` becomes its name.
struct ChangeField {
    size_t target;
    std::string& name;
    size_t at = 0;

    bool Here(const char* field) {
        if (at++ != target)
            return false;
        name = field;
        return true;
    }
    template <typename T> void Short(const char* n, T& v) {
        if (Here(n))
            v = static_cast<T>(v + 1);
    }
    template <typename T> void Int(const char* n, T& v) {
        if (Here(n))
            v += 1;
    }
    template <typename T> void UInt(const char* n, T& v) { Int(n, v); }
    void Color(const char* n, COLORREF& v) { Int(n, v); }
    void Rect(const char* n, RECT& v) {
        if (Here(n))
            v = RECT{v.left + 1, v.top + 2, v.right + 3, v.bottom + 4};
    }
    void Text(const char* n, AnsiString& v) {
        if (Here(n))
            v += 'X';
    }
    void Trim(const char* n, Trimming& v) {
        if (Here(n))
            v.t1 /= 2;
    }
    void Font(const char* n, LOGFONT& v) {
        if (Here(n))
            v.lfHeight -= 3;
    }
    void FrameCount(std::vector<AnimationFrame>&) {} // follows the frames
    void Frames(std::vector<AnimationFrame>& v) {
        if (Here("frames"))
            v.push_back(AnimationFrame{21, kOrientation270});
    }
};

size_t FieldCount(CObjectRecord record) {
    std::string name;
    ChangeField count{SIZE_MAX, name};
    std::visit([&count](auto& sub) { VisitFields(sub, count); }, record.Sub());
    return count.at;
}

TEST(RecordMapping, EveryFieldOfEveryKindReachesTheObjectAndComesBack) {
    const std::unique_ptr<CAlbumPage> page = album_fixture::FullPage(1);
    ASSERT_EQ(page->records.size(), std::variant_size_v<ObjectSubRecord>);
    for (const CObjectRecord& base : page->records) {
        for (size_t k = 0; k < FieldCount(base); ++k) {
            CObjectRecord changed = base;
            std::string field;
            std::visit([&](auto& sub) { VisitFields(sub, ChangeField{k, field}); }, changed.Sub());
            SCOPED_TRACE(std::string(ObjectKindName(base.Kind())) + "." + field);
            ASSERT_NE(changed, base);
            if (auto* mount = changed.Get<MountRecord>())
                mount->rect = kPage; // a mount always covers the page
            std::unique_ptr<CPageObject> object =
                MakeObjectFromRecord(DefaultObjectFactory(), changed, kPage);
            ASSERT_NE(object, nullptr);
            EXPECT_EQ(MakeObjectRecord(*object), changed);
        }
    }
}

} // namespace
