#pragma once
// Sheets and atlases: a description file beside a small real image, read
// through the picture library and then asked for a picture of it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_files.h"
#include "platform/render/pictures.h"

namespace fuzz {

inline int describedPictures(const uint8_t* data, size_t size, const char* kind, const char* part) {
    static const bool images = [] {
        put("data/art/f.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32"/>)");
        static const unsigned char png[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 'I', 'H',
                                            'D', 'R', 0, 0, 0, 64, 0, 0, 0, 32, 8, 6, 0, 0, 0, 0};
        put("data/art/f.png", std::string_view(reinterpret_cast<const char*>(png), sizeof png));
        return true;
    }();
    (void)images;
    put(std::string("data/art/f.") + kind + ".json", text(data, size));
    ew::PictureLibrary lib(scratch() + "/data", nullptr);
    std::string error;
    for (const char* p : {part, "0", "3", "tile"}) (void)lib.find(std::string("art/f.svg#") + p);
    (void)lib.find(std::string("art/f.") + kind + ".json#0");
    return 0;
}

}  // namespace fuzz
