#include "persistence/SaveExport.h"

#include <charconv>
#include <cstdlib>
#include <cmath>
#include <optional>
#include <vector>

#include "model/Session.h"
#include "persistence/Packer.h"
#include "persistence/SaveData.h"
#include "platform/Codecs.h"

namespace bm {

namespace {

const char* const kRecordKeys[] = {"p1", "p2", "p3", "p4", KEY_STATISTICS};
const char* const kIntOptions[] = {KEY_CONFIRM_BUY, KEY_CONFIRM_SELL, KEY_ABILITY_COUNTERS, KEY_PLAYER_CLASS};

std::string Hex(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        out += kHex[(static_cast<unsigned char>(c) >> 4) & 15];
        out += kHex[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

std::optional<std::string> FromHex(std::string_view hex) {
    if (hex.size() % 2) return std::nullopt;
    std::string out;
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned v = 0;
        const auto [p, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, v, 16);
        if (ec != std::errc() || p != hex.data() + i + 2) return std::nullopt;
        out += static_cast<char>(v);
    }
    return out;
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (!line.empty()) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The words of a line split at single spaces.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t start = 0;
    while (start <= line.size()) {
        size_t end = line.find(' ', start);
        if (end == std::string_view::npos) end = line.size();
        if (end > start) words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

ImportResult Refused(const std::string& why) { return {false, "This save text cannot be loaded: " + why + "."}; }

}  // namespace

std::string ExportSave(Session& session) {
    PreferenceStore& store = session.store();
    std::string body = std::string(EXPORT_HEADER) + " " + std::to_string(EXPORT_VERSION) + "\n";
    body += "key " + Hex(SessionPacker(session).key()) + "\n";
    for (const char* key : kRecordKeys) {
        const std::string text = store.GetString(key);
        if (text.size() > MIN_RECORD_CHARS) body += std::string("record ") + key + " " + text + "\n";
    }
    if (store.HasKey(KEY_EFFECTS)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(store.GetFloat(KEY_EFFECTS, 1.0f)));
        body += std::string("option ") + KEY_EFFECTS + " " + buf + "\n";
    }
    for (const char* key : kIntOptions)
        if (store.HasKey(key)) body += std::string("option ") + key + " " + std::to_string(store.GetInt(key)) + "\n";
    return body + "check " + codecs::Md5Hex(body) + "\n";
}

ImportResult ImportSave(Session& session, std::string_view text) {
    const std::vector<std::string_view> lines = Lines(text);
    if (lines.size() < 3) return Refused("it is not a Brawlmora save");
    const std::vector<std::string_view> header = Words(lines[0]);
    const std::string expected = EXPORT_HEADER;
    if (lines[0].substr(0, expected.size()) != expected) return Refused("it is not a Brawlmora save");
    if (header.size() != 3 || header[2] != std::to_string(EXPORT_VERSION))
        return Refused("it was made by another version of the game");
    // The checksum covers every line before it, as they were written.
    std::string body;
    for (size_t i = 0; i + 1 < lines.size(); ++i) body += std::string(lines[i]) + "\n";
    const std::vector<std::string_view> check = Words(lines.back());
    if (check.size() != 2 || check[0] != "check" || check[1] != codecs::Md5Hex(body))
        return Refused("it is incomplete or was changed (the checksum does not match)");

    std::optional<Packer> from;
    std::vector<std::pair<std::string, std::string>> records;
    std::optional<float> effects;
    std::vector<std::pair<std::string, int>> options;
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::vector<std::string_view> w = Words(lines[i]);
        if (w.size() == 2 && w[0] == "key") {
            const auto key = FromHex(w[1]);
            if (!key || key->size() != Packer::KEY_SIZE) return Refused("its key is damaged");
            from.emplace(*key);
        } else if (w.size() == 3 && w[0] == "record") {
            const std::string key(w[1]);
            bool known = false;
            for (const char* k : kRecordKeys) known = known || key == k;
            if (!known || !from) return Refused("it holds an unknown record");
            std::optional<RecordMap> map;
            try {
                map = from->Unpack(w[2]);
            } catch (const UnpackError&) {
            }
            if (!map) return Refused("the record \"" + key + "\" in it is damaged");
            // Written again under this device's key.
            records.emplace_back(key, SessionPacker(session).Pack(*map));
        } else if (w.size() == 3 && w[0] == "option") {
            const std::string key(w[1]);
            if (key == KEY_EFFECTS) {
                // strtof, not from_chars: the browser build's library reads no floats that way.
                const std::string volume(w[2]);
                char* end = nullptr;
                const float v = volume.empty() ? -1.0f : std::strtof(volume.c_str(), &end);
                if (end != volume.c_str() + volume.size() || !(v >= 0.0f && v <= 1.0f))
                    return Refused("its effects volume is out of range");
                effects = v;
            } else {
                bool known = false;
                for (const char* k : kIntOptions) known = known || key == k;
                int v = 0;
                const auto [p, ec] = std::from_chars(w[2].data(), w[2].data() + w[2].size(), v);
                if (!known || ec != std::errc() || p != w[2].data() + w[2].size() || v < 0 || v > 4)
                    return Refused("it holds an unknown option");
                options.emplace_back(key, v);
            }
        } else {
            return Refused("line " + std::to_string(i + 1) + " is not understood");
        }
    }

    PreferenceStore& store = session.store();
    {
        SaveGroup group(store);
        // The save being replaced is kept among the good copies.
        for (const char* key : kRecordKeys) {
            const std::string old = store.GetString(key);
            if (old.size() > MIN_RECORD_CHARS) KeepBackup(session, key, old, true);
        }
        for (const char* key : kRecordKeys) {
            bool given = false;
            for (const auto& [k, v] : records)
                if (k == key) {
                    store.SetString(key, v);
                    given = true;
                }
            // A class the imported save never played starts fresh.
            if (!given && store.HasKey(key)) store.SetString(key, "");
        }
        if (effects) store.SetFloat(KEY_EFFECTS, *effects);
        for (const auto& [k, v] : options) store.SetInt(k, v);
        store.Save();
    }
    session.state = GameState{};
    session.stats = GameStatistics{};
    LoadSavedGame(session);
    return {true, "The save was loaded. The one it replaced is kept among the backups."};
}

}  // namespace bm
