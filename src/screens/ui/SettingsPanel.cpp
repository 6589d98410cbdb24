#include "screens/ui/SettingsPanel.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "screens/abilities/AbilityController.h"
#include "screens/ui/GameFlow.h"
#include "model/Session.h"
#include "persistence/ComfortOptions.h"
#include "persistence/SaveData.h"
#include "persistence/SaveExport.h"
#include "platform/Engine.h"
#include "screens/ui/PopupDialog.h"

namespace bm {

namespace {
std::string TwoDecimals(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", double(v));
    return buf;
}
// Height of the debug text under the boxes, with its gap.
constexpr float kDebugHeight = 168.0f;
}  // namespace

std::string_view KeysSummaryText() {
    return "Space or Enter: hit the monster\n"
           "Enter: Yes, OK, Continue, Start\n"
           "1, 2, 3: fire the abilities\n"
           "P: pause (the fight's menu)\n"
           "Esc: back\n"
           "M: sound off and on\n"
           "F11: full screen";
}

void SettingsPanel::OnEnable() {
    if (!game) return;
    const GameState& state = game->session().state;
    loading = true;
    if (effectsVolume) effectsVolume->SetValue(state.effectsVolume);
    if (effectsValue) effectsValue->text = TwoDecimals(state.effectsVolume);
    if (confirmBuy) confirmBuy->SetIsOn(state.confirmBuy);
    if (confirmSell) confirmSell->SetIsOn(state.confirmSell);
    if (abilityCounters) abilityCounters->SetIsOn(state.abilityCounters);
    const GameState::Comfort& comfort = state.comfort;
    if (reduceFlashing) reduceFlashing->SetIsOn(comfort.reduceFlashing);
    if (damageNumbers) damageNumbers->SetIsOn(comfort.damageNumbers);
    if (largerText) largerText->SetIsOn(comfort.largerText);
    if (focusPause) focusPause->SetIsOn(comfort.focusPause);
    if (mute) mute->SetIsOn(comfort.mute);
    if (xdebug) {
        xdebug->text = state.xdebug;
        xdebug->gameObject().SetActive(!state.xdebug.empty());
        if (scroll)
            scroll->contentHeight = xdebug->gameObject().rect.anchoredPosition.y + (state.xdebug.empty() ? 0.0f : kDebugHeight);
    }
    loading = false;
}

void SettingsPanel::SaveSettings() {
    if (loading || !game) return;
    Session& session = game->session();
    GameState& state = session.state;
    if (effectsVolume) {
        state.effectsVolume = effectsVolume->value;
        // The caption follows the slider while it is dragged.
        if (effectsValue) effectsValue->text = TwoDecimals(state.effectsVolume);
    }
    if (confirmBuy) state.confirmBuy = confirmBuy->isOn;
    if (confirmSell) state.confirmSell = confirmSell->isOn;
    if (abilityCounters) state.abilityCounters = abilityCounters->isOn;
    SaveOptions(session);
    // A Divine Shield that is up shows its charges, or no number, at once.
    if (state.abilDivineShield >= 1 && game->ability && game->ability->activeDivine) game->ability->UpdateDivineCounter();
}

}  // namespace bm

namespace bm {

void SettingsPanel::SaveComfort() {
    if (loading || !game) return;
    Session& session = game->session();
    GameState::Comfort& comfort = session.state.comfort;
    if (reduceFlashing) comfort.reduceFlashing = reduceFlashing->isOn;
    if (damageNumbers) comfort.damageNumbers = damageNumbers->isOn;
    if (largerText) comfort.largerText = largerText->isOn;
    if (focusPause) comfort.focusPause = focusPause->isOn;
    if (mute) comfort.mute = mute->isOn;
    SaveComfortOptions(session);
    game->ApplyComfort();
}

}  // namespace bm

namespace bm {

namespace {
// A word (a run without spaces) longer than `width` characters broken into lines of at most
// that many, after a '-', '_' or '.' where there is one in the second half of a line, and never
// inside a character of several bytes, so a long file name stays inside its dialog.
std::string BreakLongWords(const std::string& text, size_t width) {
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find_first_of(" \n", start), text.size());
        std::string_view word(text.data() + start, end - start);
        while (word.size() > width) {
            size_t cut = word.substr(0, width).find_last_of("-_.");
            cut = cut != std::string_view::npos && cut >= width / 2 ? cut + 1 : width;
            while (cut > 1 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
            out.append(word.substr(0, cut)).push_back('\n');
            word.remove_prefix(cut);
        }
        out.append(word);
        if (end < text.size()) out.push_back(text[end]);
        start = end + 1;
    }
    return out;
}

// A path broken after its slashes into lines of at most `width` characters, so a dialog shows
// it whole (it wraps only at spaces); a name longer than a line is broken too.
std::string BreakPath(const std::string& path, size_t width) {
    std::string out, line;
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find('/', start + 1);
        end = end == std::string::npos ? path.size() : end;
        const std::string part = path.substr(start, end - start);
        if (!line.empty() && line.size() + part.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += part;
        start = end;
    }
    // A file's name after its slash is one character longer than a name alone.
    return BreakLongWords(out + line, width + 1);
}
constexpr size_t kPathWidth = 34;
}  // namespace

void SettingsPanel::Awake() {
    RegisterOp(OP_IMPORT_FROM_CLIPBOARD, [this] { ImportFromClipboard(); });
    RegisterOp(OP_IMPORT_NEWEST_FILE, [this] { ImportNewestFile(); });
    RegisterOp(OP_IMPORT_PICKED_FILE, [this] { PickFile(); });
    RegisterOp(OP_CONFIRMED_IMPORT, [this] { ConfirmedImport(); });
}

void SettingsPanel::ShowMessage(const std::string& title, const std::string& text) {
    if (!game) return;
    PopupDialog& popup = game->OpenMainPopup(title);
    popup.SetDescription(text);
    popup.SetButton(1, "OK", nullptr, "");
}

std::optional<std::string> SettingsPanel::NewestExport() const {
    if (!game || !game->session().exports()) return std::nullopt;
    return game->session().exports()->Newest(EXPORT_FILE_PREFIX);
}

void SettingsPanel::ExportSaveText() {
    if (!game) return;
    Session& session = game->session();
    // Until the store has read its file it holds only what this run set: that is not the save.
    if (!session.store().HasReadStorage()) {
        ShowMessage("Save not exported", "The save file cannot be read right now, so the whole save cannot be exported. "
                                         "Try again later.");
        return;
    }
    const std::string text = ExportSave(session);
    // The clipboard may answer in a later frame (a browser, which can still refuse the text
    // then): the message waits for its answer. The file is written meanwhile, inside the tap.
    auto exported = std::make_shared<Exported>();
    const bool usable = engine().clipboard().WriteText(text, [panel = Ref<SettingsPanel>(this), exported](bool copied) {
        exported->clipboard = copied ? Exported::Clipboard::Copied : Exported::Clipboard::Refused;
        if (panel && exported->fileDone) panel->TellExported(*exported);
    });
    if (!usable) exported->clipboard = Exported::Clipboard::Unusable;
    SaveFolder* folder = session.exports();
    if (folder) {
        exported->file = folder->Write(ExportFileName(session.clock()), text, &exported->why);
        if (!exported->file) session.log().Write("Save export: " + exported->why);
    }
    // A browser hands the file to the player's downloads; the desktop writes it in its folder.
    exported->downloads = folder && folder->Downloads();
    exported->fileDone = true;
    if (exported->clipboard != Exported::Clipboard::Waiting) TellExported(*exported);
}

void SettingsPanel::TellExported(const Exported& exported) {
    using C = Exported::Clipboard;
    const std::optional<std::string>& file = exported.file;
    const std::string& why = exported.why;
    const bool downloads = exported.downloads;
    const bool copied = exported.clipboard == C::Copied;
    // A clipboard the system will not let the game use, or one that took the text and then
    // refused it (a browser).
    const std::string notCopied = exported.clipboard == C::Refused ? "The clipboard refused the save" : "The clipboard cannot be used";
    const std::string failed = downloads ? "downloaded as a file" : "written to a file";
    const std::string written = downloads ? "downloaded as the file\n" : "written to the file\n";
    if (!copied && !file) {
        const std::string nowhere = exported.clipboard == C::Refused ? notCopied + ", so it was not exported."
                                                                     : notCopied + " here, so the save was not exported.";
        ShowMessage("Save not exported", why.empty() ? nowhere
                                                     : notCopied + ", and the file could not be " +
                                                           std::string(downloads ? "downloaded" : "written") + ": " + why + ".");
        return;
    }
    std::string message;
    if (copied && file)
        message = "Your whole save was copied to the clipboard and " + written + BreakPath(*file, kPathWidth);
    else if (copied)
        message = "Your whole save was copied to the clipboard." +
                  (why.empty() ? std::string() : "\nIt could not be " + failed + ": " + why + ".");
    else
        message = notCopied + ". Your whole save was " + written + BreakPath(*file, kPathWidth);
    ShowMessage("Save exported", message);
}

void SettingsPanel::OpenImport() {
    if (!game) return;
    pendingImport_.reset();
    PopupDialog& popup = game->OpenMainPopup("Import a save");
    const SaveFolder* folder = game->session().exports();
    std::string text = "Load a save exported from Brawlmora. Paste takes its whole text from the clipboard.";
    const std::optional<std::string> newest = NewestExport();
    const bool picks = folder && folder->CanPick();
    if (picks) {
        text += "\nFile lets you choose a save file, such as one Export downloaded.";
    } else if (newest) {
        const size_t slash = newest->find_last_of('/');
        text += "\nFile takes the newest exported file, " + newest->substr(slash == std::string::npos ? 0 : slash + 1) + ".";
    }
    if (folder && folder->CanDrop()) text += "\nYou can also drop a save file on the window.";
    popup.SetDescription(text);
    popup.SetButton(0, "Cancel", nullptr, "");
    if (picks)
        popup.SetButton(1, "File", &gameObject(), OP_IMPORT_PICKED_FILE);
    else if (newest)
        popup.SetButton(1, "File", &gameObject(), OP_IMPORT_NEWEST_FILE);
    popup.SetButton(2, "Paste", &gameObject(), OP_IMPORT_FROM_CLIPBOARD);
}

void SettingsPanel::ImportFromClipboard() {
    // The answer may come in a later frame; a panel gone by then hears nothing.
    engine().clipboard().RequestText([panel = Ref<SettingsPanel>(this)](std::optional<std::string> text) {
        if (!panel) return;
        if (!text) {
            panel->ShowMessage("Save not loaded", "The clipboard holds no text (or the game may not read it). Copy the "
                                                  "save's whole text first.");
            return;
        }
        panel->OfferImport(*text, "the clipboard");
    });
}

void SettingsPanel::ImportNewestFile() {
    const std::optional<std::string> newest = NewestExport();
    if (!newest) {
        ShowMessage("Save not loaded", "There is no exported save file.");
        return;
    }
    ImportFile(*newest);
}

void SettingsPanel::PickFile() {
    SaveFolder* folder = game ? game->session().exports() : nullptr;
    if (!folder || !folder->CanPick()) return;
    // The chosen file comes back as a dropped one, and goes the way of every dropped file.
    folder->Pick();
}

void SettingsPanel::ImportFile(const std::string& path) {
    if (!game) return;
    SaveFolder* folder = game->session().exports();
    std::string why = "files cannot be read here";
    const std::optional<std::string> text = folder ? folder->Read(path, MAX_EXPORT_CHARS, &why) : std::nullopt;
    if (!text) {
        game->session().log().Write("Save import: " + why);
        ShowMessage("Save not loaded", "The file cannot be read: " + BreakPath(why, kPathWidth) + ".");
        return;
    }
    OfferImport(*text, "the file");
}

void SettingsPanel::OfferImport(const std::string& text, const std::string& from) {
    if (!game) return;
    SaveCheck check = CheckSaveText(text);
    if (!check.save) {
        game->session().log().Write("Save import from " + from + ": " + check.message);
        pendingImport_.reset();
        ShowMessage("Save not loaded", check.message + " Nothing was changed.");
        return;
    }
    Session& session = game->session();
    const GameState& state = session.state;
    std::string text2 = "Your save: " + SummarizeSave(session).Text() + "\nThe imported save: " + check.save->summary.Text() +
                        "\n\nYour whole save is replaced: every class's rank and items, the gems, potions and stones, "
                        "and the statistics. It is kept among the backups.";
    if (state.gameMode != GameState::GameMode::NONE && state.playerClass != GameState::PlayerClass::NONE && state.level >= 1)
        text2 += "\nThe attempt in progress is kept with it, and ends here.";
    pendingImport_ = std::move(*check.save);
    PopupDialog& popup = game->OpenMainPopup("Replace your save?");
    popup.SetDescription(text2);
    popup.SetButton(0, "Cancel", nullptr, "");
    popup.SetButton(2, "Replace", &gameObject(), OP_CONFIRMED_IMPORT);
}

void SettingsPanel::ConfirmedImport() {
    if (!game || !pendingImport_) return;
    const CheckedSave save = std::move(*std::exchange(pendingImport_, std::nullopt));
    const ImportResult result = ReplaceSave(game->session(), save);
    game->session().log().Write("Save import: " + result.message);
    if (!result.ok) {
        ShowMessage("Save not replaced", result.message);
        return;
    }
    game->RestartGame("Save imported", result.message);
}

}  // namespace bm
