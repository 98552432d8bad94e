#pragma once
// Small vector types and the maths helpers behaviours use. World units are
// pixels of the reference art; y points up.
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace ew {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float lengthSquared() const { return x * x + y * y; }
    Vec2 normalized() const { float l = length(); return l > 1e-9f ? Vec2{x / l, y / l} : Vec2{}; }
};
inline constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }
inline float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float distance(Vec2 a, Vec2 b) { return (a - b).length(); }

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // x, y: lower-left corner in world units
    constexpr bool operator==(const Rect&) const = default;
};

constexpr float kPi = 3.14159265358979323846f;
inline float degToRad(float d) { return d * kPi / 180.f; }
inline float radToDeg(float r) { return r * 180.f / kPi; }

// Moves `current` toward `target` by at most `maxStep`, never overshooting.
// A negative step counts as 0.
Vec2 moveTowards(Vec2 current, Vec2 target, float maxStep);
Vec3 moveTowards(Vec3 current, Vec3 target, float maxStep);
float moveTowards(float current, float target, float maxStep);

// Spherical interpolation of two vectors: direction turns by angle along the
// shorter arc, length blends linearly; t is held to 0..1. Opposite vectors turn
// about the depth axis; with a zero vector at either end it blends straight.
Vec3 slerp(Vec3 a, Vec3 b, float t);
// Interpolates rotations about the depth axis (degrees) along the shorter arc;
// t is held to 0..1. The result is `fromDeg` plus a part of the shorter turn,
// not wrapped: at t = 1 it equals `toDeg` up to whole turns (350 -> 10 gives 370).
float slerpAngle(float fromDeg, float toDeg, float t);
// Turns a rotation about the depth axis (degrees) toward another by at most
// `maxStepDeg`, the shorter way round (a half turn goes counter-clockwise).
// Within one step it lands exactly on `targetDeg` as given; otherwise the
// result is `currentDeg` plus or minus the step, not wrapped. A negative step
// counts as 0.
float turnTowards(float currentDeg, float targetDeg, float maxStepDeg);

// Rounds to the nearest whole number; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
// Values beyond int's range are held to it; NaN gives 0.
int roundHalfEven(double v);

// One-decimal float text, as "0.3" or "-1.0", always with a dot whatever the
// locale; never "-0.0".
std::string formatOneDecimal(float v);
// Parses a float written with a dot, whatever the locale ("1.5", "-2", "1e3").
// Nothing when the whole text is not one finite number: spaces around it,
// a comma, "nan", "inf" or a value beyond float's range are refused.
std::optional<float> parseFloat(std::string_view text);

float clamp(float v, float lo, float hi);
// Blends from a (t = 0) to b (t = 1); t is held to 0..1.
float lerp(float a, float b, float t);

}  // namespace ew
