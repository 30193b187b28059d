// The values there is one of for the whole program. They sit below the page
// objects, which read them (playback, the folders, the resolution limit),
// and are set by the view, the document commands and the shell.
#pragma once

#include <array>
#include <cstdint>

#include "album/album_types.h"
#include "platform/ansi_string.h"
#include "platform/win_types.h"

struct ProgramValues {
    int32_t playback = 0;      // automatic playback runs
    int32_t zoomSwitch = 0;    // ZoomSwitch: the state zoom pictures move towards
    int32_t animationHold = 0; // AnimationHold: 1 stops the animations
    DiscResolution discResolutionLimit = kResolutionBase;
    AnsiString soundFolder = AnsiString::Ascii(".\\Sound\\");
    AnsiString bitmapFolder = AnsiString::Ascii(".\\Image\\");
    AnsiString startFolder; // StartFolder
    AnsiString albumFolder; // AlbumFolder
    std::array<COLORREF, 16> customColors = MakeCustomColors();
    COLORREF paintColor = 0xFFFFFF;

    static std::array<COLORREF, 16> MakeCustomColors() {
        std::array<COLORREF, 16> c{};
        c.fill(0xFFFFFF);
        return c;
    }
};
// The program's values; on a thread that holds a ScopedProgramValues, that
// thread's own.
ProgramValues& Program();

// Work that runs a second view beside the program's (a video export on a
// thread of its own) gives that thread values of its own, so that its
// playback flag and switches never reach the program's view.
class ScopedProgramValues {
public:
    explicit ScopedProgramValues(ProgramValues values);
    ~ScopedProgramValues();
    ScopedProgramValues(const ScopedProgramValues&) = delete;
    ScopedProgramValues& operator=(const ScopedProgramValues&) = delete;

private:
    ProgramValues values_;
    ProgramValues* previous_;
};
