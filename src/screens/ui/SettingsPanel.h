// The settings screen: the sound-effect volume, whether buying and selling ask first, whether
// the ability bar shows its counters, the comfort options (flashing, damage numbers, larger
// text, pause on leaving the window, mute), the keys, and the player state's debug text when
// there is any. Every change is saved at once and takes effect at once.
//
// It also moves the whole save: Export copies it as one text to the clipboard and writes it to
// a file of the exports folder (in a browser: downloads it); Import takes such a text from the
// clipboard, from the newest exported file (in a browser: a file the player picks) or from a
// file dropped on the window, says why a text does not load, and asks
// before it replaces anything (the replaced save goes to the backups, and the game starts
// again on the imported one).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Object.h"
#include "screens/ui/Window.h"
#include "platform/Ui.h"
#include "persistence/SaveExport.h"

namespace bm {

class GameFlow;

// The keys in a few lines, as the settings screen lists them.
std::string_view KeysSummaryText();

class SettingsPanel : public Window {
public:
    // The import dialog's choices and the confirmation's "Replace".
    static constexpr const char* OP_IMPORT_FROM_CLIPBOARD = "ImportFromClipboard";
    static constexpr const char* OP_IMPORT_NEWEST_FILE = "ImportNewestFile";
    static constexpr const char* OP_IMPORT_PICKED_FILE = "ImportPickedFile";
    static constexpr const char* OP_CONFIRMED_IMPORT = "ConfirmedImport";

    void Awake() override;
    // Copies the options into the controls.
    void OnEnable() override;

    Slider* effectsVolume = nullptr;
    Text* effectsValue = nullptr;
    Toggle* confirmBuy = nullptr;
    Toggle* confirmSell = nullptr;
    Toggle* abilityCounters = nullptr;
    Toggle* reduceFlashing = nullptr;
    Toggle* damageNumbers = nullptr;
    Toggle* largerText = nullptr;
    Toggle* focusPause = nullptr;
    Toggle* mute = nullptr;
    Text* xdebug = nullptr;
    // The scrolling list of the boxes; it grows by the debug text when that is shown.
    ScrollView* scroll = nullptr;
    // True while the controls are being set from the options: their change events save nothing.
    bool loading = false;

    // The change events of the slider and the three tick boxes.
    void SaveSettings();
    // The change events of the comfort tick boxes: saved under their own keys, applied at once.
    void SaveComfort();

    // The save box's two buttons.
    void ExportSaveText();
    void OpenImport();
    // The ways in: the clipboard's text (it may arrive a few frames later), the newest file of
    // the exports folder, a file the player picks (it comes as a dropped one), any file
    // (dropped on the window).
    void ImportFromClipboard();
    void ImportNewestFile();
    void PickFile();
    void ImportFile(const std::string& path);
    // Checks a text and asks before replacing the save with it, or says why it does not load.
    void OfferImport(const std::string& text, const std::string& from);
    void ConfirmedImport();

private:
    // What an export did: the clipboard's answer (it may come after the file is written) and
    // the file.
    struct Exported {
        enum class Clipboard { Waiting, Copied, Refused, Unusable };
        Clipboard clipboard = Clipboard::Waiting;
        std::optional<std::string> file;
        std::string why;
        bool downloads = false;
        bool fileDone = false;
    };
    // The export's message, once both are known.
    void TellExported(const Exported& exported);
    void ShowMessage(const std::string& title, const std::string& text);
    // The newest exported file, if the device keeps files.
    std::optional<std::string> NewestExport() const;
    std::optional<CheckedSave> pendingImport_;
};

}  // namespace bm
