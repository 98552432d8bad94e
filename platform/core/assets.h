#pragma once
// References to data by name, as room data writes them. They are resolved by
// the service that uses them (pictures by the renderer, clips by the audio layer,
// prefabs by the room loader), so a room can be loaded without any of those.
#include <memory>
#include <string>

namespace ew {

class GameObject;

struct PictureRef {
    std::string path;  // relative to the data folder, e.g. "art/hero.svg#idle_0"
    bool empty() const { return path.empty(); }
    bool operator==(const PictureRef&) const = default;
};

struct ClipRef {
    std::string path;  // relative to the data folder, e.g. "sound/jump.wav"
    bool empty() const { return path.empty(); }
    bool operator==(const ClipRef&) const = default;
};

struct AnimationRef {
    std::string path;  // an animation set, e.g. "art/hero.anim.json"
    bool empty() const { return path.empty(); }
    bool operator==(const AnimationRef&) const = default;
};

// A template object: a prefab from rooms/prefabs or an object of the room.
struct PrefabRef {
    std::string name;
    std::shared_ptr<GameObject> object;  // filled by the loader
    GameObject* get() const { return object.get(); }
    explicit operator bool() const { return object != nullptr; }
};

}  // namespace ew
