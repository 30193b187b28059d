// fault_driver: the album's Save and the autosave copy over and over, for a
// script that kills it at any moment (kill_check.sh), and what the next start
// does with what a killed program left.
//   fault_driver save ALBUM          edit and save the album until killed
//   fault_driver autosave ALBUM DIR  edit it and keep a copy in DIR until killed
//   fault_driver start ALBUM DIR     the next start: sweep and offer (copies are
//                                    read back whole, then removed), open the
//                                    album; prints "copies N whole N album ok"
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "album/album_file.h"
#include "objects/page_mount.h"
#include "platform/native_path.h"
#include "view/autosave.h"
#include "view/document_commands.h"
#include "view/dovu_view.h"

namespace {

void Build(CDovuView& view) {
    while (view.Presenter().IsBusy())
        view.IdlePass();
}

bool Open(CDovuView& view, const std::string& native) {
    AnsiString path;
    if (!NativeToWindowsPath(native, path))
        return false;
    view.OpenAlbumFile(path);
    Build(view);
    return view.Document().HasFileName();
}

// One edit of the shown page: another mount colour.
void Edit(CDovuView& view, int n) {
    view.Mount()->SetColor(RGB(n & 0xFF, (n >> 8) & 0xFF, 90));
    view.StorePage();
    view.SetModified();
}

int Usage() {
    std::fprintf(stderr, "usage: fault_driver save ALBUM | autosave ALBUM DIR | start ALBUM DIR\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2)
        return Usage();
    auto view = std::make_unique<CDovuView>();
    view->CreateOffscreenPage(QSize(1024, 768));
    const std::string& mode = args[0];
    if (mode == "start" && args.size() == 3) {
        CAutosave keeper(*view, args[2]);
        keeper.OfferRecovery(); // nobody answers: every copy stays, the rest is swept
        int copies = 0, whole = 0;
        for (const KeptAlbum& kept : keeper.FindKeptAlbums()) {
            ++copies;
            std::vector<uint8_t> bytes;
            std::string reason;
            CAlbumFile album;
            whole += CAutosave::ReadKept(kept, bytes, reason) &&
                     album.ReadFromBytes(bytes) == kLoadOk;
            keeper.RemoveKept(kept);
        }
        const bool opened = Open(*view, args[1]);
        std::printf("copies %d whole %d album %s\n", copies, whole, opened ? "ok" : "damaged");
        return opened && copies == whole ? 0 : 1;
    }
    if (!Open(*view, args[1]))
        return 1;
    std::unique_ptr<CAutosave> keeper;
    int64_t now = 0;
    if (mode == "autosave" && args.size() == 3) {
        keeper = std::make_unique<CAutosave>(*view, args[2]);
        keeper->SetClock([&now] { return now; });
    } else if (mode != "save" || args.size() != 2) {
        return Usage();
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (int n = 1;; ++n) {
        Edit(*view, n);
        if (keeper) {
            keeper->Tick();
            now += CAutosave::kIntervalMs + 1;
            keeper->Tick();
        } else if (!view->SaveAlbum()) {
            return 1;
        }
    }
}
