#pragma once
// Pictures rasterised ahead of need on a worker thread: the rooms a room's
// gates lead to are prepared while the player is still in it, so that the
// first frames of the next room only copy finished pixels into textures.
#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/math.h"

namespace ew {

// An image file read or rasterised into ARGB8888 pixels, with a map of the
// pixels that are not fully opaque.
struct Raster {
    SDL_Surface* argb = nullptr;    // owned by whoever holds the raster
    std::vector<uint64_t> clear;    // one bit per pixel whose alpha is below 255 (empty: opaque)
    int clearStride = 0;            // words per row
    bool opaque = false;
    std::string error;              // why there is no surface
    std::vector<SDL_Rect> frames;   // where what shows of each frame of the job lies in the pixels (empty: the whole image)
    std::vector<SDL_Rect> within;   // where that is in the frame's whole box (x, y), and the box's size (w, h)
    std::vector<uint8_t> emptyFrames;  // 1 for a frame with no pixel that shows
    bool flat = false;              // a large picture of one colour all over (a fade): one pixel of it
};

// A picture file to read or rasterise.
struct RasterJob {
    std::string key;   // the canvas's name for the picture at this size
    std::string file;  // full path
    bool vector = false;
    int width = 0, height = 0;  // of the whole image, in pixels
    // What the texture is made for: the canvas's name of the image, its size in units, the pixels per unit.
    std::string image;
    float imageW = 0, imageH = 0, scale = 1;
    // Frames of the image (image units): each is made round(w * scale) x
    // round(h * scale) pixels from its own part of the image alone, cut to
    // what shows of it, with a border of one pixel repeating its edge, and
    // they are packed side by side.
    std::vector<Rect> frames;
};

// Reads a PNG or rasterises an SVG as the job says. Touches no renderer: safe on any thread.
Raster rasterise(const RasterJob& job);

class PicturePreparer {
public:
    using Job = RasterJob;
    PicturePreparer() = default;
    ~PicturePreparer();
    PicturePreparer(const PicturePreparer&) = delete;
    PicturePreparer& operator=(const PicturePreparer&) = delete;

    // What is wanted now: jobs that are not in the list are dropped, queued or
    // finished; new ones are queued.
    void want(const std::vector<Job>& jobs);
    // The prepared raster for `key`, waiting when it is being made, made here
    // when it is still queued. False when `key` is not wanted.
    bool take(const std::string& key, Raster& out);
    // A finished raster, any (its job too); false when none is finished.
    bool takeFinished(Job& job, Raster& out);
    // Bytes of finished rasters waiting to be taken.
    size_t bytesWaiting() const;

private:
    void work();
    static void release(Raster& r);

    mutable std::mutex m_;
    std::condition_variable cv_;      // the worker waits for jobs
    std::condition_variable doneCv_;  // take() waits for the job in progress
    std::deque<Job> queue_;
    std::string busy_;                // the key being made
    std::map<std::string, Raster> done_;
    std::map<std::string, Job> doneJobs_;
    std::vector<std::string> dropBusy_;  // made while no longer wanted
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace ew
