// A folder of the device the game keeps files of its own in (copies of the save the player
// exported), and reading a file the player hands over (dropped on the window). The desktop
// gives a folder on disk; a backend without files gives none.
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
};

}  // namespace bm
