#include "view/photo_album_layout.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cmath>

#include "imaging/disc_overview.h"
#include "objects/caption_item.h"
#include "view/dovu_doc.h"

namespace {

// The share of the page's shorter side left free around the photos, and
// between them.
constexpr double kMarginShare = 0.05;
constexpr double kGapShare = 0.03;
// The first page's title band, as a share of the page's height.
constexpr double kTitleShare = 0.17;
// What one more photo on a page is worth against covering the page: pages
// of several photos are preferred while they fill the page nearly as well.
constexpr double kPhotoBonus = 0.05;
// A photo smaller than this share of the page area makes a page poor.
constexpr double kSmallestShare = 0.07;
// What photos of unequal sizes cost: arrangements of one size are calmer.
constexpr double kUnevenCost = 0.5;
// What one more page costs: about what a page of one photo is worth, so that
// a photo has a page of its own only where the others would not fit it well.
constexpr double kPageCost = 1.0;
constexpr qsizetype kTitleChars = 80;

// Every way to cut `n` photos into consecutive groups (rows or columns).
std::vector<std::vector<int>> Compositions(int n) {
    std::vector<std::vector<int>> out;
    for (unsigned cuts = 0; cuts < (1u << (n - 1)); ++cuts) {
        std::vector<int> sizes{1};
        for (int i = 1; i < n; ++i) {
            if (cuts & (1u << (i - 1)))
                sizes.push_back(1);
            else
                ++sizes.back();
        }
        out.push_back(std::move(sizes));
    }
    return out;
}

// The photos in rows of `sizes`, each row as wide as the area allows, the
// whole shrunk to the area's height and centred.
CPhotoAlbumLayout::Arrangement InRows(const std::vector<double>& aspects,
                                      const std::vector<int>& sizes, const QRectF& area,
                                      double gap) {
    CPhotoAlbumLayout::Arrangement a;
    const double rowsGap = gap * double(sizes.size() - 1);
    if (area.height() <= rowsGap)
        return a;
    std::vector<double> heights;
    double total = 0;
    size_t at = 0;
    for (int s : sizes) {
        double sum = 0;
        for (int i = 0; i < s; ++i)
            sum += aspects[at + size_t(i)];
        const double free = area.width() - gap * (s - 1);
        if (free <= 0 || sum <= 0)
            return a;
        heights.push_back(free / sum);
        total += heights.back();
        at += size_t(s);
    }
    const double scale = std::min(1.0, (area.height() - rowsGap) / total);
    double y = area.top() + (area.height() - (total * scale + rowsGap)) / 2;
    at = 0;
    double covered = 0, smallest = 1;
    for (size_t r = 0; r < sizes.size(); ++r) {
        const double h = heights[r] * scale;
        double width = gap * (sizes[r] - 1);
        for (int i = 0; i < sizes[r]; ++i)
            width += aspects[at + size_t(i)] * h;
        double x = area.left() + (area.width() - width) / 2;
        for (int i = 0; i < sizes[r]; ++i) {
            const double w = aspects[at + size_t(i)] * h;
            a.rects.emplace_back(x, y, w, h);
            covered += w * h;
            smallest = std::min(smallest, w * h / (area.width() * area.height()));
            x += w + gap;
        }
        at += size_t(sizes[r]);
        y += h + gap;
    }
    a.coverage = covered / (area.width() * area.height());
    a.smallest = smallest;
    a.score = a.coverage - kUnevenCost * (1.0 - smallest * double(a.rects.size()) / a.coverage);
    return a;
}

RECT ToRect(const QRectF& r) {
    return MakeRect(int32_t(std::lround(r.left())), int32_t(std::lround(r.top())),
                    int32_t(std::lround(r.right())), int32_t(std::lround(r.bottom())));
}

AnsiString ToAnsi(const QString& text) {
    // A character that the album's texts cannot hold shows as '?'; the
    // caption is the person's to edit.
    QString kept;
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        AnsiString probe;
        kept += AnsiString::FromQString(one, probe) ? one : QStringLiteral("?");
    }
    AnsiString out;
    AnsiString::FromQString(kept, out);
    return out;
}

LOGFONT TitleFont(int32_t height) {
    LOGFONT f = CCaptionItem::DefaultFont(int16_t(height));
    f.lfHeight = -height;
    f.lfWeight = FW_BOLD;
    // A face name as album files hold it; the program maps it to a Gothic font.
    const AnsiString face = AnsiString::Literal("Ｐゴシック"); // not translated: a face name
    SetFaceName(f, face.data(), face.size());
    return f;
}

} // namespace

CPhotoAlbumLayout::CPhotoAlbumLayout(const RECT& page, uint32_t maxPages)
    : page_(page), maxPages_(std::max<uint32_t>(maxPages, 1)) {
    const double side = std::min(page.Width(), page.Height());
    margin_ = side * kMarginShare;
    gap_ = side * kGapShare;
}

const std::vector<COLORREF>& CPhotoAlbumLayout::Palette() {
    static const std::vector<COLORREF> colours = {
        RGB(238, 230, 214), // cream
        RGB(212, 226, 236), // pale blue
        RGB(224, 234, 214), // pale green
        RGB(240, 224, 222), // rose
        RGB(64, 68, 76),    // charcoal
        RGB(230, 222, 240), // lavender
    };
    return colours;
}

double CPhotoAlbumLayout::Aspect(const AlbumPhoto& photo) {
    const Trimming& t = photo.photoArea;
    const bool sideways = QuarterTurns(photo.orientation) % 2 == 1;
    const double w = t.t0 + t.t2 - 1.0, h = t.t1 + t.t3 - 1.0;
    const double picture = sideways ? 2.0 / 3.0 : 3.0 / 2.0;
    if (w <= 0 || h <= 0)
        return picture;
    return picture * w / h;
}

QString CPhotoAlbumLayout::DateRange(const std::vector<AlbumPhoto>& photos) {
    std::optional<PhotoDate> first, last;
    for (const AlbumPhoto& p : photos) {
        if (!p.taken)
            continue;
        if (!first || *p.taken < *first)
            first = p.taken;
        if (!last || *p.taken > *last)
            last = p.taken;
    }
    if (!first)
        return {};
    auto day = [](const PhotoDate& d) {
        return QStringLiteral("%1/%2/%3")
            .arg(d.year, 4, 10, QLatin1Char('0'))
            .arg(d.month, 2, 10, QLatin1Char('0'))
            .arg(d.day, 2, 10, QLatin1Char('0'));
    };
    const QString a = day(*first), b = day(*last);
    return a == b ? a : a + QStringLiteral(" - ") + b;
}

CPhotoAlbumLayout::Arrangement CPhotoAlbumLayout::Arrange(const std::vector<double>& aspects,
                                                          const QRectF& area, double gap) {
    Arrangement best;
    if (aspects.empty() || area.width() <= 0 || area.height() <= 0)
        return best;
    // Columns are rows of the area turned on its side.
    std::vector<double> turned;
    for (double a : aspects)
        turned.push_back(1.0 / a);
    const QRectF across(area.top(), area.left(), area.height(), area.width());
    for (const std::vector<int>& sizes : Compositions(int(aspects.size()))) {
        Arrangement rows = InRows(aspects, sizes, area, gap);
        if (!rows.rects.empty() && (best.rects.empty() || rows.score > best.score))
            best = std::move(rows);
        if (sizes.size() == 1)
            continue; // a single column is a row of turned photos: tried as rows
        Arrangement columns = InRows(turned, sizes, across, gap);
        if (!columns.rects.empty() && (best.rects.empty() || columns.score > best.score)) {
            for (QRectF& r : columns.rects)
                r = QRectF(r.top(), r.left(), r.height(), r.width());
            best = std::move(columns);
        }
    }
    return best;
}

double CPhotoAlbumLayout::PageScore(const std::vector<double>& aspects, size_t first, int n,
                                    const QRectF& area) const {
    const std::vector<double> group(aspects.begin() + long(first),
                                    aspects.begin() + long(first) + n);
    const Arrangement a = Arrange(group, area, gap_);
    if (a.rects.empty())
        return -1e9;
    double score = a.score + kPhotoBonus * (n - 1) - kPageCost;
    if (n > 1 && a.smallest < kSmallestShare)
        score -= 1.0;
    return score;
}

std::vector<int> CPhotoAlbumLayout::PageCounts(const std::vector<double>& aspects, size_t count,
                                               const QRectF& first, const QRectF& other) const {
    // The best sum of page scores for the first i photos on exactly k pages;
    // of every page count that can hold them, the best.
    constexpr double kNone = -1e18;
    const size_t most = std::min<size_t>(maxPages_, count);
    std::vector<std::vector<double>> best(most + 1, std::vector<double>(count + 1, kNone));
    std::vector<std::vector<int>> took(most + 1, std::vector<int>(count + 1, 0));
    for (int n = 1; n <= kMaxPerPage && size_t(n) <= count; ++n) {
        best[1][size_t(n)] = PageScore(aspects, 0, n, first);
        took[1][size_t(n)] = n;
    }
    std::vector<std::array<double, kMaxPerPage + 1>> scores(count);
    for (size_t i = 0; i < count; ++i)
        for (int n = 1; n <= kMaxPerPage && i + size_t(n) <= count; ++n)
            scores[i][size_t(n)] = PageScore(aspects, i, n, other);
    for (size_t k = 2; k <= most; ++k)
        for (size_t i = k; i <= count && i <= k * kMaxPerPage; ++i)
            for (int n = 1; n <= kMaxPerPage && size_t(n) < i; ++n) {
                const double before = best[k - 1][i - size_t(n)];
                if (before == kNone)
                    continue;
                const double v = before + scores[i - size_t(n)][size_t(n)];
                if (v > best[k][i]) {
                    best[k][i] = v;
                    took[k][i] = n;
                }
            }
    size_t pages = 0;
    for (size_t k = 1; k <= most; ++k)
        if (best[k][count] != kNone && (pages == 0 || best[k][count] > best[pages][count]))
            pages = k;
    std::vector<int> counts(pages);
    for (size_t k = pages, i = count; k >= 1; --k) {
        counts[k - 1] = took[k][i];
        i -= size_t(took[k][i]);
    }
    return counts;
}

PhotoAlbumPlan CPhotoAlbumLayout::Lay(const QString& title,
                                      const std::vector<AlbumPhoto>& photos) const {
    PhotoAlbumPlan plan;
    std::vector<double> aspects;
    for (const AlbumPhoto& p : photos)
        aspects.push_back(Aspect(p));
    const QRectF whole(page_.left, page_.top, page_.Width(), page_.Height());
    const QRectF content = whole.adjusted(margin_, margin_, -margin_, -margin_);
    const double band = page_.Height() * kTitleShare;

    const QRectF titled = content.adjusted(0, band, 0, 0);
    const size_t fit = std::min<size_t>(photos.size(), size_t(maxPages_) * kMaxPerPage);
    std::vector<int> counts = PageCounts(aspects, fit, titled, content);
    if (counts.empty())
        counts.push_back(0); // the title alone
    size_t next = 0;
    for (uint32_t n = 1; n <= counts.size(); ++n) {
        CAlbumPage page(n);
        MountRecord mount = NewMountRecord(page_);
        const std::vector<COLORREF>& palette = Palette();
        mount.backgroundColor = palette[(n - 1) % palette.size()];
        mount.pattern = 0; // the plain colour
        page.records.emplace_back(mount);
        if (n == 1) {
            const QString dates = DateRange(photos);
            CaptionRecord caption;
            // Well within a caption's 240 bytes.
            const QString name = title.left(kTitleChars);
            caption.text = ToAnsi(dates.isEmpty() ? name : name + QStringLiteral("\r\n") + dates);
            const int32_t size = std::max<int32_t>(12, int32_t(band / 3.2));
            caption.font = TitleFont(size);
            caption.textColor = RGB(48, 40, 32);
            const RECT box =
                CCaptionItem::LayoutBox(caption.text, caption.font, int16_t(size), 0, 0);
            const int32_t left = page_.left + (page_.Width() - box.Width()) / 2;
            const int32_t top = int32_t(content.top() + (band - box.Height()) / 2);
            caption.rect = MakeRect(left, top, left + box.Width(), top + box.Height());
            page.records.emplace_back(caption);
        }
        const int count = counts[n - 1];
        const std::vector<double> group(aspects.begin() + long(next),
                                        aspects.begin() + long(next) + count);
        const Arrangement a = Arrange(group, n == 1 ? titled : content, gap_);
        for (int i = 0; i < count && size_t(i) < a.rects.size(); ++i) {
            const AlbumPhoto& photo = photos[next + size_t(i)];
            PictureRecord p;
            p.frame.rect = ToRect(a.rects[size_t(i)]);
            p.frame.frameShape = kShapeSquare;
            p.frame.frameWidth = kFrameThin;
            p.frame.frameColor = RGB(255, 255, 255);
            const double inner = double(p.frame.rect.Width() - 2 * kFrameThin) /
                                 std::max(1, p.frame.rect.Height() - 2 * kFrameThin);
            p.frame.trimming = FillingTrimming(photo.photoArea, photo.orientation, inner);
            p.imageNumber = photo.imageNumber;
            p.orientation = photo.orientation;
            page.records.emplace_back(p);
        }
        next += size_t(count);
        plan.pages.push_back(std::move(page));
    }
    plan.placed = next;
    plan.leftOut = photos.size() - next;
    return plan;
}
