// Generates the mount textures: seamless 128 x 128 grey tiles. Each pixel
// holds a level 0..15 as the grey 16 * level + 8, so that the mount's tinting
// rule reads the level back exactly (0 = the mount colour, 15 = near white).
// Most of each texture stays at low levels so the mount colour dominates.
//
//   mkpatterns OUTDIR
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace {

// Every pattern must repeat after a whole fraction of this size, or the tile shows a seam. The
// periods used below, such as 8, 16, 32 and 64, all divide 128.
constexpr int kSize = 128;
constexpr double kPi = 3.14159265358979323846;

// Unsigned arithmetic wraps by definition, so the same point and seed give the same value on each
// run.
uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Wrapping the coordinates makes the noise seamless: with period 16, column 16 becomes 0 and -1
// becomes 15. The second modulo is needed because % keeps the sign in C++. The result lies in 0 to
// 1, both included.
double Lattice(int x, int y, int period, uint32_t seed) {
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    return (Hash(x, y, seed) & 0xFFFF) / 65535.0;
}

// Value noise that repeats every kSize pixels; `cells` lattice cells per tile.
double Noise(double px, double py, int cells, uint32_t seed) {
    const double fx = px * cells / kSize, fy = py * cells / kSize;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    double tx = fx - x0, ty = fy - y0;
    // This curve is flat at 0 and 1, so no creases show along the cell borders; 0.25 becomes about
    // 0.156 and 0.5 stays.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const double a = Lattice(x0, y0, cells, seed), b = Lattice(x0 + 1, y0, cells, seed);
    const double c = Lattice(x0, y0 + 1, cells, seed), d = Lattice(x0 + 1, y0 + 1, cells, seed);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

// Each octave doubles the cells and halves the weight. Three octaves weigh 1, 0.5 and 0.25, and
// dividing by their sum, 1.75, keeps the result in 0 to 1. At least one octave is needed, or norm
// is zero.
double Fbm(double x, double y, int baseCells, int octaves, uint32_t seed) {
    double sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * Noise(x, y, baseCells << i, seed + i);
        norm += amp;
        amp *= 0.5;
    }
    return sum / norm;
}

// Halves round away from zero, so a texture's 0.5 becomes level 1. The limit of 15 keeps the grey
// at 248 or less, which fits a byte.
int Clamp(double level) {
    return std::clamp(static_cast<int>(std::lround(level)), 0, 15);
}

using Texture = std::function<double(int x, int y)>;

// The index also selects the entry in kResources, so both lists must keep the same order.
const Texture kTextures[12] = {
    // 0: plain
    [](int, int) { return 0.0; },
    // 1: fine paper grain
    [](int x, int y) { return 3.2 * Fbm(x, y, 16, 3, 11) - 0.4; },
    // 2: canvas weave
    [](int x, int y) {
        const double warp = 0.5 + 0.5 * std::sin(2 * kPi * x / 8.0);
        const double weft = 0.5 + 0.5 * std::sin(2 * kPi * y / 8.0);
        // Checks of 8 pixels alternate between the two thread directions. Sixteen of them fit
        // across, an even number, so the alternation carries on over the edge.
        const bool over = ((x / 8) + (y / 8)) % 2 == 0;
        return (over ? 4.5 * warp : 4.5 * weft) + 1.5 * Fbm(x, y, 32, 2, 21);
    },
    // 3: soft diagonal stripes
    [](int x, int y) {
        const double s = 0.5 + 0.5 * std::sin(2 * kPi * (x + y) / 16.0);
        return 4.5 * s * s + 0.8 * Fbm(x, y, 16, 2, 31);
    },
    // 4: polka dots
    [](int x, int y) {
        auto dot = [](int x, int y, int ox, int oy) {
            // The centres fall between pixels: for ox = 0, x = 15 gives -0.5 and x = 16 gives 0.5.
            // The second grid, shifted by 16 both ways, fills the gaps.
            const double dx = ((x - ox) % 32 + 32) % 32 - 16.0 + 0.5;
            const double dy = ((y - oy) % 32 + 32) % 32 - 16.0 + 0.5;
            return std::sqrt(dx * dx + dy * dy);
        };
        const double r = std::min(dot(x, y, 0, 0), dot(x, y, 16, 16));
        return r < 5.0 ? 7.0 : (r < 6.5 ? 3.5 : 0.5);
    },
    // 5: raised squares
    [](int x, int y) {
        const int cx = x % 16, cy = y % 16;
        const bool light = ((x / 16) + (y / 16)) % 2 == 0;
        // -1 isn't a level but marks the face of the square. The light edges are tested first, so
        // they win the corners they share with the dark ones.
        const double bevel = (cx == 0 || cy == 0) ? 5.0 : ((cx == 15 || cy == 15) ? 0.0 : -1);
        return bevel >= 0 ? bevel : (light ? 3.0 : 1.0);
    },
    // 6: brick wall
    [](int x, int y) {
        const int row = y / 16;
        // Odd rows move by half a brick, putting the joint at x = 16 instead of 0. The eight rows
        // keep this bond across the tile's edge.
        const int bx = (x + (row % 2) * 16) % 32;
        const bool mortar = (y % 16) < 2 || bx < 2;
        return mortar ? 7.0 : 0.3 + 2.5 * Fbm(x, y, 16, 3, 61 + row);
    },
    // 7: wood grain
    [](int x, int y) {
        const double n = Fbm(x, y, 4, 3, 71);
        // The noise bends the rings by up to three periods, and the cube below narrows the light
        // lines.
        const double ring = 0.5 + 0.5 * std::sin(2 * kPi * (y / 16.0 + 3.0 * n));
        return 5.5 * std::pow(ring, 3.0) + 0.8 * Fbm(x, y, 32, 1, 72);
    },
    // 8: marble
    [](int x, int y) {
        const double t = Fbm(x, y, 4, 4, 81);
        // Crossing the tile adds two whole turns in x or one in y, so the veins meet at the edges.
        // They appear where the sine is near zero.
        const double v = std::abs(std::sin(2 * kPi * (x / 64.0 + y / 128.0 + 2.5 * t)));
        return 8.0 * std::pow(1.0 - v, 6.0) + 1.5 * Fbm(x, y, 8, 3, 82);
    },
    // 9: linen
    [](int x, int y) {
        const double h = (y % 4 == 0) ? 2.5 : 0.0;
        const double v = (x % 4 == 0) ? 2.0 : 0.0;
        return h + v + 1.2 * Fbm(x, y, 32, 2, 91);
    },
    // 10: waves
    [](int x, int y) {
        const double phase = y / 16.0 + 0.25 * std::sin(2 * kPi * x / 64.0);
        const double s = 0.5 + 0.5 * std::sin(2 * kPi * phase);
        return 5.0 * std::pow(s, 4.0);
    },
    // 11: honeycomb
    [](int x, int y) {
        // Hexagon centres on a lattice that tiles 128 x 128 (4 x 4 columns).
        const double w = 32.0, hgt = 32.0;
        double best = 1e9, second = 1e9;
        // Copies shifted by a whole tile let centres beyond the edge count. Some centres come up
        // twice at the same distance, and d > best stops such a copy from passing as the second
        // nearest.
        for (int j = -1; j <= 4; ++j)
            for (int i = -1; i <= 4; ++i) {
                const double cx = i * w + ((j % 2 + 2) % 2) * w / 2;
                const double cy = j * hgt;
                for (int wx = -1; wx <= 1; ++wx)
                    for (int wy = -1; wy <= 1; ++wy) {
                        const double dx = x + 0.5 - (cx + wx * kSize);
                        const double dy = y + 0.5 - (cy + wy * kSize);
                        const double d = std::sqrt(dx * dx + dy * dy);
                        if (d < best) {
                            second = best;
                            best = d;
                        } else if (d < second && d > best) {
                            second = d;
                        }
                    }
            }
        // The two distances are almost equal near the border between two cells, which draws the
        // lines.
        return (second - best) < 2.5 ? 6.0 : 0.5;
    },
};

// Resource numbers of the twelve patterns on deeper displays.
constexpr int kResources[12] = {196, 322, 323, 324, 325, 334, 327, 328, 329, 330, 331, 332};

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkpatterns OUTDIR\n");
        return 1;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.exists() && !QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "mkpatterns: cannot make %s\n", argv[1]);
        return 2;
    }
    for (int n = 0; n < 12; ++n) {
        QImage image(kSize, kSize, QImage::Format_Grayscale8);
        for (int y = 0; y < kSize; ++y) {
            uchar* line = image.scanLine(y);
            for (int x = 0; x < kSize; ++x)
                line[x] = static_cast<uchar>(16 * Clamp(kTextures[n](x, y)) + 8);
        }
        const QString path = dir.filePath(QStringLiteral("pattern_%1.png").arg(kResources[n]));
        // The first failed write ends the run, and the tiles saved before it remain.
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "mkpatterns: cannot write %s\n", qPrintable(path));
            return 2;
        }
    }
    return 0;
}
