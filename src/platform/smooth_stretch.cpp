#include "platform/smooth_stretch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

// The resampling is separable: for each destination row the source rows it
// covers are summed into one row of pixels, which is then summed along
// itself into the destination pixels. Weights are 7-bit fractions that add up
// to exactly one, so that a flat colour stays exactly flat, and every sum is
// rounded back to 8 bits. On processors with SSSE3 (all x86-64 ones of the
// last fifteen years) the sums are byte multiply-adds, 16 bytes at a time;
// elsewhere the same integers are computed one by one.
namespace {

constexpr int kOne = 128; // weight 1.0

// Which source pixels each destination pixel of one axis reads, and how much.
struct Taps {
    int count = 0;          // taps per pixel: a multiple of `group`
    size_t stride = 0;      // bytes of weights per pixel
    std::vector<int> first; // first source pixel of each destination pixel
    // Per destination pixel, per group of four taps: the four weights, four
    // times over (once for each byte of a pixel).
    std::vector<uint8_t> weights;
    const uint8_t* Of(int i) const { return &weights[size_t(i) * stride]; }
};

// The weight of tap k among a pixel's weights.
int WeightOf(const uint8_t* w, int k) {
    return w[4 * (k & ~3) + (k & 3)];
}

// Floor and ceiling of values well inside the range of int (without the
// library calls that they are on processors without SSE4.1).
int Floor(double v) {
    const int i = static_cast<int>(v);
    return i > v ? i - 1 : i;
}
int Ceil(double v) {
    const int i = static_cast<int>(v);
    return i < v ? i + 1 : i;
}

double SourceCentre(int i, double toStart, double step, double fromStart) {
    return fromStart + (i + 0.5 - toStart) * step;
}

// Destination pixels [i0, i0 + n) of [toStart, +toSize) from source pixels
// [fromStart, +fromSize), reading only source pixels [lo, hi); the tap count
// is rounded up to a multiple of `group`.
Taps MakeTaps(int i0, int n, double toStart, double toSize, double fromStart, double fromSize,
              int lo, int hi, int group) {
    Taps t;
    const double step = fromSize / toSize; // source pixels per destination pixel
    const bool reducing = step > 1.0;
    const int used = std::min(reducing ? static_cast<int>(std::ceil(step)) + 1 : 2, hi - lo);
    t.count = std::max(group, (used + group - 1) / group * group);
    const int groups = (t.count + 3) / 4;
    t.stride = size_t(groups) * 16;
    t.first.resize(static_cast<size_t>(n));
    t.weights.assign(static_cast<size_t>(n) * t.stride, 0);
    std::vector<double> w(static_cast<size_t>(t.count));
    std::vector<int> q(static_cast<size_t>(groups) * 4);
    for (int i = 0; i < n; ++i) {
        const double c = SourceCentre(i0 + i, toStart, step, fromStart);
        int a = 0;
        int b = 0;
        if (reducing) { // the area the pixel covers
            a = Floor(c - step / 2);
            b = Ceil(c + step / 2) - 1;
        } else { // its two neighbours
            a = Floor(c - 0.5);
            b = a + 1;
        }
        const int start = std::clamp(a, lo, hi - used);
        std::fill(w.begin(), w.end(), 0.0);
        double sum = 0;
        // Pixels beyond [lo, hi) read its edge pixels: each side's share in one.
        for (int j = std::max(a, lo - 1); j <= std::min(b, hi); ++j) {
            const double left = j < lo ? -1e300 : double(j);
            const double right = j >= hi ? 1e300 : j + 1.0;
            const double v = reducing ? std::min(c + step / 2, right) - std::max(c - step / 2, left)
                                      : 1.0 - std::abs(j + 0.5 - c);
            if (v <= 0)
                continue;
            const int k = std::clamp(std::clamp(j, lo, hi - 1) - start, 0, used - 1);
            w[static_cast<size_t>(k)] += v;
            sum += v;
        }
        if (sum <= 0) {
            w[0] = 1;
            sum = 1;
        }
        // Weights that add up to one exactly.
        const double scale = kOne / sum;
        int total = 0;
        int largest = 0;
        for (int k = 0; k < used; ++k) {
            q[size_t(k)] = static_cast<int>(w[size_t(k)] * scale + 0.5);
            total += q[size_t(k)];
            if (q[size_t(k)] > q[size_t(largest)])
                largest = k;
        }
        q[size_t(largest)] += kOne - total;
        t.first[size_t(i)] = start;
        uint8_t* out = &t.weights[size_t(i) * t.stride];
        for (int k = 0; k < used; ++k) {
            uint8_t* group = out + 16 * (k / 4) + k % 4;
            group[0] = group[4] = group[8] = group[12] = static_cast<uint8_t>(q[size_t(k)]);
        }
    }
    return t;
}

// A mapping rectangle of sizes and places that bitmaps can have.
bool Usable(const QRectF& r) {
    constexpr double kFar = 1 << 24;
    auto near = [](double v) { return std::isfinite(v) && std::abs(v) < kFar; };
    return near(r.x()) && near(r.y()) && near(r.width()) && near(r.height()) && r.width() > 0 &&
           r.height() > 0;
}

uint8_t Rounded(int sum) {
    return static_cast<uint8_t>((sum + kOne / 2) >> 7);
}

// One destination row's worth of source rows summed: `bytes` bytes from
// each of the `count` rows at `rows`, weights `w` (a group of 4 per tap).
void SumRowsPlain(const uint8_t* const* rows, int count, const uint8_t* w, int from, int bytes,
                  uint8_t* out) {
    for (int i = from; i < bytes; ++i) {
        int sum = 0;
        for (int k = 0; k < count; ++k)
            sum += rows[k][i] * WeightOf(w, k);
        out[i] = Rounded(sum);
    }
}

// The destination pixels [from, n) of one row from the summed row (which
// starts at source pixel x0); opaque unless `Alpha`, when the alpha byte is
// summed as the colours are.
template <bool Alpha>
void SumPixelsPlain(const uint8_t* row, const Taps& taps, int x0, int from, int n, uint32_t* out) {
    for (int x = from; x < n; ++x) {
        const uint8_t* p = row + size_t(taps.first[size_t(x)] - x0) * 4;
        const uint8_t* w = taps.Of(x);
        uint32_t pixel = Alpha ? 0u : 0xFF000000u;
        for (int c = 0; c < (Alpha ? 4 : 3); ++c) {
            int sum = 0;
            for (int k = 0; k < taps.count; ++k)
                sum += p[4 * k + c] * WeightOf(w, k);
            pixel |= uint32_t(Rounded(sum)) << (8 * c);
        }
        out[x] = pixel;
    }
}

#if defined(__x86_64__) || defined(__i386__)
#define MOBRA_SSSE3 __attribute__((target("ssse3")))

// The byte multiply-add takes one operand unsigned and one signed: the
// weights (up to 128) are the unsigned one, and the pixel bytes are taken
// less 128. As the weights add up to 128, adding 128 * 128 back (with half of
// 128 to round) gives the plain weighted sum.
constexpr int16_t kUnbias = 128 * 128 + kOne / 2;

// `Fixed` is the tap count where it is known when compiled (the usual few),
// else 0.
template <int Fixed>
MOBRA_SSSE3 void SumRowsSsse3(const uint8_t* const* rows, int runtimeCount, const uint8_t* w,
                              int bytes, uint8_t* out) {
    const int count = Fixed ? Fixed : runtimeCount;
    const __m128i unbias = _mm_set1_epi16(kUnbias);
    const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80));
    // The weights of each pair of rows side by side, for every 16-bit lane.
    auto pair = [&](int k) {
        return static_cast<int16_t>((WeightOf(w, k + 1) << 8) | WeightOf(w, k));
    };
    __m128i fixedPairs[Fixed ? Fixed / 2 : 1];
    if constexpr (Fixed != 0)
        for (int k = 0; k < Fixed; k += 2)
            fixedPairs[k / 2] = _mm_set1_epi16(pair(k));
    int i = 0;
    for (; i + 16 <= bytes; i += 16) {
        __m128i lo = _mm_setzero_si128(), hi = lo;
        for (int k = 0; k < count; k += 2) {
            const __m128i weights = Fixed ? fixedPairs[k / 2] : _mm_set1_epi16(pair(k));
            const __m128i a =
                _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + i)), bias);
            const __m128i b = _mm_xor_si128(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k + 1] + i)), bias);
            lo = _mm_add_epi16(lo, _mm_maddubs_epi16(weights, _mm_unpacklo_epi8(a, b)));
            hi = _mm_add_epi16(hi, _mm_maddubs_epi16(weights, _mm_unpackhi_epi8(a, b)));
        }
        lo = _mm_srli_epi16(_mm_add_epi16(lo, unbias), 7);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, unbias), 7);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
    SumRowsPlain(rows, count, w, i, bytes, out);
}

// The four sums of one destination pixel, two to a 16-bit lane pair.
template <int Fixed>
MOBRA_SSSE3 __attribute__((always_inline)) inline __m128i
PixelSums(const uint8_t* p, const uint8_t* w, int runtimeCount) {
    const int count = Fixed ? Fixed : runtimeCount;
    // The four pixels of a group of taps, byte by byte of the pixel.
    const __m128i byChannel = _mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80));
    __m128i sum = _mm_setzero_si128();
    for (int k = 0; k < count; k += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * k));
        const __m128i weights = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 4 * k));
        sum = _mm_add_epi16(
            sum,
            _mm_maddubs_epi16(weights, _mm_xor_si128(_mm_shuffle_epi8(four, byChannel), bias)));
    }
    return sum;
}

template <int Fixed, bool Alpha>
MOBRA_SSSE3 void SumPixelsSsse3(const uint8_t* row, const Taps& taps, int x0, int from, int n,
                                uint32_t* out) {
    const int* const first = taps.first.data();
    const uint8_t* const weights = taps.weights.data();
    const int count = taps.count;
    const size_t stride = taps.stride;
    const __m128i unbias = _mm_set1_epi16(kUnbias);
    const __m128i opaque = _mm_set1_epi32(Alpha ? 0 : static_cast<int>(0xFF000000u));
#define MOBRA_SUMS(x)                                                                              \
    PixelSums<Fixed>(row + size_t(first[x] - x0) * 4, weights + size_t(x) * stride, count)
    int x = from;
    for (; x + 4 <= n; x += 4) {
        __m128i ab = _mm_hadd_epi16(MOBRA_SUMS(x), MOBRA_SUMS(x + 1));
        __m128i cd = _mm_hadd_epi16(MOBRA_SUMS(x + 2), MOBRA_SUMS(x + 3));
#undef MOBRA_SUMS
        ab = _mm_srli_epi16(_mm_add_epi16(ab, unbias), 7);
        cd = _mm_srli_epi16(_mm_add_epi16(cd, unbias), 7);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_or_si128(_mm_packus_epi16(ab, cd), opaque));
    }
    SumPixelsPlain<Alpha>(row, taps, x0, x, n, out);
}

#define MOBRA_AVX2 __attribute__((target("avx2")))

// The same sums 32 bytes (rows) or two pixels (along a row) at a time.
template <int Fixed>
MOBRA_AVX2 void SumRowsAvx2(const uint8_t* const* rows, int runtimeCount, const uint8_t* w,
                            int bytes, uint8_t* out) {
    const int count = Fixed ? Fixed : runtimeCount;
    const __m256i unbias = _mm256_set1_epi16(kUnbias);
    const __m256i bias = _mm256_set1_epi8(static_cast<char>(0x80));
    auto pair = [&](int k) {
        return static_cast<int16_t>((WeightOf(w, k + 1) << 8) | WeightOf(w, k));
    };
    __m256i fixedPairs[Fixed ? Fixed / 2 : 1];
    if constexpr (Fixed != 0)
        for (int k = 0; k < Fixed; k += 2)
            fixedPairs[k / 2] = _mm256_set1_epi16(pair(k));
    int i = 0;
    for (; i + 32 <= bytes; i += 32) {
        __m256i lo = _mm256_setzero_si256(), hi = lo;
        for (int k = 0; k < count; k += 2) {
            const __m256i weights = Fixed ? fixedPairs[k / 2] : _mm256_set1_epi16(pair(k));
            const __m256i a = _mm256_xor_si256(
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[k] + i)), bias);
            const __m256i b = _mm256_xor_si256(
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[k + 1] + i)), bias);
            lo = _mm256_add_epi16(lo, _mm256_maddubs_epi16(weights, _mm256_unpacklo_epi8(a, b)));
            hi = _mm256_add_epi16(hi, _mm256_maddubs_epi16(weights, _mm256_unpackhi_epi8(a, b)));
        }
        lo = _mm256_srli_epi16(_mm256_add_epi16(lo, unbias), 7);
        hi = _mm256_srli_epi16(_mm256_add_epi16(hi, unbias), 7);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo, hi));
    }
    SumRowsPlain(rows, count, w, i, bytes, out);
}

// Pixels of four taps (one group, the weights of neighbours side by side).
template <bool Alpha>
MOBRA_AVX2 void SumPixelsAvx2(const uint8_t* row, const Taps& taps, int x0, int n, uint32_t* out) {
    const int* const first = taps.first.data();
    const uint8_t* const weights = taps.weights.data();
    const __m256i byChannel =
        _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1, 5, 9,
                         13, 2, 6, 10, 14, 3, 7, 11, 15);
    const __m256i bias = _mm256_set1_epi8(static_cast<char>(0x80));
    const __m256i unbias = _mm256_set1_epi16(kUnbias);
    const __m256i opaque = _mm256_set1_epi32(Alpha ? 0 : static_cast<int>(0xFF000000u));
    const __m256i inOrder = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    // The sums of pixels x and x + 1, one to a 128-bit half.
    auto sums = [&](int x) MOBRA_AVX2 {
        const __m256i two = _mm256_inserti128_si256(
            _mm256_castsi128_si256(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + size_t(first[x] - x0) * 4))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + size_t(first[x + 1] - x0) * 4)),
            1);
        const __m256i w =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + size_t(x) * 16));
        return _mm256_maddubs_epi16(w, _mm256_xor_si256(_mm256_shuffle_epi8(two, byChannel), bias));
    };
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        // Halves: (x, x + 2 | x + 1, x + 3) and (x + 4, x + 6 | x + 5, x + 7).
        __m256i a = _mm256_hadd_epi16(sums(x), sums(x + 2));
        __m256i b = _mm256_hadd_epi16(sums(x + 4), sums(x + 6));
        a = _mm256_srli_epi16(_mm256_add_epi16(a, unbias), 7);
        b = _mm256_srli_epi16(_mm256_add_epi16(b, unbias), 7);
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(a, b), inOrder);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_or_si256(bytes, opaque));
    }
    SumPixelsSsse3<4, Alpha>(row, taps, x0, x, n, out);
}
#endif

void SumRows(const uint8_t* const* rows, int count, const uint8_t* w, int bytes, uint8_t* out) {
#if defined(__x86_64__) || defined(__i386__)
    if (SmoothKernels() >= Kernels::Avx2)
        return count == 2   ? SumRowsAvx2<2>(rows, count, w, bytes, out)
               : count == 4 ? SumRowsAvx2<4>(rows, count, w, bytes, out)
                            : SumRowsAvx2<0>(rows, count, w, bytes, out);
    if (SmoothKernels() >= Kernels::Ssse3)
        return count == 2   ? SumRowsSsse3<2>(rows, count, w, bytes, out)
               : count == 4 ? SumRowsSsse3<4>(rows, count, w, bytes, out)
                            : SumRowsSsse3<0>(rows, count, w, bytes, out);
#endif
    SumRowsPlain(rows, count, w, 0, bytes, out);
}

template <bool Alpha>
void SumPixels(const uint8_t* row, const Taps& taps, int x0, int n, uint32_t* out) {
#if defined(__x86_64__) || defined(__i386__)
    if (taps.count == 4 && SmoothKernels() >= Kernels::Avx2)
        return SumPixelsAvx2<Alpha>(row, taps, x0, n, out);
    if (SmoothKernels() >= Kernels::Ssse3)
        return taps.count == 4 ? SumPixelsSsse3<4, Alpha>(row, taps, x0, 0, n, out)
                               : SumPixelsSsse3<0, Alpha>(row, taps, x0, 0, n, out);
#endif
    SumPixelsPlain<Alpha>(row, taps, x0, 0, n, out);
}

} // namespace

Kernels& SmoothKernels() {
#if defined(__x86_64__) || defined(__i386__)
    static Kernels best = __builtin_cpu_supports("avx2")    ? Kernels::Avx2
                          : __builtin_cpu_supports("ssse3") ? Kernels::Ssse3
                                                            : Kernels::Plain;
#else
    static Kernels best = Kernels::Plain;
#endif
    return best;
}

uint64_t& SmoothResampledPixels() {
    thread_local uint64_t pixels = 0;
    return pixels;
}

void PixelsWithCentresIn(double lo, double hi, int* first, int* last) {
    *first = static_cast<int>(std::ceil(lo - 0.5));
    *last = std::max(*first, static_cast<int>(std::ceil(hi - 0.5)));
}

int LastSourcePixel(int i, double toStart, double toSize, double fromStart, double fromSize) {
    const double step = fromSize / toSize;
    const double c = SourceCentre(i, toStart, step, fromStart);
    return step > 1.0 ? Ceil(c + step / 2) - 1 : Floor(c - 0.5) + 1;
}

bool SmoothResample(QImage& dst, const QRect& writeIn, const QRectF& to, const QImage& src,
                    const QRectF& from, const QRect& clampIn) {
    if (dst.depth() != 32 || src.depth() != 32 || !Usable(to) || !Usable(from))
        return false;
    const QRect write = writeIn & dst.rect();
    const QRect clamp = clampIn & src.rect();
    if (write.isEmpty() || clamp.isEmpty())
        return false;
    // Pixels written far outside `to` would each read the whole of `from`.
    const double spanX = double(write.width()) * std::min(from.width() / to.width() + 2, 1e9);
    const double spanY = double(write.height()) * std::min(from.height() / to.height() + 2, 1e9);
    if (spanX > double(int64_t{1} << 26) || spanY > double(int64_t{1} << 26))
        return false;
    SmoothResampledPixels() += uint64_t(write.width()) * uint64_t(write.height());
    const Taps across = MakeTaps(write.left(), write.width(), to.x(), to.width(), from.x(),
                                 from.width(), clamp.left(), clamp.right() + 1, 4);
    const Taps down = MakeTaps(write.top(), write.height(), to.y(), to.height(), from.y(),
                               from.height(), clamp.top(), clamp.bottom() + 1, 2);
    const auto [lowest, highest] = std::minmax_element(across.first.begin(), across.first.end());
    const int x0 = *lowest;
    const int x1 = std::min(*highest + across.count, clamp.right() + 1);
    const int bytes = (x1 - x0) * 4;
    // The taps that run past the clamp's edge read its edge pixel: the row
    // goes on with copies of its last pixel.
    const int spare = across.count;
    std::vector<uint8_t> row(static_cast<size_t>(bytes) + 4 * static_cast<size_t>(spare));
    std::vector<const uint8_t*> rows(static_cast<size_t>(down.count));
    uint8_t* const base = dst.bits(); // detaches once, before the loop
    const qsizetype pitch = dst.bytesPerLine();
    // Premultiplied pixels are averaged as they are, alpha with the colours.
    const bool alpha = dst.format() == QImage::Format_ARGB32_Premultiplied &&
                       src.format() == QImage::Format_ARGB32_Premultiplied;
    for (int y = 0; y < write.height(); ++y) {
        for (int k = 0; k < down.count; ++k) {
            const int sy = std::min(down.first[size_t(y)] + k, clamp.bottom());
            rows[size_t(k)] = src.constScanLine(sy) + size_t(x0) * 4;
        }
        SumRows(rows.data(), down.count, down.Of(y), bytes, row.data());
        for (int k = 0; k < spare; ++k)
            std::memcpy(row.data() + bytes + 4 * k, row.data() + bytes - 4, 4);
        auto* out = reinterpret_cast<uint32_t*>(base + (write.top() + y) * pitch) + write.left();
        if (alpha)
            SumPixels<true>(row.data(), across, x0, write.width(), out);
        else
            SumPixels<false>(row.data(), across, x0, write.width(), out);
    }
    return true;
}

bool SmoothStretch(QImage& dst, const QRectF& to, const QImage& src, const QRect& from) {
    int left = 0, right = 0, top = 0, bottom = 0;
    PixelsWithCentresIn(to.left(), to.right(), &left, &right);
    PixelsWithCentresIn(to.top(), to.bottom(), &top, &bottom);
    const QRect write(left, top, right - left, bottom - top);
    if (to == QRectF(write) && write.size() == from.size() && src.rect().contains(from) &&
        dst.depth() == 32 && src.depth() == 32 && dst.hasAlphaChannel() == src.hasAlphaChannel()) {
        // One size: a plain copy of what lies inside the destination.
        const QRect inside = write & dst.rect();
        if (inside.isEmpty())
            return false;
        const QPoint shift = from.topLeft() - write.topLeft();
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            std::memcpy(dst.scanLine(y) + size_t(inside.left()) * 4,
                        src.constScanLine(y + shift.y()) + size_t(inside.left() + shift.x()) * 4,
                        size_t(inside.width()) * 4);
        return true;
    }
    return SmoothResample(dst, write, to, src, QRectF(from), from);
}

QImage SmoothScaled(const QImage& src, const QRect& from, const QSize& size) {
    if (size.isEmpty())
        return QImage();
    QImage out(size, QImage::Format_RGB32);
    if (out.isNull() || !SmoothStretch(out, QRectF(out.rect()), src, from))
        return QImage();
    return out;
}
