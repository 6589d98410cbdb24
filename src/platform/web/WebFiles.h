// The browser's files for the saves the player carries elsewhere: a written file goes to the
// player's downloads (a Blob through an <a download>), and a file to read is one the player
// chooses in the page's file picker or drops on the canvas. The page reads such a file (when it
// is at most the limit long) and keeps the latest one under its name; the game hears of it as
// a dropped file (WebApp hands it over) and then reads it here by that name.
#pragma once

#include <cstddef>

#include "platform/SaveFolder.h"

namespace bm::web {

class WebFiles : public SaveFolder {
public:
    // The page reads no file longer than largestRead bytes.
    explicit WebFiles(size_t largestRead);
    // Downloads the text as the file `name`; the name, or none when the page refused.
    std::optional<std::string> Write(const std::string& name, std::string_view text, std::string* why) override;
    // The browser's downloads cannot be listed.
    std::optional<std::string> Newest(std::string_view) const override { return std::nullopt; }
    // The file the page holds by that name (the one chosen or dropped last).
    std::optional<std::string> Read(const std::string& name, size_t maxBytes, std::string* why) const override;
    bool Downloads() const override { return true; }
    bool CanPick() const override { return true; }
    void Pick() override;
    // Asked of the page each time: a tablet may have a mouse plugged in meanwhile.
    bool CanDrop() const override;
};

// A name the page handed over since the last call (a file chosen or dropped), or none.
std::optional<std::string> TakeArrivedFile();

}  // namespace bm::web
