// Feeds arbitrary bytes to the picture loader as an SVG image.
#include "fuzz/picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::drawPicture(data, size, "art/f.svg");
}
