/*
 * Answers what a record's kind, rectangle and frame are by visiting the sub-record it holds, so
 * nothing is stored twice and the answers follow the variant.
 */
#include "album/album_records.h"

#include <type_traits>

PageObjectKind CObjectRecord::Kind() const {
    return std::visit([](const auto& sub) { return std::decay_t<decltype(sub)>::kKind; }, sub_);
}

namespace {
// Chosen at compile time: framed kinds keep their rectangle inside `frame`, mounts and captions
// hold it directly.
template <typename Sub> auto& RectOf(Sub& sub) {
    if constexpr (requires { sub.frame; })
        return sub.frame.rect;
    else
        return sub.rect;
}
// The pointer's constness follows Sub, and the null is cast because a bare nullptr cannot be
// deduced as auto*.
template <typename Sub> auto* FrameOf(Sub& sub) {
    using Frame = std::conditional_t<std::is_const_v<Sub>, const FrameAttributes, FrameAttributes>;
    if constexpr (requires { sub.frame; })
        return static_cast<Frame*>(&sub.frame);
    else
        return static_cast<Frame*>(nullptr);
}
} // namespace

const RECT& CObjectRecord::Rect() const {
    return std::visit([](const auto& sub) -> const RECT& { return RectOf(sub); }, sub_);
}

RECT& CObjectRecord::Rect() {
    return std::visit([](auto& sub) -> RECT& { return RectOf(sub); }, sub_);
}

const FrameAttributes* CObjectRecord::Frame() const {
    return std::visit([](const auto& sub) -> const FrameAttributes* { return FrameOf(sub); }, sub_);
}

FrameAttributes* CObjectRecord::Frame() {
    return std::visit([](auto& sub) -> FrameAttributes* { return FrameOf(sub); }, sub_);
}

// The name stays "unknown" when no kind matches; the returned strings are static, so callers free
// nothing.
const char* ObjectKindName(int kind) {
    const char* name = "unknown";
    ForRecordKind(kind, [&name]<typename Sub>(std::type_identity<Sub>) { name = Sub::kName; });
    return name;
}
