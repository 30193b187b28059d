/*
 * Supplies each album limit as a number and as a message. The message takes its number from
 * AlbumLimitValue, so the two agree.
 */
#include "album/album_limits.h"

#include "album/album_types.h"
#include "platform/string_table.h"

int AlbumLimitValue(AlbumLimit limit) {
    switch (limit) {
    case AlbumLimit::Pages:
        return static_cast<int>(PagesMax);
    case AlbumLimit::Pictures:
        return PicturesPerPageMax;
    case AlbumLimit::Captions:
        return CaptionsPerPageMax;
    }
    return 0;
}

QString AlbumLimitMessage(AlbumLimit limit) {
    // Each message is two strings joined around the number: 2019/2020,
    // 2021/2022, 2023/2024.
    const int first = 2019 + 2 * static_cast<int>(limit);
    // Depends on the enum's order: Captions is 2, so first is 2019 + 4 = 2023.
    return LoadString(first) + QString::number(AlbumLimitValue(limit)) + LoadString(first + 1);
}
