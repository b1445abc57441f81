// tarvo-assetgen: draws every picture and renders every sound the game loads.
//
//   tarvo-assetgen --out DATA_DIR [--pictures] [--sounds] [--music] [--only TEXT]
//   tarvo-assetgen --preview FILE.png [--scale N] [--only TEXT]
//   tarvo-assetgen --mockup FILE.png     (mock field screens of every tileset)
//   tarvo-assetgen --icons DIR           (the desktop icon: DIR/hicolor/NxN/apps/tarvo.png)
//
// With none of --pictures, --sounds, --music, everything is made. --only keeps
// the assets whose path contains TEXT (or any of
// several texts separated by commas). Output is identical on every run.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "audio.h"
#include "catalogue.h"
#include "icon.h"
#include "mockup.h"
#include "preview.h"

namespace fs = std::filesystem;

namespace {

// Returns 2 so callers can write return usage(...) and exit with a status apart from the 1 used
// for write failures.
int usage(const char* msg) {
    std::fprintf(stderr,
                 "tarvo-assetgen: %s\n"
                 "usage: tarvo-assetgen --out DATA_DIR [--pictures] [--sounds] [--music] [--only TEXT]\n"
                 "       tarvo-assetgen --preview FILE.png [--scale N] [--only TEXT]\n"
                 "       tarvo-assetgen --icons DIR\n",
                 msg);
    return 2;
}

// A single picture is one frame; a sheet is 4 x 4 frames, so a 32 x 32 frame needs 128 x 128.
bool check_size(const Picture& pic, const Image& img) {
    int w = pic.single ? pic.fw : 4 * pic.fw, h = pic.single ? pic.fh : 4 * pic.fh;
    if (img.w == w && img.h == h) return true;
    std::fprintf(stderr, "tarvo-assetgen: %s is %dx%d, expected %dx%d\n", pic.path.c_str(), img.w, img.h, w, h);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, preview, only, mockup, icons;
    bool pictures = false, sounds = false, music = false;
    int scale = 1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the option's value. With none left it yields an empty string,
        // so a trailing --out ends in "nothing to do" and a trailing --scale becomes atoi("") = 0,
        // which fails the range check.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) return {};
            return argv[++i];
        };
        if (a == "--out") out = value();
        else if (a == "--preview") preview = value();
        else if (a == "--only") only = value();
        else if (a == "--mockup") mockup = value();
        else if (a == "--icons") icons = value();
        else if (a == "--scale") scale = std::atoi(value().c_str());
        else if (a == "--pictures") pictures = true;
        else if (a == "--sounds") sounds = true;
        else if (a == "--music") music = true;
        else return usage(("unknown argument " + a).c_str());
    }
    // --icons is handled on its own and ends the run; any other option is ignored.
    if (!icons.empty()) {
        if (write_icons(icons)) return 0;
        std::fprintf(stderr, "tarvo-assetgen: cannot write the icons into %s\n", icons.c_str());
        return 1;
    }
    if (out.empty() && preview.empty() && mockup.empty()) return usage("nothing to do");
    if (scale < 1 || scale > 8) return usage("--scale takes 1 to 8");
    // Naming none of the three kinds selects all of them.
    if (!pictures && !sounds && !music) pictures = sounds = music = true;
    // Splits only on commas and keeps a path if any piece is a substring of it. Empty pieces, as
    // in "fire,,bomb" or a trailing comma, are skipped by end > start. start <= size lets the last
    // piece be tested, and after it start = size + 1 ends the loop.
    auto wanted = [&](const std::string& path) {
        if (only.empty()) return true;
        size_t start = 0;
        while (start <= only.size()) {
            size_t end = only.find(',', start);
            if (end == std::string::npos) end = only.size();
            if (end > start && path.find(only.substr(start, end - start)) != std::string::npos) return true;
            start = end + 1;
        }
        return false;
    };

    Pictures all = all_pictures();
    // Holds pointers into all, which must outlive made and not be changed meanwhile.
    std::vector<std::pair<const Picture*, Image>> made;
    // Pictures are made when they are to be written, previewed or mocked up; the preview and
    // mockup use the same filtered set.
    if (pictures || !preview.empty() || !mockup.empty()) {
        for (const Picture& pic : all) {
            if (!wanted(pic.path)) continue;
            Image img = pic.make();
            // A picture of the wrong size stops the run before any file is written.
            if (!check_size(pic, img)) return 1;
            made.emplace_back(&pic, std::move(img));
        }
    }
    if (!out.empty() && pictures) {
        for (const auto& [pic, img] : made) {
            // The picture's own path is relative to the output directory, whose missing folders
            // are created.
            fs::path p = fs::path(out) / pic->path;
            fs::create_directories(p.parent_path());
            if (!write_png(p.string(), img)) {
                std::fprintf(stderr, "tarvo-assetgen: cannot write %s\n", p.c_str());
                return 1;
            }
        }
    }
    if (!preview.empty()) {
        if (!write_png(preview, contact_sheet(made, scale))) {
            std::fprintf(stderr, "tarvo-assetgen: cannot write %s\n", preview.c_str());
            return 1;
        }
    }
    if (!mockup.empty() && !write_png(mockup, field_mockups(made))) {
        std::fprintf(stderr, "tarvo-assetgen: cannot write %s\n", mockup.c_str());
        return 1;
    }
    // Sounds and music are written only with --out and use the same --only filter.
    if (!out.empty() && sounds && !make_effects(out, wanted)) return 1;
    if (!out.empty() && music && !make_music(out, wanted)) return 1;
    return 0;
}
