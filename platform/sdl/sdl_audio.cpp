// Sound through SDL_mixer: effects are loaded whole and play on channels;
// music (OGG, MIDI, WAV) streams, one tune at a time.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/log.h"
#include "platform/sdl/sdl_audio.h"

namespace ew {

namespace {

// Plays sounds under Voice numbers that outlive the mixer channel they started on. Channels are
// reused, so channels_ maps a voice to its channel and owners_ maps the channel back to its latest
// voice; a voice controls a channel only while both agree. Music has a single slot, musicVoice_.
// Voice 0 means nothing is playing, and play returns it on failure.
class MixerAudio : public AudioDevice {
public:
    explicit MixerAudio(Log* log) : log_(log) {}
    ~MixerAudio() override {
        // Playback stops before the clips are freed, because the mixer reads from them while they
        // play. The closing calls then undo makeMixerAudio's setup in reverse.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [k, c] : chunks_)
            if (c) Mix_FreeChunk(c);
        for (auto& [k, m] : music_)
            if (m) Mix_FreeMusic(m);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool available() const override { return true; }

    Voice play(const std::string& clip, float volume, bool loop, bool music) override {
        std::string full = dataDir_.empty() ? clip : dataDir_ + "/" + clip;
        // Clamped, then rounded to the mixer's integer scale, whose maximum is 128: 0.7 gives 89.6
        // + 0.5, cut to 90.
        int vol = int(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f);
        if (music) {
            Mix_Music* m = loadMusic(clip, full);
            if (!m) return 0;
            Mix_VolumeMusic(vol);
            // For music the count is the number of plays, so 1 plays once; for channels below it
            // is the number of extra repeats, so 0 plays once. In both, -1 loops without end.
            if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) return report(clip, Mix_GetError()), 0;
            // A new tune takes over the slot, so the previous music voice no longer matches and
            // calls with it do nothing.
            musicVoice_ = nextVoice_++;
            return musicVoice_;
        }
        Mix_Chunk* c = loadChunk(clip, full);
        if (!c) return 0;
        int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
        if (ch < 0) {
            // Every channel busy: make room for more.
            int n = Mix_AllocateChannels(-1);
            Mix_AllocateChannels(n + 16);
            // owners_ grows along with the channels, from 32 to 48 the first time, so channel
            // numbers stay valid indices.
            owners_.resize(size_t(n + 16), 0);
            ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
            if (ch < 0) return 0;
        }
        if (size_t(ch) >= owners_.size()) owners_.resize(size_t(ch) + 1, 0);
        Mix_Volume(ch, vol);
        Voice v = nextVoice_++;
        // Taking the channel cuts off its former voice, whose entry in channels_ stays behind
        // until stop or prune removes it.
        owners_[size_t(ch)] = v;
        channels_[v] = ch;
        // Finished voices are not removed as they end, so this sweep keeps the map from growing
        // with every effect played.
        if (channels_.size() > 512) prune();
        return v;
    }

    void stop(Voice v) override {
        if (v && v == musicVoice_) {
            Mix_HaltMusic();
            musicVoice_ = 0;
        } else if (int ch = channel(v); ch >= 0) {
            // The check for ch >= 0 is essential: SDL_mixer takes -1 to mean every channel, so a
            // stale voice would silence all effects.
            Mix_HaltChannel(ch);
        }
        channels_.erase(v);
    }
    void pause(Voice v) override {
        if (v && v == musicVoice_) Mix_PauseMusic();
        else if (int ch = channel(v); ch >= 0) Mix_Pause(ch);
    }
    void resume(Voice v) override {
        if (v && v == musicVoice_) Mix_ResumeMusic();
        else if (int ch = channel(v); ch >= 0) Mix_Resume(ch);
    }
    void setVolume(Voice v, float volume) override {
        int vol = int(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f);
        if (v && v == musicVoice_) Mix_VolumeMusic(vol);
        else if (int ch = channel(v); ch >= 0) Mix_Volume(ch, vol);
    }
    bool isPlaying(Voice v) const override {
        // The mixer still reports paused music as playing, so the pause state has to be tested as
        // well; channels behave the same way.
        if (v && v == musicVoice_) return Mix_PlayingMusic() && !Mix_PausedMusic();
        int ch = channel(v);
        return ch >= 0 && Mix_Playing(ch) && !Mix_Paused(ch);
    }
    bool isPaused(Voice v) const override {
        if (v && v == musicVoice_) return Mix_PlayingMusic() && Mix_PausedMusic();
        int ch = channel(v);
        return ch >= 0 && Mix_Playing(ch) && Mix_Paused(ch);
    }

private:
    // The channel a voice still owns, or -1 once another voice took it.
    int channel(Voice v) const {
        auto it = channels_.find(v);
        if (it == channels_.end()) return -1;
        // If voice 5 started on channel 3 and voice 9 took it later, owners_[3] is 9 and voice 5
        // gets -1.
        return owners_[size_t(it->second)] == v ? it->second : -1;
    }
    // Drops voices that lost their channel or have finished. Paused ones still count as playing
    // and are kept.
    void prune() {
        for (auto it = channels_.begin(); it != channels_.end();)
            it = owners_[size_t(it->second)] != it->first || !Mix_Playing(it->second) ? channels_.erase(it) : ++it;
    }
    void report(const std::string& clip, const std::string& why) {
        // Each clip is reported once, so a sound triggered over and over can't flood the log.
        if (log_ && reported_.insert(clip).second) log_->error("sound \"" + clip + "\": " + why);
    }
    Mix_Chunk* loadChunk(const std::string& clip, const std::string& full) {
        auto it = chunks_.find(clip);
        if (it != chunks_.end()) return it->second;
        Mix_Chunk* c = Mix_LoadWAV(full.c_str());
        if (!c) report(clip, Mix_GetError());
        // A failed load is stored as null too, so the file is not tried again. The cache owns the
        // chunk until the destructor frees it.
        return chunks_[clip] = c;
    }
    Mix_Music* loadMusic(const std::string& clip, const std::string& full) {
        auto it = music_.find(clip);
        if (it != music_.end()) return it->second;
        Mix_Music* m = Mix_LoadMUS(full.c_str());
        if (!m) report(clip, Mix_GetError());
        return music_[clip] = m;
    }

    Log* log_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_map<std::string, Mix_Music*> music_;
    std::map<Voice, int> channels_;
    // The starting size equals the channel count that makeMixerAudio allocates.
    std::vector<Voice> owners_ = std::vector<Voice>(32, 0);
    Voice musicVoice_ = 0;
    std::set<std::string> reported_;
};

}  // namespace

// Returns null with problem filled in if the audio subsystem or the device can't be opened, after
// undoing the steps already taken. On success the returned object takes over shutting them down.
std::unique_ptr<AudioDevice> makeMixerAudio(Log* log, std::string& problem) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem = std::string("no sound device: ") + SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MID);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        problem = std::string("no sound device: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(32);
    const char* font = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
    // MIDI music needs a sound font; when this one is not installed, the mixer's own setting is
    // left alone.
    if (std::filesystem::exists(font)) Mix_SetSoundFonts(font);
    return std::make_unique<MixerAudio>(log);
}

}  // namespace ew
