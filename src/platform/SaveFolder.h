// A folder of the device the game keeps files of its own in (copies of the save the player
// exported), and reading a file the player hands over (dropped on the window). The desktop
// gives a folder on disk; a browser gives its downloads and its file picker; a backend without
// files gives none.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bm {

class SaveFolder {
public:
    virtual ~SaveFolder() = default;
    // Writes the text whole as the file `name` in the folder (made when missing). The file's
    // full path, or none with the reason in `why`.
    virtual std::optional<std::string> Write(const std::string& name, std::string_view text, std::string* why) = 0;
    // The full path of the newest file in the folder whose name starts with `prefix`, or none.
    virtual std::optional<std::string> Newest(std::string_view prefix) const = 0;
    // The whole text of a file anywhere, read only when it is at most maxBytes long; none with
    // the reason in `why` otherwise.
    virtual std::optional<std::string> Read(const std::string& path, size_t maxBytes, std::string* why) const = 0;

    // True where a written file goes to the player's downloads (a browser), not to a folder the
    // game can list: Write then returns the file's name, and Newest finds nothing.
    virtual bool Downloads() const { return false; }
    // True where the player chooses the file to read in a picker of the system's own (a
    // browser's). Pick opens it and returns at once; the chosen file comes in a later frame as
    // a file dropped on the window, and a picker that is cancelled sends nothing.
    virtual bool CanPick() const { return false; }
    virtual void Pick() {}
    // True where the player can drop a file on the window: the desktop's, or a page with a
    // pointer that hovers (a mouse); on a phone's page nothing can be dragged there.
    virtual bool CanDrop() const { return true; }
};

}  // namespace bm
