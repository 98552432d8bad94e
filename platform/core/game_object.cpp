/*
 * Keeps the tree of scene objects: who is whose child, which are active, and where each stands in
 * the world. A parent's list holds its children by shared pointer, while the links up to parent
 * and scene are plain pointers. World transforms are not stored but worked out by walking up the
 * parents on each request. The active state is cached in activeInHierarchy_, so a change of flag
 * or parent has to refresh the subtree, and the scene is told after that.
 */
#include "platform/core/game_object.h"

#include <atomic>

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace ew {

namespace {
// Ids start at 1, so a new object does not get 0; the atomic keeps them distinct when objects are
// made on several threads.
std::atomic<uint64_t> g_nextId{1};

// Scales, then turns, then moves. With scale (2, 1), a turn of 90 degrees and position (5, 0), the
// local point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
Affine localAffine(const GameObject& o) {
    float r = degToRad(o.localRotation);
    float c = std::cos(r), s = std::sin(r);
    Affine m;
    m.a = c * o.localScale.x;
    m.b = s * o.localScale.x;
    m.c = -s * o.localScale.y;
    m.d = c * o.localScale.y;
    m.tx = o.localPosition.x;
    m.ty = o.localPosition.y;
    return m;
}
}  // namespace

// The right operand applies first: (A * B).apply(p) equals A.apply(B.apply(p)). That is why
// worldTransform() puts each parent on the left.
Affine Affine::operator*(const Affine& o) const {
    Affine m;
    m.a = a * o.a + c * o.b;
    m.b = b * o.a + d * o.b;
    m.c = a * o.c + c * o.d;
    m.d = b * o.c + d * o.d;
    m.tx = a * o.tx + c * o.ty + tx;
    m.ty = b * o.tx + d * o.ty + ty;
    return m;
}

Affine Affine::inverse() const {
    float det = a * d - b * c;
    // A scale of 0 leaves nothing to divide by, so here only the translation is undone.
    if (std::fabs(det) < 1e-12f) return Affine{1, 0, 0, 1, -tx, -ty};
    float id = 1.f / det;
    Affine m;
    m.a = d * id;
    m.b = -b * id;
    m.c = -c * id;
    m.d = a * id;
    // The offset must go through the inverted matrix too. With scale 2 and tx 10, m.a is 0.5 and
    // m.tx is -5, so world x 14 maps back to 7 - 5 = 2.
    m.tx = -(m.a * tx + m.c * ty);
    m.ty = -(m.b * tx + m.d * ty);
    return m;
}

GameObject::GameObject(std::string n) : name(std::move(n)), id_(g_nextId++) {}

GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    bool was = activeInHierarchy_;
    refreshActive(parentActive);
    // Under an inactive parent the effective state stays false whatever the own flag says, and the
    // scene hears nothing.
    if (scene_ && was != activeInHierarchy_) {
        if (activeInHierarchy_) scene_->onActivated(*this);
        else scene_->onDeactivated(*this);
    }
}

// Leaves activeSelf_ alone, so a child switched off by itself stays off when its parent comes
// back.
void GameObject::refreshActive(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (auto& c : children_) c->refreshActive(activeInHierarchy_);
}

GameObject* GameObject::child(std::string_view n) const {
    for (auto& c : children_)
        if (c->name == n) return c.get();
    return nullptr;
}

// An empty path gives this object itself, and "A/" gives A, since nothing is left after the slash.
// A missing part makes cur null, which ends the loop and is returned.
GameObject* GameObject::findPath(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        cur = cur->child(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const {
    std::string p = name;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name + "/" + p;
    return p;
}

void GameObject::setParent(GameObject* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    for (GameObject* o = newParent; o; o = o->parent_)
        if (o == this) return;  // would make a cycle
    Affine world = worldTransform();
    // Must be read before the links change, because position() walks through parent_.
    Vec3 worldPos = position();
    // The parent's list may hold the last owner, so this reference keeps the object alive between
    // the erase and the push_back. The object must already be owned by a shared_ptr.
    std::shared_ptr<GameObject> self = shared_from_this();
    if (parent_) {
        auto& sib = parent_->children_;
        for (auto it = sib.begin(); it != sib.end(); ++it)
            if (it->get() == this) { sib.erase(it); break; }
    } else if (scene_) {
        scene_->detachRoot(this);
    }
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(self);
    else if (scene_) scene_->attachRoot(self);
    // Position alone is carried over: local rotation and scale stay as they are, so the object can
    // look turned or resized under its new parent.
    if (keepWorld) {
        Affine parentInv = newParent ? newParent->worldTransform().inverse() : Affine{};
        Vec2 lp = parentInv.apply(worldPos.xy());
        float parentZ = newParent ? newParent->position().z : 0.f;
        localPosition = {lp.x, lp.y, worldPos.z - parentZ};
        (void)world;
    }
    bool was = activeInHierarchy_;
    refreshActive(newParent ? newParent->activeInHierarchy_ : true);
    if (scene_ && was != activeInHierarchy_) {
        if (activeInHierarchy_) scene_->onActivated(*this);
        else scene_->onDeactivated(*this);
    }
}

Affine GameObject::worldTransform() const {
    Affine m = localAffine(*this);
    for (const GameObject* p = parent_; p; p = p->parent_) m = localAffine(*p) * m;
    return m;
}

Vec3 GameObject::position() const {
    Affine m = worldTransform();
    float z = localPosition.z;
    // Depth is a plain sum up the chain, untouched by scale or rotation; setPosition() relies on
    // this when it subtracts the parent's z.
    for (const GameObject* p = parent_; p; p = p->parent_) z += p->localPosition.z;
    return {m.tx, m.ty, z};
}

void GameObject::setPosition(Vec3 world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    Vec2 lp = parent_->worldTransform().inverse().apply(world.xy());
    localPosition = {lp.x, lp.y, world.z - parent_->position().z};
}

Vec2 GameObject::drawEase() const {
    // An easing holds for the one frame it was worked out for; 0 means there has been none.
    if (easedFrame_ == 0 || !scene_ || easedFrame_ != scene_->engine().time().frameCount) return {};
    if (localPosition.xy() != stepTo_) return {};  // moved by code since the step
    return drawEase_;
}

Vec2 GameObject::drawnPosition() const {
    bool eased = false;
    for (const GameObject* o = this; o && !eased; o = o->parent_) eased = o->drawEase() != Vec2{};
    if (!eased) return position().xy();
    Vec2 p = localPosition.xy() + drawEase();
    // The same walk as worldTransform(), but carrying a point, with each ancestor's easing added
    // to its offset before the point passes through.
    for (const GameObject* o = parent_; o; o = o->parent_) {
        Affine m = localAffine(*o);
        const Vec2 e = o->drawEase();
        m.tx += e.x;
        m.ty += e.y;
        p = m.apply(p);
    }
    return p;
}

float GameObject::rotation() const {
    float r = localRotation;
    for (const GameObject* p = parent_; p; p = p->parent_) r += p->localRotation;
    return r;
}

void GameObject::setRotation(float worldDeg) {
    localRotation = worldDeg - (parent_ ? parent_->rotation() : 0.f);
}

Vec2 GameObject::lossyScale() const {
    Vec2 s{localScale.x, localScale.y};
    for (const GameObject* p = parent_; p; p = p->parent_) {
        s.x *= p->localScale.x;
        s.y *= p->localScale.y;
    }
    return s;
}

Behaviour* GameObject::addBehaviour(std::unique_ptr<Behaviour> b) {
    if (!b) return nullptr;
    b->object_ = this;
    Behaviour* raw = b.get();
    behaviours_.push_back(std::move(b));
    // Comes last, so the scene sees a behaviour that has its object_ and is in the list. raw stays
    // valid as the list grows, since only the unique_ptr moves.
    if (scene_) scene_->onBehaviourAdded(*this, *raw);
    return raw;
}

Behaviour* GameObject::behaviour(std::string_view typeName) const {
    for (auto& b : behaviours_)
        if (b->type_ && b->type_->name == typeName) return b.get();
    return nullptr;
}

bool GameObject::call(std::string_view op, const OpArg& arg) const {
    // "Type.Operation" calls only that behaviour's operation, where several have one of the name.
    std::string_view type;
    if (size_t dot = op.find('.'); dot != std::string_view::npos) {
        type = op.substr(0, dot);
        op = op.substr(dot + 1);
    }
    bool any = false;
    // Goes by index and reads the size again each turn, because an operation may add behaviours
    // and a reallocation would break iterators.
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i].get();
        if (!b->type_ || (!type.empty() && b->type_->name != type)) continue;
        const OpInfo* info = b->type_->op(op);
        if (!info) continue;
        OpArg converted;
        if (!convertArg(info->arg, arg, converted)) continue;
        info->call(*b, converted);
        any = true;
    }
    return any;
}

}  // namespace ew
