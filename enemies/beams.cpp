/*
 * Builds the two rectangles of a beam bullet and tests whether an entity's centre touches the
 * smaller one. update_beam_quads sets the drawn quad from the tip, heading, width and height, plus
 * a hit quad shrunk by beam_scale and centred along the same length; beam_hits reads only the hit
 * quad. A centre counts as hit when it lies within REACH of a corner or an edge, or inside the
 * rectangle.
 */
#include "enemies/bullets.h"
#include "field/trig.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// How close the entity's centre must come to a corner or edge of the hit quad to count as touching
// it.
constexpr double REACH = 8.0;

Corner along(Corner from, double length, double angle) {
    return {from.x + length * trig_cos(angle), from.y + length * trig_sin(angle)};
}

// A rectangle half_width to each side of the heading, starting at from and length long.
std::array<Corner, 4> rectangle(Corner from, double heading, double half_width, double length) {
    const double side_plus = heading + std::numbers::pi / 2.0;
    const double side_minus = heading - std::numbers::pi / 2.0;
    const Corner a = along(from, half_width, side_plus);
    const Corner b = along(from, half_width, side_minus);
    // The corners go round the rectangle in order, so neighbouring indices share an edge, which
    // within_corner and the edge loop in beam_hits rely on.
    return {a, b, along(b, length, heading), along(a, length, heading)};
}

double dot(Corner a, Corner b) {
    return a.x * b.x + a.y * b.y;
}

Corner minus(Corner a, Corner b) {
    return {a.x - b.x, a.y - b.y};
}

double distance(Corner a, Corner b) {
    return trig_hypot(a.x - b.x, a.y - b.y);
}

double distance_to_segment(Corner c, Corner a, Corner b) {
    const Corner ab = minus(b, a);
    const double length2 = dot(ab, ab);
    if (length2 == 0.0) return distance(c, a);
    // t is how far along the segment the point projects, clamped to the ends; from a at (0,0) to b
    // at (10,0), the point (15,3) gives t = 1 and its distance to b.
    const double t = std::clamp(dot(minus(c, a), ab) / length2, 0.0, 1.0);
    return distance(c, {a.x + t * ab.x, a.y + t * ab.y});
}

// Seen from corner k, the point lies within the right angle of the two edges through it.
bool within_corner(const std::array<Corner, 4>& q, int k, Corner c) {
    const Corner at = q[static_cast<std::size_t>(k)];
    const Corner e1 = minus(q[static_cast<std::size_t>((k + 1) % 4)], at);
    const Corner e2 = minus(q[static_cast<std::size_t>((k + 3) % 4)], at);
    // A rectangle squashed to a line or a point has no inside.
    if (dot(e1, e1) == 0.0 || dot(e2, e2) == 0.0) return false;
    const Corner v = minus(c, at);
    return dot(v, e1) >= 0.0 && dot(v, e2) >= 0.0;
}

} // namespace

void update_beam_quads(Entity& b) {
    b.fx = b.pivot_x;
    b.fy = b.pivot_y;
    const int half_width = b.width / 2;
    const Corner tip{b.tip_x, b.tip_y};
    b.quad = rectangle(tip, b.heading, half_width, b.height);
    // With height 100 and beam_scale 0.5, the hit quad starts 25 along the beam and is 50 long, so
    // it covers the middle half; its width shrinks by the same scale.
    const Corner hit_start = along(tip, (1.0 - b.beam_scale) / 2.0 * b.height, b.heading);
    b.hit_quad =
        rectangle(hit_start, b.heading, half_width * b.beam_scale, b.height * b.beam_scale);
}

bool beam_hits(const Entity& entity, const Entity& bullet) {
    const Corner c{entity.x + 16.0, entity.y + 16.0};
    const auto& q = bullet.hit_quad;
    for (const Corner& corner : q)
        if (distance(c, corner) < REACH) return true;
    // In a rectangle, a point inside the angles at two opposite corners lies inside the whole
    // shape.
    if (within_corner(q, 0, c) && within_corner(q, 2, c)) return true;
    for (std::size_t i = 0; i < 4; ++i)
        if (distance_to_segment(c, q[i], q[(i + 1) % 4]) < REACH) return true;
    return false;
}
