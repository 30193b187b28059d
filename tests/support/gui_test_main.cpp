// Test main for code that draws or opens windows: one QApplication on the
// offscreen platform for the whole run.
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Work kept from a crash and the discs remembered live in folders of the
    // run's own, never in the person's; a child the run starts (a death
    // test, a tool) shares them.
    std::filesystem::path state;
    if (!getenv("MOBRA_TEST_STATE_HOME")) {
        state = std::filesystem::temp_directory_path() /
                ("mobra-test-state-" + std::to_string(::getpid()));
        std::filesystem::create_directories(state);
        setenv("MOBRA_TEST_STATE_HOME", state.c_str(), 1);
    }
    setenv("XDG_STATE_HOME", getenv("MOBRA_TEST_STATE_HOME"), 1);
    const std::string data = std::string(getenv("MOBRA_TEST_STATE_HOME")) + "/data";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (!state.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(state, ec);
    }
    return result;
}
