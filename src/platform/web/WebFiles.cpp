/*
 * Exchanges files with the page by name: text goes out as a download, and a file the page holds is
 * read in two calls, first its size and then its bytes. Failures come back as an empty optional,
 * with the reason in why if the caller passed one.
 */
#include "platform/web/WebFiles.h"

#include <cstdlib>
#include <string>

#include "platform/web/PageApi.h"

namespace bm::web {

WebFiles::WebFiles(size_t largestRead) { bmw_file_limit(double(largestRead)); }

std::optional<std::string> WebFiles::Write(const std::string& name, std::string_view text, std::string* why) {
    if (!bmw_file_download(name.c_str(), text.data(), int(text.size()))) {
        if (why) *why = "the browser refused the download";
        return std::nullopt;
    }
    return name;
}

bool WebFiles::CanDrop() const { return bmw_file_droppable() != 0; }

std::optional<std::string> WebFiles::Read(const std::string& name, size_t maxBytes, std::string* why) const {
    auto failed = [why](const std::string& reason) -> std::optional<std::string> {
        if (why) *why = reason;
        return std::nullopt;
    };
    const double size = bmw_file_size(name.c_str());
    if (size < 0) return failed(name + " is no longer at hand; choose it again");
    // Checked before the string is allocated, so an oversized file costs no memory here.
    if (size > double(maxBytes)) return failed(name + " is far too long to be a save");
    std::string text(size_t(size), '\0');
    // The copy must yield exactly the size reported above, so a partly filled text is not
    // returned.
    if (bmw_file_copy(name.c_str(), text.data(), int(text.size())) != int(text.size())) return failed("cannot read " + name);
    return text;
}

void WebFiles::Pick() { bmw_file_pick(); }

std::optional<std::string> TakeArrivedFile() {
    char* name = bmw_file_arrived();
    if (!name) return std::nullopt;
    std::string out(name);
    std::free(name);
    return out;
}

}  // namespace bm::web
