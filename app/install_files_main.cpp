// Build tool: makes the files `cmake --install` puts beside the game, from the game's own
// sources: the application icon (the art catalogue's SVG, and PNGs rasterised from it at the
// sizes of the hicolor theme) and the manual page, written from the text of --help.
//
//   brawlmora-install-files OUTDIR
//     OUTDIR/icons/hicolor/scalable/apps/brawlmora.svg
//     OUTDIR/icons/hicolor/NxN/apps/brawlmora.png   (N = 16 ... 512)
//     OUTDIR/man/man6/brawlmora.6
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "BuildConfig.h"
#include "Usage.h"
#include "art/ArtCatalog.h"
#include "platform/sdl/SvgRaster.h"

namespace fs = std::filesystem;

namespace {

constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

bool WriteText(const fs::path& path, const std::string& text) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "brawlmora-install-files: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Roff-escapes one line of the usage text: backslashes, and dots or quotes that begin it.
std::string Escape(std::string_view line) {
    std::string out;
    for (char c : line) {
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// The manual page: the usage line as the synopsis, each "  --option  text" line as a tagged
// paragraph, every other paragraph as it stands.
std::string ManPage(std::string_view usage) {
    std::vector<std::string> lines;
    std::istringstream in{std::string(usage)};
    for (std::string l; std::getline(in, l);) lines.push_back(l);

    std::ostringstream man;
    man << ".TH BRAWLMORA 6 \"\" \"brawlmora " << BM_VERSION << "\" \"Games\"\n"
        << ".SH NAME\nbrawlmora \\- a fantasy tap-to-fight role-playing game\n";
    size_t i = 0;
    if (!lines.empty() && lines[0].rfind("Usage: ", 0) == 0) {
        man << ".SH SYNOPSIS\n" << Escape(lines[0].substr(7)) << "\n";
        i = 1;
    }
    man << ".SH DESCRIPTION\n"
        << "Pick a Warrior, Mage, Rogue or Cleric, tap monsters, fire abilities, level up, buy gear,\n"
        << "and end each attempt with a score that raises the class's rank for good.\n"
        << ".SH OPTIONS\n";
    bool inOptions = true;
    for (; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.empty()) {
            if (!inOptions) man << ".PP\n";
            continue;
        }
        if (l.rfind("  -", 0) == 0) {
            // The option and its argument, then the text after the run of spaces.
            const size_t start = 2;
            size_t gap = l.find("  ", start);
            std::string option = l.substr(start, gap == std::string::npos ? std::string::npos : gap - start);
            std::string text;
            if (gap != std::string::npos) {
                const size_t t = l.find_first_not_of(' ', gap);
                if (t != std::string::npos) text = l.substr(t);
            }
            // The argument in italics: "--data-dir DIR" -> \fB\-\-data\-dir\fR \fIDIR\fR.
            std::string arg;
            if (const size_t sp = option.find(' '); sp != std::string::npos) {
                arg = option.substr(sp + 1);
                option.resize(sp);
            }
            man << ".TP\n\\fB" << Escape(option) << "\\fR";
            if (!arg.empty()) man << " \\fI" << Escape(arg) << "\\fR";
            man << "\n" << Escape(text) << "\n";
            continue;
        }
        if (inOptions) {
            // The paragraphs after the options: keys, displays.
            man << ".SH NOTES\n";
            inOptions = false;
        }
        man << Escape(l) << "\n";
    }
    man << ".SH FILES\n"
        << ".TP\n\\fI$XDG_DATA_HOME/brawlmora/\\fR (else \\fI~/.local/share/brawlmora/\\fR)\n"
        << "The saved game (\\fIbrawlmora.db\\fR), the device identifier and the window's place.\n";
    return man.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: brawlmora-install-files OUTDIR\n");
        return 2;
    }
    const fs::path out = argv[1];
    const std::optional<std::string> svg = bm::art::SvgFor(bm::art::kAppIcon);
    if (!svg) {
        std::fprintf(stderr, "brawlmora-install-files: the art catalogue has no application icon\n");
        return 1;
    }
    bool ok = WriteText(out / "icons/hicolor/scalable/apps/brawlmora.svg", *svg);
    for (int size : kIconSizes) {
        const std::string dim = std::to_string(size) + "x" + std::to_string(size);
        const fs::path png = out / "icons/hicolor" / dim / "apps/brawlmora.png";
        std::error_code ec;
        fs::create_directories(png.parent_path(), ec);
        if (!bm::sdl::WriteSvgPng(*svg, size, size, png.string())) {
            std::fprintf(stderr, "brawlmora-install-files: cannot write %s\n", png.c_str());
            ok = false;
        }
    }
    ok = WriteText(out / "man/man6/brawlmora.6", ManPage(bm::app::kUsage)) && ok;
    return ok ? 0 : 1;
}
