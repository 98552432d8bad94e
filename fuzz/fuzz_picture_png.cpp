// Feeds arbitrary bytes to the picture loader as a PNG image.
#include "fuzz/picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::drawPicture(data, size, "art/f.png");
}
