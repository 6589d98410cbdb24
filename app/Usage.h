// The text of `brawlmora --help`, shared with the build tool that makes the manual page from it.
#pragma once

namespace bm::app {

// One string joined from adjacent literals, printed as it stands for --help and taken apart line
// by line by ManPage. Its layout therefore carries meaning: the first line must begin with "Usage:
// " to become the synopsis, and an option line starts with two spaces and a dash. The first later
// run of two spaces ends the option, so an option and its argument are parted by one space only.
inline constexpr const char* kUsage =
    "Usage: brawlmora [options]\n"
    "\n"
    "  --help                 show this help and quit\n"
    "  --version              show the version and quit\n"
    "  --data-dir DIR         keep the saved game in DIR (default: $XDG_DATA_HOME/brawlmora)\n"
    "  --fullscreen           start in full screen (F11 toggles it)\n"
    "  --seed N               seed the random source with N\n"
    "  --screenshot FILE.png  write the canvas to FILE.png after the frames of --frames, then quit\n"
    "  --frames N             run N frames, then quit (60 with --screenshot)\n"
    "  --contact-sheet FILE.png  write every sprite into one labelled sheet, then quit\n"
    "  --timing               print when the first frame is presented (steady clock, ns)\n"
    "\n"
    "Keys: Space or Enter hits the monster, Enter presses a dialog's Yes or OK and the\n"
    "score screen's Continue or the preparation screen's Start, 1, 2 and 3 fire the\n"
    "abilities, P pauses (the fight's menu), Esc or Back goes back, M turns the sound off\n"
    "and on, F11 toggles full screen. The window keeps its size, place and full screen\n"
    "for the next start.\n"
    "\n"
    "Without a display, run it under xvfb-run, or take screenshots with\n"
    "SDL_VIDEODRIVER=offscreen.\n";

}  // namespace bm::app
