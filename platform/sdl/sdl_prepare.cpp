#include "platform/sdl/sdl_prepare.h"

#include <SDL_image.h>

#include <algorithm>
#include <set>

namespace ew {

Raster rasterise(const std::string& file, bool vector, int width, int height) {
    Raster r;
    SDL_Surface* surf = nullptr;
    if (vector) {
        if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
            surf = IMG_LoadSizedSVG_RW(rw, std::max(1, width), std::max(1, height));
            SDL_RWclose(rw);  // the sized loader leaves its source open
        }
    } else {
        surf = IMG_Load(file.c_str());
    }
    if (surf) {
        r.argb = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surf);
    }
    if (!r.argb) {
        r.error = IMG_GetError();
        return r;
    }
    r.clearStride = (r.argb->w + 63) / 64;
    r.clear.assign(size_t(r.clearStride) * size_t(r.argb->h), 0);
    bool anyClear = false;
    for (int y = 0; y < r.argb->h; ++y) {
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(r.argb->pixels) + size_t(y) * size_t(r.argb->pitch));
        uint64_t* bits = r.clear.data() + size_t(y) * size_t(r.clearStride);
        for (int x = 0; x < r.argb->w; ++x)
            if ((row[x] >> 24) != 0xff) {
                bits[x >> 6] |= uint64_t(1) << (x & 63);
                anyClear = true;
            }
    }
    r.opaque = !anyClear;
    if (r.opaque) r.clear.clear();
    return r;
}

PicturePreparer::~PicturePreparer() {
    {
        std::lock_guard<std::mutex> lock(m_);
        stop_ = true;
        queue_.clear();
    }
    cv_.notify_all();
    if (worker_.joinable()) worker_.join();
    for (auto& [k, r] : done_) release(r);
}

void PicturePreparer::release(Raster& r) {
    if (r.argb) SDL_FreeSurface(r.argb);
    r.argb = nullptr;
}

void PicturePreparer::want(const std::vector<Job>& jobs) {
    std::set<std::string> keys;
    for (const Job& j : jobs) keys.insert(j.key);
    {
        std::lock_guard<std::mutex> lock(m_);
        std::erase_if(queue_, [&](const Job& j) { return !keys.count(j.key); });
        for (auto it = done_.begin(); it != done_.end();) {
            if (keys.count(it->first)) {
                ++it;
                continue;
            }
            release(it->second);
            doneJobs_.erase(it->first);
            it = done_.erase(it);
        }
        if (!busy_.empty() && !keys.count(busy_)) dropBusy_.push_back(busy_);
        std::erase_if(dropBusy_, [&](const std::string& k) { return keys.count(k) && k != busy_; });
        for (const Job& j : jobs) {
            bool known = j.key == busy_ || done_.count(j.key) ||
                         std::any_of(queue_.begin(), queue_.end(), [&](const Job& q) { return q.key == j.key; });
            if (!known) queue_.push_back(j);
        }
        if (queue_.empty()) return;
        if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    }
    cv_.notify_one();
}

bool PicturePreparer::take(const std::string& key, Raster& out) {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
        if (auto it = done_.find(key); it != done_.end()) {
            out = std::move(it->second);
            doneJobs_.erase(key);
            done_.erase(it);
            return true;
        }
        if (busy_ == key) {
            doneCv_.wait(lock);
            continue;
        }
        auto q = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.key == key; });
        if (q == queue_.end()) return false;
        Job job = *q;
        queue_.erase(q);
        lock.unlock();
        out = rasterise(job.file, job.vector, job.width, job.height);
        return true;
    }
}

bool PicturePreparer::takeFinished(Job& job, Raster& out) {
    std::lock_guard<std::mutex> lock(m_);
    if (done_.empty()) return false;
    auto it = done_.begin();
    out = std::move(it->second);
    auto j = doneJobs_.find(it->first);
    if (j != doneJobs_.end()) {
        job = std::move(j->second);
        doneJobs_.erase(j);
    }
    done_.erase(it);
    return true;
}

size_t PicturePreparer::bytesWaiting() const {
    std::lock_guard<std::mutex> lock(m_);
    size_t n = 0;
    for (auto& [k, r] : done_)
        if (r.argb) n += size_t(r.argb->pitch) * size_t(r.argb->h);
    return n;
}

void PicturePreparer::work() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
        cv_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = job.key;
        lock.unlock();
        Raster r = rasterise(job.file, job.vector, job.width, job.height);
        lock.lock();
        busy_.clear();
        auto dropped = std::find(dropBusy_.begin(), dropBusy_.end(), job.key);
        if (dropped != dropBusy_.end() || stop_) {
            if (dropped != dropBusy_.end()) dropBusy_.erase(dropped);
            release(r);
        } else {
            done_[job.key] = std::move(r);
            doneJobs_[job.key] = std::move(job);
        }
        doneCv_.notify_all();
    }
}

}  // namespace ew
