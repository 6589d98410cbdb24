// The game in a desktop window: the start-up scene with its loading screen, then the game
// scene, on the SDL backend.
#include <charconv>
#include <chrono>
#include <fstream>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BuildConfig.h"
#include "Usage.h"
#include "art/ArtCatalog.h"
#include "model/Session.h"
#include "flow/StartupController.h"
#include "persistence/DesktopSession.h"
#include "persistence/SaveData.h"
#include "persistence/SaveExport.h"
#include "persistence/QuitSave.h"
#include "platform/Log.h"
#include "platform/WindowPlace.h"
#include "platform/SceneLoad.h"
#include "scene/GameAssets.h"
#include "scene/GameScene.h"
#include "scene/MessageScreen.h"
#include "platform/sdl/ContactSheet.h"
#include "platform/sdl/SdlApp.h"

namespace {

using bm::app::kUsage;

struct Options {
    std::optional<std::string> dataDir;
    std::optional<uint64_t> seed;
    bool fullscreen = false;
    std::optional<std::string> screenshot;
    long frames = 0;
    std::optional<std::string> contactSheet;
    std::optional<std::string> exportSave;
    std::optional<std::string> importSave;
    bool timing = false;
};

// Parses a whole non-negative decimal number that fits 64 bits.
bool ParseNumber(std::string_view text, uint64_t& out) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    uint64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = v;
    return true;
}

// 0 to go on, otherwise the exit code (-1 for a clean exit after --help or --version).
int ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::optional<std::string> inlineValue;
        if (arg.rfind("--", 0) == 0) {
            if (const size_t eq = arg.find('='); eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg.resize(eq);
            }
        }
        auto value = [&](std::string& out) {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= argc) {
                std::fprintf(stderr, "brawlmora: option %s needs a value (try --help)\n", arg.c_str());
                return false;
            }
            out = argv[++i];
            return true;
        };
        auto flag = [&] {
            if (!inlineValue) return true;
            std::fprintf(stderr, "brawlmora: option %s takes no value (try --help)\n", arg.c_str());
            return false;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            if (!flag()) return 2;
            std::fputs(kUsage, stdout);
            return -1;
        } else if (arg == "--version") {
            if (!flag()) return 2;
            std::printf("brawlmora %s\n", BM_VERSION);
            return -1;
        } else if (arg == "--fullscreen") {
            if (!flag()) return 2;
            o.fullscreen = true;
        } else if (arg == "--timing") {
            if (!flag()) return 2;
            o.timing = true;
        } else if (arg == "--data-dir") {
            if (!value(v)) return 2;
            if (v.empty()) {
                std::fprintf(stderr, "brawlmora: --data-dir needs a folder\n");
                return 2;
            }
            o.dataDir = v;
        } else if (arg == "--seed") {
            uint64_t n = 0;
            if (!value(v)) return 2;
            if (!ParseNumber(v, n)) {
                std::fprintf(stderr, "brawlmora: --seed needs a whole number, not '%s'\n", v.c_str());
                return 2;
            }
            o.seed = n;
        } else if (arg == "--frames") {
            uint64_t n = 0;
            if (!value(v)) return 2;
            if (!ParseNumber(v, n) || n == 0 || n > 10000000) {
                std::fprintf(stderr, "brawlmora: --frames needs a number of frames from 1, not '%s'\n", v.c_str());
                return 2;
            }
            o.frames = long(n);
        } else if (arg == "--screenshot") {
            if (!value(v)) return 2;
            o.screenshot = v;
        } else if (arg == "--export-save") {
            if (!value(v)) return 2;
            o.exportSave = v;
        } else if (arg == "--import-save") {
            if (!value(v)) return 2;
            o.importSave = v;
        } else if (arg == "--contact-sheet") {
            if (!value(v)) return 2;
            o.contactSheet = v;
        } else {
            std::fprintf(stderr, "brawlmora: unknown option '%s' (try --help)\n", argv[i]);
            return 2;
        }
    }
    if (o.screenshot && o.frames == 0) o.frames = 60;
    return 0;
}

// Every sprite of the art catalogue with its natural size, for the contact sheet.
std::vector<bm::sdl::ContactSheetEntry> CatalogueSheet() {
    std::vector<bm::sdl::ContactSheetEntry> entries;
    for (std::string& id : bm::art::AllSpriteIds()) {
        const std::optional<bm::art::SpriteSize> size = bm::art::SizeOf(id);
        entries.push_back({std::move(id), size ? size->width : 0.0f, size ? size->height : 0.0f});
    }
    return entries;
}

// The window's place of the last run, kept in the data folder; none (a default window) when the
// file is missing or damaged.
std::optional<bm::WindowPlace> ReadWindowPlace(const std::filesystem::path& file, bm::Log& log) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::optional<bm::WindowPlace> place = bm::ParseWindowPlace(text.substr(0, 200));
    if (!place) log.Write("Window place: " + file.string() + " cannot be read; the window opens at its default size");
    return place;
}

// Written whole into a new file that then takes the old one's name, so a crash never leaves
// half a line.
void WriteWindowPlace(const std::filesystem::path& file, const bm::WindowPlace& place, bm::Log& log) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path temp = file.string() + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << bm::FormatWindowPlace(place);
        out.close();
        if (!out) {
            log.Write("Window place: cannot write " + temp.string());
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) log.Write("Window place: cannot write " + file.string() + ": " + ec.message());
}

// A message in the game's own window (when the system shows none), until the player taps or
// presses a key, or a while has passed.
void ShowMessageInWindow(const std::string& title, const std::string& text) {
    bm::ConsoleLog log;
    const bm::AssetSource assets = bm::GameAssets();
    bm::sdl::SdlApp app(assets, &log);
    bm::sdl::WindowOptions window;
    window.icon = std::string(bm::art::kAppIcon);
    // Named by its message: it opens where the game's window stands, and must not pass for it.
    window.title = title;
    if (!app.Open(window)) return;
    bool done = false;
    bm::BuildMessageScreen(app.engine().ui(), title, text, [&done] { done = true; });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done && !app.quitting() && std::chrono::steady_clock::now() < until)
        if (!app.Frame()) break;
}

// The game scene, built in slices while the start-up screen shows its percentage.
std::unique_ptr<bm::SceneLoad> MakeGameSceneLoad(bm::Engine& engine, bm::Session& session) {
    return std::make_unique<bm::GameSceneLoad>(engine, session);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const int rc = ParseArgs(argc, argv, options); rc != 0) return rc < 0 ? 0 : rc;

    const bool noDisplay = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER");
    if (options.contactSheet) {
        if (!bm::sdl::WriteContactSheet(*options.contactSheet, bm::GameAssets(), CatalogueSheet())) {
            std::fprintf(stderr, "brawlmora: cannot write the contact sheet %s\n", options.contactSheet->c_str());
            return 1;
        }
        return 0;
    }
    // A screenshot needs no screen.
    if (options.screenshot && noDisplay) setenv("SDL_VIDEODRIVER", "offscreen", 1);

    const std::filesystem::path dataDir = options.dataDir ? std::filesystem::path(*options.dataDir) : bm::DefaultDataDir();
    bm::DesktopSessionOptions sessionOptions;
    sessionOptions.dataDir = dataDir;
    sessionOptions.seed = options.seed;
    std::unique_ptr<bm::Session> session;
    try {
        session = bm::CreateDesktopSession(sessionOptions);
    } catch (const bm::DataFolderInUse& e) {
        // A player who starts the game again wants the game: the running copy shows its window
        // and this one ends. Only where it does not answer is the player told in words.
        const bool playing = !options.exportSave && !options.importSave && !options.screenshot;
        if (playing && bm::AskRunningCopyToShow(dataDir, std::chrono::milliseconds(1500))) {
            std::fprintf(stderr, "brawlmora: Brawlmora is already running on the saved game in %s; its window is brought to the front\n",
                         dataDir.string().c_str());
            return bm::DataFolderInUse::EXIT_CODE;
        }
        std::fprintf(stderr, "brawlmora: %s\n", e.what());
        // Said in the window too, for a player who started it from a menu.
        // Not where no one sees a window (SDL's offscreen and dummy drivers: tests, headless runs).
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        const bool unseen = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
        if (!noDisplay && !unseen && playing && !bm::sdl::SdlApp::ShowMessage("Brawlmora is already running", e.what()))
            ShowMessageInWindow("Brawlmora is already running", e.what());
        return bm::DataFolderInUse::EXIT_CODE;
    }
    if (options.exportSave) {
        if (!session->store().HasReadStorage()) {
            std::fprintf(stderr, "brawlmora: the save file cannot be read right now, so the save is not exported\n");
            return 1;
        }
        const std::string text = bm::ExportSave(*session);
        if (*options.exportSave == "-") {
            std::fputs(text.c_str(), stdout);
        } else {
            std::ofstream out(*options.exportSave, std::ios::binary | std::ios::trunc);
            out << text;
            if (!out.flush()) {
                std::fprintf(stderr, "brawlmora: cannot write %s\n", options.exportSave->c_str());
                return 1;
            }
        }
        return 0;
    }
    if (options.importSave) {
        std::ifstream in(*options.importSave, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "brawlmora: cannot read %s\n", options.importSave->c_str());
            return 1;
        }
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const bm::ImportResult result = bm::ImportSave(*session, text);
        std::fprintf(result.ok ? stdout : stderr, "brawlmora: %s\n", result.message.c_str());
        if (!result.ok) return 1;
        return bm::FlushPendingSaves(*session) ? 0 : 1;
    }

    const bm::AssetSource assets = bm::GameAssets();
    bm::sdl::SdlApp app(assets, &session->log());
    bm::sdl::WindowOptions window;
    window.fullscreen = options.fullscreen;
    window.icon = std::string(bm::art::kAppIcon);
    // Test and measuring runs (--screenshot, --frames) neither use nor change the kept place.
    const bool keepPlace = !options.screenshot && options.frames == 0;
    const std::filesystem::path placeFile = dataDir / "window";
    if (keepPlace) window.place = ReadWindowPlace(placeFile, session->log());
    if (options.screenshot && !options.fullscreen) {
        // The canvas at its natural size (a high-density screen doubles it).
        window.width = 360;
        window.height = 640;
    }
    if (!app.Open(window)) {
        if (noDisplay)
            std::fprintf(stderr, "brawlmora: no display found; run it under xvfb-run, e.g. "
                                 "xvfb-run -s '-screen 0 720x1280x24' build/release/brawlmora\n");
        return 1;
    }
    if (options.screenshot) app.SetFixedStep(1.0f / 60.0f);
    bm::Engine& engine = app.engine();
    if (options.timing) {
        // The first frame (the loading screen) and the first frame of the game scene (the
        // main menu or the resumed fight), once the loading screen is gone.
        app.onPresented = [&engine, sceneShown = false](long frame) mutable {
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count();
            if (frame == 1) std::printf("first-frame %lld\n", static_cast<long long>(ns));
            if (!sceneShown && engine.idlePredicate && !engine.Find("StartupScreen")) {
                sceneShown = true;
                std::printf("scene-frame %lld\n", static_cast<long long>(ns));
            }
            std::fflush(stdout);
        };
    }

    bm::StartupController& startup = bm::BuildStartupScreen(engine.ui(), *session);
    bm::Session& s = *session;
    startup.startLoad = [&engine, &s] { return MakeGameSceneLoad(engine, s); };

    // Sounds are made on a worker thread while the first frames are drawn.
    app.OpenAudio();
    long frames = 0;
    // A second start asks for the window (see above); looked for a few times a second.
    auto nextShowLook = std::chrono::steady_clock::now();
    while (!app.quitting()) {
        if (options.screenshot && frames == options.frames - 1) app.RequestScreenshot(*options.screenshot);
        if (!app.Frame()) break;
        if (const auto now = std::chrono::steady_clock::now(); now >= nextShowLook) {
            nextShowLook = now + std::chrono::milliseconds(250);
            if (bm::TakeShowRequest(dataDir)) app.BringToFront();
        }
        // A frame counts whether or not it was drawn (an idle game draws nothing).
        ++frames;
        if (options.frames > 0 && frames >= options.frames) break;
    }
    if (options.timing) {
        std::printf("quit %lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                            std::chrono::steady_clock::now().time_since_epoch())
                                                            .count()));
        std::fflush(stdout);
    }
    // The window goes and the sound stops at once; the rest is taken down behind it. A fight
    // closed in the middle (the window, Quit, SIGTERM, SIGINT, SIGHUP, the end of the desktop
    // session) is saved as it stands.
    const bm::WindowPlace place = app.Place();
    app.Close();
    bm::SaveOnQuit(*session);
    if (keepPlace) WriteWindowPlace(placeFile, place, session->log());
    int rc = 0;
    if (options.screenshot && !app.screenshotWritten()) {
        std::fprintf(stderr, "brawlmora: the screenshot %s was not written\n", options.screenshot->c_str());
        rc = 1;
    }
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // Everything is saved: the store closes (its last writes reach the disk), and the process
    // ends without taking down the scene, the fonts and the graphics driver piece by piece,
    // which the system does at once (tens of milliseconds more on a busy machine). Sanitizer
    // builds go the long way, so that their leak check sees every piece.
    session.reset();
    std::fflush(nullptr);
    std::_Exit(rc);
#endif
    return rc;
}
