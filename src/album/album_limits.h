// The messages of the album limits (pages per album, pictures and captions
// per page), shown by the command that would exceed a limit.
#pragma once

#include <QString>

enum class AlbumLimit { Pages, Pictures, Captions };

// The limit's value (PagesMax, PicturesPerPageMax, CaptionsPerPageMax).
int AlbumLimitValue(AlbumLimit limit);
// "作成できるページは" + "80" + "ページです。" and the like, from the string table.
QString AlbumLimitMessage(AlbumLimit limit);
