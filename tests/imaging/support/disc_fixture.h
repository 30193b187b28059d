// Small image discs for the disc-access tests, made with the image-disc
// library's own writer: velkon/overview.vkd with one thumbnail per entry and,
// when asked, the picture files velkon/IMAGES/imgNNNN.vkd.
#pragma once

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/drive_table.h"
#include "platform/file_io.h"
#include "vkd/vkd_jpeg.h"
#include "vkd/vkd_raster.h"
#include "vkd/vkd_writer.h"

namespace disc_fixture {

// Colours of the four quarters of a thumbnail (top left, top right, bottom
// left, bottom right), so that a turn can be told from the pixels.
struct Quarters {
    QRgb tl, tr, bl, br;
};

// Entry n (from 1) gets quarters that no other entry has.
inline Quarters QuartersOf(int entry) {
    const int v = (entry * 40) % 200 + 40;
    return Quarters{qRgb(v, 0, 0), qRgb(0, v, 0), qRgb(0, 0, v), qRgb(v, v, 0)};
}

inline vkd::RgbImage QuarterImage(int w, int h, const Quarters& q) {
    vkd::RgbImage img(w, h);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = img.Row(y);
        for (int x = 0; x < w; ++x) {
            const QRgb c = y < h / 2 ? (x < w / 2 ? q.tl : q.tr) : (x < w / 2 ? q.bl : q.br);
            row[3 * x] = static_cast<uint8_t>(qRed(c));
            row[3 * x + 1] = static_cast<uint8_t>(qGreen(c));
            row[3 * x + 2] = static_cast<uint8_t>(qBlue(c));
        }
    }
    return img;
}

struct DiscLayout {
    std::string identity = "TESTDISC-0001";
    int entries = 8;
    std::vector<int32_t> orientations; // per entry; 0 when not given
    int pictures = 0;                  // picture files to write (entries 1..pictures)
    bool upperCase = false;            // VELKON/OVERVIEW.VKD, as some copies show them
    // The largest level of picture n (its size that of `topResolution`, 4 or
    // 5); the quarters when not given.
    std::function<vkd::RgbImage(int n)> picture;
    int topResolution = 4;
};

inline void WriteOrFail(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::string error;
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(WriteFileAtomically(path.string(), bytes, &error)) << error;
}

// Writes the disc into `root`.
inline void MakeDisc(const std::filesystem::path& root, const DiscLayout& layout) {
    const std::string velkon = layout.upperCase ? "VELKON" : "velkon";
    const std::string images = "IMAGES";
    std::vector<vkd::OverviewPicture> pictures;
    for (int n = 1; n <= layout.entries; ++n) {
        vkd::OverviewPicture p;
        p.orientation = n - 1 < static_cast<int>(layout.orientations.size())
                            ? layout.orientations[static_cast<size_t>(n - 1)]
                            : 0;
        const vkd::RgbImage thumb = QuarterImage(192, 128, QuartersOf(n));
        ASSERT_TRUE(vkd::EncodeRgb(thumb.pixels.data(), 192, 128, 192 * 3, 95, true, &p.thumbnail));
        pictures.push_back(std::move(p));
    }
    std::vector<uint8_t> overview;
    std::string error;
    ASSERT_TRUE(vkd::EncodeOverview(layout.identity, pictures, &overview, &error)) << error;
    WriteOrFail(root / velkon / (layout.upperCase ? "OVERVIEW.VKD" : "overview.vkd"), overview);
    for (int n = 1; n <= layout.pictures; ++n) {
        vkd::EncodedPicture encoded;
        const vkd::RgbImage top =
            layout.picture ? layout.picture(n) : QuarterImage(1536, 1024, QuartersOf(n));
        ASSERT_TRUE(vkd::EncodePicture(top, layout.topResolution, 0, vkd::WriterOptions{}, &encoded,
                                       &error))
            << error;
        char name[32];
        std::snprintf(name, sizeof name, layout.upperCase ? "IMG%04d.VKD" : "img%04d.vkd", n);
        WriteOrFail(root / velkon / images / name, encoded.file);
    }
}

// Only the given folders are optical drives (D:, E:, ...) while it lives.
class DiscDrives {
public:
    explicit DiscDrives(const std::vector<std::string>& folders) {
        DriveTable::Instance().SetDiscFolders(folders);
    }
    ~DiscDrives() { DriveTable::Instance().SetDiscFolders({}); }
    void Set(const std::vector<std::string>& folders) {
        DriveTable::Instance().SetDiscFolders(folders);
    }
};

// The colour at (x, y), compared with some room for the JPEG coding.
inline bool Near(QRgb a, QRgb b, int room = 24) {
    return std::abs(qRed(a) - qRed(b)) <= room && std::abs(qGreen(a) - qGreen(b)) <= room &&
           std::abs(qBlue(a) - qBlue(b)) <= room;
}

} // namespace disc_fixture
