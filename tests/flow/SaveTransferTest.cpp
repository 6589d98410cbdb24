// Moving the whole save from the settings screen: export to the clipboard and a file, import
// from the clipboard, the newest exported file or a file dropped on the window. The game runs
// on the desktop's own session (the SQLite store and the exports folder in a data folder of
// its own), and every step is a tap on the screen, read back from the dialog and the store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "flow/GameController.h"
#include "model/Session.h"
#include "persistence/DesktopSession.h"
#include "persistence/SaveData.h"
#include "persistence/SaveExport.h"
#include "persistence/SqliteStore.h"
#include "platform/Codecs.h"
#include "platform/Engine.h"
#include "platform/TextMetrics.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/GameScene.h"
#include "screens/battle/PlayerController.h"
#include "screens/ui/PopupDialog.h"
#include "screens/ui/SettingsPanel.h"
#include "support/FaultVfs.h"
#include "support/TempDir.h"

namespace bm {
namespace {

namespace fs = std::filesystem;
using PC = GameState::PlayerClass;
using GM = GameState::GameMode;

const char* const kSaveKeys[] = {"p1", "p2", "p3", "p4", "s", "playerClass"};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A save made on another device: a Rogue of rank 7 between attempts and 321 gems.
std::string OtherDevicesSave() {
    SessionServices services;
    services.deviceId = "another-device";
    services.log = std::make_unique<MemoryLog>();
    Session from(std::move(services));
    from.state.playerClass = PC::ROGUE;
    SyncGameState(from, false);
    from.state.rank = 7;
    FlushGameState(from, false);
    from.stats.gems = 321;
    FlushGameStatistics(from);
    SaveOptions(from);
    return ExportSave(from);
}

// The same text with one line changed and its checksum made to match again.
std::string Rechecked(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    const size_t check = text.rfind("check ");
    const std::string body = text.substr(0, check);
    return body + "check " + codecs::Md5Hex(body) + "\n";
}

// A browser's files: a written file goes to the downloads, and the file read is one the player
// picks (it comes back as a dropped file, as the page hands it over).
class PickingFolder : public SaveFolder {
public:
    std::optional<std::string> Write(const std::string& name, std::string_view text, std::string* why) override {
        if (refuse) {
            if (why) *why = "the browser refused the download";
            return std::nullopt;
        }
        downloads[name] = std::string(text);
        return name;
    }
    std::optional<std::string> Newest(std::string_view) const override { return std::nullopt; }
    std::optional<std::string> Read(const std::string& name, size_t maxBytes, std::string* why) const override {
        const auto it = picked.find(name);
        if (it == picked.end() || it->second.size() > maxBytes) {
            if (why) *why = name + (it == picked.end() ? " is no longer at hand" : " is far too long to be a save");
            return std::nullopt;
        }
        return it->second;
    }
    bool Downloads() const override { return true; }
    bool CanPick() const override { return true; }
    void Pick() override { ++picks; }
    bool CanDrop() const override { return mouse; }

    std::map<std::string, std::string> downloads;
    std::map<std::string, std::string> picked;
    int picks = 0;
    bool refuse = false;
    // A page with a mouse, which can drag a file onto it; false plays a phone's.
    bool mouse = true;
};

// A browser's clipboard: a text put there is written in the background, and the browser's
// answer (it may still refuse the text) comes in a later frame, when the test gives it.
class LaterClipboard : public Clipboard {
public:
    bool SetText(std::string_view t) override { return WriteText(t, nullptr); }
    bool WriteText(std::string_view t, Written written) override {
        text = std::string(t);
        writing.push_back(std::move(written));
        return true;
    }
    void RequestText(TextReady ready) override {
        if (ready) ready(text);
    }
    // The browser's answer to the oldest write.
    void Answer(bool copied) {
        ASSERT_FALSE(writing.empty());
        Written written = std::move(writing.front());
        writing.pop_front();
        if (written) written(copied);
    }

    std::string text;
    std::deque<Written> writing;
};

class SaveTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This device's save: a Warrior of rank 12 with 4242 gems, between attempts.
        Launch();
        session->state.playerClass = PC::WARRIOR;
        SyncGameState(*session, false);
        session->state.rank = 12;
        FlushGameState(*session, false);
        session->stats.gems = 4242;
        FlushGameStatistics(*session);
        SaveOptions(*session);
        ASSERT_TRUE(FlushPendingSaves(*session));
        Launch();
    }

    // The game closed and started again on the same data folder (with another store on the
    // same file, or with a browser's files in place of the exports folder).
    void Launch(std::function<std::unique_ptr<PreferenceStore>()> store = nullptr, PickingFolder* browserFiles = nullptr) {
        app.reset();
        session.reset();
        DesktopSessionOptions options;
        options.dataDir = dir.path();
        options.seed = 1;
        session = CreateDesktopSession(options);
        if (store || browserFiles) {
            // The same session with another store on the same file (a hostile disk), or with
            // the browser's files.
            SessionServices s;
            s.log = std::make_unique<MemoryLog>();
            s.store = store ? store() : std::make_unique<SqliteStore>(StoreFile(dir.path()), nullptr);
            s.deviceId = session->deviceId();
            s.clock = std::make_unique<FixedClock>();
            s.random = std::make_unique<SeededRandom>(1);
            if (browserFiles)
                s.exports = std::unique_ptr<SaveFolder>(browserFiles);
            else
                s.exports = std::make_unique<DiskFolder>(ExportsDir(dir.path()));
            session.reset();
            session = std::make_unique<Session>(std::move(s));
        }
        app = std::make_unique<headless::HeadlessApp>();
        BuildGameScene(app->engine(), *session);
        app->RunFrames(2);
    }

    GameScene& scene() { return *app->engine().ui().Find("Scene")->Get<GameScene>(); }
    GameController& game() { return *scene().game; }
    Window* Top() { return game().TopWindow(); }

    void Press(const std::string& name) {
        ASSERT_TRUE(app->TapObject(name)) << name;
        app->RunFrames(2);
    }
    void OpenSettings() {
        ASSERT_EQ(Top(), game().mainMenu);
        Press("SettingsButton");
        ASSERT_EQ(Top(), static_cast<Window*>(scene().settings));
        // The save box lies below the first screenful.
        app->Wheel({180, 300}, -20);
        app->RunFrames(2);
    }
    // The dialog on top, its title and text.
    std::string Dialog() {
        if (Top() != game().mainPopup) return "(no dialog)";
        return app->TextOf("PopupTitle") + ": " + app->TextOf("PopupDesc");
    }
    // How far the dialog's widest line runs past its panel (canvas units, by the metrics the
    // game lays it out with); 0 when every line fits.
    float DialogOverflow() {
        const Text& desc = *app->engine().Find("PopupDesc")->Get<Text>();
        const float panel = app->engine().Find("PopupPanel")->CanvasRect().w;
        const TextMetrics& metrics = app->engine().textMetrics();
        float widest = 0.0f;
        for (const TextWords::Line& line : TextWords(desc).Wrap(true, desc.gameObject().CanvasRect().w,
                                                                [&](const std::string& piece, const RunStyle& style) {
                                                                    return metrics.Measure(piece, desc.face, desc.fontSize, style.bold).x;
                                                                }))
            widest = std::max(widest, line.width);
        return std::max(0.0f, widest - panel);
    }
    // Import from the clipboard up to the question before anything is replaced.
    void ImportClipboard(const std::string& text) {
        app->clipboard().text = text;
        Press("ImportSaveButton");
        ASSERT_EQ(app->TextOf("PopupTitle"), "Import a save");
        Press("PopupButton2");  // Clipboard
    }
    std::map<std::string, std::string> StoredSave() {
        std::map<std::string, std::string> values;
        for (const char* key : kSaveKeys) {
            values[key] = session->store().GetString(key) + "|" + std::to_string(session->store().GetInt(key));
            for (int n = 1; n <= NUM_BACKUPS; ++n) values[GoodBackupKey(key, n)] = session->store().GetString(GoodBackupKey(key, n));
        }
        return values;
    }
    bool AmongGoodCopies(const std::string& key, const std::string& text) {
        for (int n = 1; n <= NUM_BACKUPS; ++n)
            if (session->store().GetString(GoodBackupKey(key, n)) == text) return true;
        return false;
    }

    test::TempDir dir{"bm-transfer"};
    // Outlives the game, which may be given it.
    LaterClipboard laterClipboard;
    std::unique_ptr<Session> session;
    std::unique_ptr<headless::HeadlessApp> app;
};

TEST_F(SaveTransferTest, ExportPutsTheWholeSaveOnTheClipboardAndInAFileThatImportsAgain) {
    OpenSettings();
    Press("ExportSaveButton");
    const std::string text = app->clipboard().text;
    EXPECT_EQ(text, ExportSave(*session));
    const SaveCheck check = CheckSaveText(text);
    ASSERT_TRUE(check.save) << check.message;
    EXPECT_EQ(check.save->summary.Text(), "Warrior rank\u00A012; 4242\u00A0gems");

    // One file in the exports folder, named by its time, holding the same text; the message
    // names it and both places.
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(ExportsDir(dir.path()))) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files[0].filename().string();
    EXPECT_TRUE(name.starts_with("brawlmora-save-") && name.ends_with(".txt") && name.size() == 34) << name;
    EXPECT_EQ(ReadFile(files[0]), text);
    const std::string said = Dialog();
    EXPECT_NE(said.find("Save exported"), std::string::npos) << said;
    EXPECT_NE(said.find("clipboard and written to the file"), std::string::npos) << said;
    EXPECT_NE(said.find(name), std::string::npos) << said;
    Press("PopupButton1");
    EXPECT_EQ(Top(), static_cast<Window*>(scene().settings));

    // The newest file is offered on the way in, and is the same save; a file can be dropped on
    // the desktop's window too.
    Press("ImportSaveButton");
    EXPECT_NE(Dialog().find(name), std::string::npos) << Dialog();
    EXPECT_NE(Dialog().find("You can also drop a save file on the window."), std::string::npos) << Dialog();
    Press("PopupButton1");  // File: the newest export
    EXPECT_NE(Dialog().find("Your save: Warrior rank\u00A012; 4242\u00A0gems\nThe imported save: Warrior rank\u00A012; 4242\u00A0gems"),
              std::string::npos)
        << Dialog();

    // A clipboard the system refuses: the file alone, and the message says so.
    Press("PopupButton0");
    app->clipboard().refuse = true;
    Press("ExportSaveButton");
    EXPECT_NE(Dialog().find("The clipboard cannot be used. Your whole save was written to the file"), std::string::npos)
        << Dialog();
}

TEST_F(SaveTransferTest, InABrowserExportDownloadsAFileAndFileImportsTheOneThePlayerPicks) {
    auto* files = new PickingFolder;  // the session owns it
    Launch(nullptr, files);
    OpenSettings();
    Press("ExportSaveButton");
    ASSERT_EQ(files->downloads.size(), 1u);
    const auto& [name, text] = *files->downloads.begin();
    EXPECT_TRUE(name.starts_with("brawlmora-save-") && name.ends_with(".txt") && name.size() == 34) << name;
    EXPECT_EQ(text, app->clipboard().text);
    EXPECT_EQ(Dialog(), "Save exported: Your whole save was copied to the clipboard and downloaded as the file\n" + name);
    EXPECT_EQ(DialogOverflow(), 0.0f) << Dialog();
    Press("PopupButton1");
    // Neither the clipboard nor the download: the export says why.
    app->clipboard().refuse = true;
    files->refuse = true;
    Press("ExportSaveButton");
    EXPECT_EQ(Dialog(), "Save not exported: The clipboard cannot be used, and the file could not be downloaded: the "
                        "browser refused the download.");
    Press("PopupButton1");

    // Dropping a file is offered where the page has a mouse, and not on a phone.
    for (const bool mouse : {false, true}) {
        files->mouse = mouse;
        Press("ImportSaveButton");
        EXPECT_EQ(Dialog().find("drop a save file") != std::string::npos, mouse) << Dialog();
        Press("PopupButton0");  // Cancel
    }

    // File opens the picker and nothing else: a picker that is cancelled sends nothing, and
    // everything stays as it was.
    const auto before = StoredSave();
    auto pickFile = [&] {
        Press("ImportSaveButton");
        ASSERT_NE(Dialog().find("File lets you choose a save file"), std::string::npos) << Dialog();
        Press("PopupButton1");  // File
    };
    pickFile();
    EXPECT_EQ(files->picks, 1);
    EXPECT_EQ(Top(), static_cast<Window*>(scene().settings)) << Dialog();
    app->RunFrames(10);
    EXPECT_EQ(Top(), static_cast<Window*>(scene().settings)) << Dialog();

    // The chosen file goes the way of a pasted text: refused with the same reasons, or the question.
    const struct {
        std::string name;
        std::string text;
        std::string said;
    } picks[] = {
        {"notes.txt", "Dear diary, today I beat the dragon.",
         "Save not loaded: This save text cannot be loaded: it is not a Brawlmora save. Nothing was changed."},
        {"big.txt", std::string(MAX_EXPORT_CHARS + 1, 'x'), "Save not loaded: The file cannot be read: big.txt is far too long to be a save."},
        // A name longer than a line of the dialog is broken, not run out of it.
        {"my-brawlmora-backup-from-the-old-phone-before-the-trip.txt", std::string(MAX_EXPORT_CHARS + 1, 'x'),
         "Save not loaded: The file cannot be read: my-brawlmora-backup-from-the-old-\nphone-before-the-trip.txt is far too long"},
        {"brawlmora-save-20261224-101010.txt", OtherDevicesSave(),
         "Replace your save?: Your save: Warrior rank\u00A012; 4242\u00A0gems\nThe imported save: Rogue rank\u00A07; "
         "321\u00A0gems"},
    };
    for (const auto& pick : picks) {
        pickFile();
        files->picked = {{pick.name, pick.text}};
        app->DropFile(pick.name);
        app->RunFrames(2);
        EXPECT_TRUE(Dialog().starts_with(pick.said)) << Dialog();
        EXPECT_EQ(DialogOverflow(), 0.0f) << Dialog();
        EXPECT_EQ(StoredSave(), before);
        if (app->TextOf("PopupTitle") == "Save not loaded") Press("PopupButton1");
    }
    EXPECT_EQ(files->picks, 5);
    Press("PopupButton2");  // Replace
    EXPECT_EQ(app->TextOf("PopupTitle"), "Save imported");
    EXPECT_EQ(session->stats.gems, 321);
    EXPECT_EQ(session->state.playerClass, PC::ROGUE);
}

TEST_F(SaveTransferTest, InABrowserTheExportSaysCopiedOnlyOnceTheClipboardTookTheSave) {
    auto* files = new PickingFolder;  // the session owns it
    Launch(nullptr, files);
    app->engine().SetClipboard(&laterClipboard);
    OpenSettings();
    const struct {
        bool copied;
        bool downloaded;
        std::string said;
    } answers[] = {
        {true, true, "Save exported: Your whole save was copied to the clipboard and downloaded as the file\n"},
        {false, true, "Save exported: The clipboard refused the save. Your whole save was downloaded as the file\n"},
        {true, false, "Save exported: Your whole save was copied to the clipboard.\nIt could not be downloaded as a file: the "
                      "browser refused the download."},
        {false, false, "Save not exported: The clipboard refused the save, and the file could not be downloaded: the browser "
                       "refused the download."},
    };
    for (const auto& answer : answers) {
        files->downloads.clear();
        files->refuse = !answer.downloaded;
        Press("ExportSaveButton");
        // The file goes to the downloads inside the tap, whatever the clipboard will answer;
        // until it answers nothing is said.
        ASSERT_EQ(files->downloads.size(), answer.downloaded ? 1u : 0u);
        app->RunFrames(5);
        EXPECT_EQ(Dialog(), "(no dialog)");
        EXPECT_EQ(laterClipboard.text, ExportSave(*session));
        laterClipboard.Answer(answer.copied);
        app->RunFrames(2);
        const std::string name = answer.downloaded ? files->downloads.begin()->first : std::string();
        EXPECT_EQ(Dialog(), answer.said + name);
        EXPECT_EQ(DialogOverflow(), 0.0f) << Dialog();
        Press("PopupButton1");
        EXPECT_EQ(Top(), static_cast<Window*>(scene().settings)) << Dialog();
    }

    // An answer that comes once the screen that asked is gone (the game started again) is let go.
    files->refuse = false;
    Press("ExportSaveButton");
    Launch(nullptr, new PickingFolder);
    laterClipboard.Answer(true);
    app->RunFrames(2);
    EXPECT_EQ(Dialog(), "(no dialog)");
}

TEST_F(SaveTransferTest, AFileThatCannotBeReadYetIsNotExportedAsTheSave) {
    // Another program holds the file: the store has read nothing, and what the game holds is
    // not the save.
    app.reset();
    session.reset();
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(StoreFile(dir.path()).c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Launch();
    ASSERT_FALSE(session->store().HasReadStorage());
    // The game has told the player so.
    ASSERT_EQ(app->TextOf("PopupTitle"), "Progress not saved");
    Press("PopupButton1");
    OpenSettings();
    app->clipboard().text = "kept";
    Press("ExportSaveButton");
    EXPECT_EQ(app->TextOf("PopupTitle"), "Save not exported");
    EXPECT_NE(app->TextOf("PopupDesc").find("cannot be read right now"), std::string::npos) << Dialog();
    EXPECT_EQ(app->clipboard().text, "kept");
    EXPECT_FALSE(fs::exists(ExportsDir(dir.path())));
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
}

TEST_F(SaveTransferTest, AConfirmedImportReplacesTheSaveKeepsTheOldOneAndStartsAgainOnIt) {
    const std::string oldWarrior = session->store().GetString("p1");
    const std::string oldStats = session->store().GetString("s");
    OpenSettings();
    ImportClipboard(OtherDevicesSave());
    // The question names what goes and what comes, and nothing has changed yet.
    const auto before = StoredSave();
    EXPECT_NE(Dialog().find("Replace your save?: Your save: Warrior rank\u00A012; 4242\u00A0gems\nThe imported save: Rogue "
                            "rank\u00A07; 321\u00A0gems"),
              std::string::npos)
        << Dialog();
    EXPECT_EQ(StoredSave(), before);

    Press("PopupButton2");  // Replace
    // The game started again on the imported save: the main menu, with the message over it.
    EXPECT_EQ(Top(), game().mainPopup);
    EXPECT_EQ(app->TextOf("PopupTitle"), "Save imported");
    Press("PopupButton1");
    EXPECT_EQ(Top(), game().mainMenu);
    EXPECT_EQ(session->stats.gems, 321);
    EXPECT_EQ(session->state.playerClass, PC::ROGUE);
    EXPECT_EQ(session->state.rank, 7);
    // The replaced records are among the good copies; the Warrior, whom the imported save never
    // played, starts fresh.
    EXPECT_TRUE(AmongGoodCopies("p1", oldWarrior));
    EXPECT_TRUE(AmongGoodCopies("s", oldStats));
    EXPECT_EQ(session->store().GetString("p1"), "");

    // The next start is on the imported save, and so is the Warrior's record.
    Launch();
    EXPECT_EQ(session->stats.gems, 321);
    EXPECT_EQ(session->state.playerClass, PC::ROGUE);
    EXPECT_EQ(session->state.rank, 7);
    session->state.playerClass = PC::WARRIOR;
    SyncGameState(*session, false);
    EXPECT_EQ(session->state.rank, 0);
}

TEST_F(SaveTransferTest, CancelChangesNothing) {
    const auto before = StoredSave();
    OpenSettings();
    // On the first question, and on the last.
    Press("ImportSaveButton");
    Press("PopupButton0");
    EXPECT_EQ(Top(), static_cast<Window*>(scene().settings));
    ImportClipboard(OtherDevicesSave());
    ASSERT_EQ(app->TextOf("PopupTitle"), "Replace your save?");
    GameScene* const shown = &scene();
    Press("PopupButton0");
    EXPECT_EQ(Top(), static_cast<Window*>(scene().settings));
    EXPECT_EQ(&scene(), shown);
    EXPECT_EQ(StoredSave(), before);
    EXPECT_EQ(session->stats.gems, 4242);
    EXPECT_EQ(session->state.rank, 12);
}

TEST_F(SaveTransferTest, ATextThatDoesNotLoadSaysWhyAndChangesNothing) {
    const std::string good = OtherDevicesSave();
    const std::string record = good.substr(good.find("record s ") + 9, 12);
    const struct {
        const char* what;
        std::string text;
        const char* why;
    } bad[] = {
        {"garbage", "Dear diary, today I beat the dragon.", "it is not a Brawlmora save"},
        {"a changed text", std::string(good).replace(good.find("option"), 6, "opt1on"), "the checksum does not match"},
        {"a cut text", good.substr(0, good.size() / 2), "the checksum does not match"},
        {"a newer version", Rechecked(good, "Brawlmora save 1", "Brawlmora save 2"), "made by a newer version"},
        {"a damaged record", Rechecked(good, record, std::string(record.rbegin(), record.rend())),
         "the record \"s\" in it is damaged"},
        {"an empty clipboard", "", "The clipboard holds no text"},
    };
    const auto before = StoredSave();
    OpenSettings();
    for (const auto& b : bad) {
        ImportClipboard(b.text);
        EXPECT_EQ(app->TextOf("PopupTitle"), "Save not loaded") << b.what;
        EXPECT_NE(app->TextOf("PopupDesc").find(b.why), std::string::npos) << b.what << ": " << Dialog();
        Press("PopupButton1");
        EXPECT_EQ(Top(), static_cast<Window*>(scene().settings)) << b.what;
        EXPECT_EQ(StoredSave(), before) << b.what;
    }
    EXPECT_EQ(session->stats.gems, 4242);
}

TEST_F(SaveTransferTest, ADroppedFileOnAReadOnlyStoreIsRefusedAndLosesNothing) {
    test::FaultVfs vfs("bm-transfer-ro");
    vfs.readOnlyMount = true;
    const fs::path file = StoreFile(dir.path());
    Launch([&] {
        SqliteStore::Options o;
        o.vfs = vfs.name();
        return std::make_unique<SqliteStore>(file, nullptr, o);
    });
    const auto before = StoredSave();
    ASSERT_EQ(session->stats.gems, 4242);  // read, though not writable
    const fs::path dropped = dir.path() / "from-my-laptop.txt";
    std::ofstream(dropped, std::ios::binary) << OtherDevicesSave();
    // Dropped anywhere (here over the main menu): the question comes at once.
    app->DropFile(dropped.string());
    app->RunFrames(2);
    ASSERT_EQ(app->TextOf("PopupTitle"), "Replace your save?") << Dialog();
    Press("PopupButton2");
    EXPECT_EQ(app->TextOf("PopupTitle"), "Save not replaced");
    EXPECT_NE(app->TextOf("PopupDesc").find("cannot be written"), std::string::npos) << Dialog();
    EXPECT_EQ(StoredSave(), before);
    EXPECT_EQ(session->stats.gems, 4242);
    EXPECT_EQ(session->state.rank, 12);

    // Writable again: what the store writes then is still this device's save.
    vfs.readOnlyMount = false;
    EXPECT_TRUE(FlushPendingSaves(*session));
    Launch();
    EXPECT_EQ(session->stats.gems, 4242);
    EXPECT_EQ(session->state.playerClass, PC::WARRIOR);
    EXPECT_EQ(session->state.rank, 12);
}

TEST_F(SaveTransferTest, AnImportDuringAnAttemptKeepsTheAttemptInTheBackups) {
    ASSERT_EQ(Top(), game().mainMenu);
    game().CloseWindow();
    session->state.gameMode = GM::STORY;
    game().StartNewFight(PC::WARRIOR);
    app->RunFrames(2);
    session->state.coins = 777;
    session->state.enemy_kills = 5;
    // From the fight's menu to the settings.
    game().OpenWindow(*game().fightMenu);
    app->RunFrames(1);
    Press("FightSettingsButton");
    ASSERT_EQ(Top(), static_cast<Window*>(scene().settings));
    app->Wheel({180, 300}, -20);
    app->RunFrames(2);
    ImportClipboard(OtherDevicesSave());
    EXPECT_NE(Dialog().find("The attempt in progress is kept with it, and ends here."), std::string::npos) << Dialog();
    Press("PopupButton2");
    ASSERT_EQ(app->TextOf("PopupTitle"), "Save imported");
    EXPECT_EQ(session->state.playerClass, PC::ROGUE);
    // The newest good copy of the Warrior is the attempt as it stood, its coins included.
    const std::optional<RecordMap> kept = SessionPacker(*session).Unpack(session->store().GetString(GoodBackupKey("p1", 1)));
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept->Find("cn"), "777");
    EXPECT_EQ(*kept->Find("mo"), std::to_string(int(GM::STORY)));
}

}  // namespace
}  // namespace bm
