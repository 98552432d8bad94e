#include "platform/core/math.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <system_error>

namespace ew {

float moveTowards(float current, float target, float maxStep) {
    maxStep = std::max(maxStep, 0.f);
    float gap = target - current;
    if (std::fabs(gap) <= maxStep) return target;
    return current + (gap > 0 ? maxStep : -maxStep);
}

Vec2 moveTowards(Vec2 current, Vec2 target, float maxStep) {
    maxStep = std::max(maxStep, 0.f);
    Vec2 gap = target - current;
    float dist = gap.length();
    if (dist <= maxStep || dist == 0.f) return target;
    return current + gap * (maxStep / dist);
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxStep) {
    maxStep = std::max(maxStep, 0.f);
    Vec3 gap = target - current;
    float dist = gap.length();
    if (dist <= maxStep || dist == 0.f) return target;
    return current + gap * (maxStep / dist);
}

namespace {

struct DVec3 {
    double x, y, z;
};
DVec3 cross(DVec3 a, DVec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double len(DVec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

Vec3 slerp(Vec3 a, Vec3 b, float t) {
    t = clamp(t, 0.f, 1.f);
    double la = a.length(), lb = b.length();
    // Without a direction at one end there is nothing to turn: blend straight.
    if (la < 1e-12 || lb < 1e-12) return a + (b - a) * t;

    DVec3 ua{a.x / la, a.y / la, a.z / la};
    DVec3 ub{b.x / lb, b.y / lb, b.z / lb};
    double cosAngle = std::clamp(ua.x * ub.x + ua.y * ub.y + ua.z * ub.z, -1.0, 1.0);
    DVec3 axis = cross(ua, ub);
    double sinAngle = len(axis);
    double angle = std::atan2(sinAngle, cosAngle);
    if (sinAngle < 1e-9) {
        if (cosAngle > 0) {
            // Same direction: only the length changes.
            double l = la + (lb - la) * t;
            return {float(ua.x * l), float(ua.y * l), float(ua.z * l)};
        }
        // Opposite directions: any perpendicular turn is as short as another.
        // Turn about the depth axis, as the game's vectors lie in the x-y plane;
        // a vector along the depth axis turns about x.
        axis = std::fabs(ua.z) < 0.9 ? DVec3{0, 0, 1} : DVec3{1, 0, 0};
        double along = axis.x * ua.x + axis.y * ua.y + axis.z * ua.z;
        axis = {axis.x - along * ua.x, axis.y - along * ua.y, axis.z - along * ua.z};
        double al = len(axis);
        axis = {axis.x / al, axis.y / al, axis.z / al};
        angle = kPi;
    } else {
        axis = {axis.x / sinAngle, axis.y / sinAngle, axis.z / sinAngle};
    }
    // The axis is perpendicular to ua, so the rotation is ua*cos + (axis x ua)*sin.
    double turn = angle * t;
    DVec3 side = cross(axis, ua);
    double c = std::cos(turn), s = std::sin(turn);
    double l = la + (lb - la) * t;
    return {float((ua.x * c + side.x * s) * l), float((ua.y * c + side.y * s) * l),
            float((ua.z * c + side.z * s) * l)};
}

namespace {
// The shorter turn from one angle to another, degrees in (-180, 180]; a half
// turn goes the positive way (counter-clockwise).
double shorterTurn(float fromDeg, float toDeg) {
    double gap = std::fmod(double(toDeg) - double(fromDeg), 360.0);
    if (gap > 180.0) gap -= 360.0;
    if (gap <= -180.0) gap += 360.0;
    return gap;
}
}  // namespace

float slerpAngle(float fromDeg, float toDeg, float t) {
    t = clamp(t, 0.f, 1.f);
    return float(double(fromDeg) + shorterTurn(fromDeg, toDeg) * t);
}

float turnTowards(float currentDeg, float targetDeg, float maxStepDeg) {
    double step = std::max(double(maxStepDeg), 0.0);
    double gap = shorterTurn(currentDeg, targetDeg);
    if (std::fabs(gap) <= step) return targetDeg;
    return float(double(currentDeg) + (gap > 0 ? step : -step));
}

int roundHalfEven(double v) {
    if (std::isnan(v)) return 0;
    if (v >= double(INT_MAX)) return INT_MAX;
    if (v <= double(INT_MIN)) return INT_MIN;
    double low = std::floor(v);
    double frac = v - low;
    double r;
    if (frac < 0.5) r = low;
    else if (frac > 0.5) r = low + 1;
    else r = std::fmod(low, 2.0) == 0 ? low : low + 1;
    return int(r);
}

std::string formatOneDecimal(float v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
    if (ec != std::errc()) return "0.0";
    std::string out(buf, end);
    if (out == "-0.0") out = "0.0";
    return out;
}

std::optional<float> parseFloat(std::string_view text) {
    if (text.empty()) return std::nullopt;
    float v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v,
                                     std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

float lerp(float a, float b, float t) {
    t = clamp(t, 0.f, 1.f);
    return (1 - t) * a + t * b;  // exact at both ends
}

}  // namespace ew
