#include "tools/artwork/Knob.h"

#include <cmath>
#include <optional>

#include "tools/artwork/Layout.h"
#include "tools/artwork/Palette.h"
#include "tools/artwork/Shading.h"

namespace artwork {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kCentre = layout::kKnobSize / 2.0;  // 15.5
// The knob's edge pixels blend into the socket's dark, which reaches a little further out
// than the knob so that no light ground shows between them.
// The knob leaves a margin in its square, so that its socket, its range dots and its caption
// close round it, clear of the knobs above and below.
constexpr double kKnobRadius = 12.5;
constexpr double kSocketHoleRadius = 13.6;
constexpr double kSocketRimRadius = 15.0;
constexpr double kRangeDotRadius = 16.9;  // the dots at both ends of the travel
constexpr double kFaceRadius = 8.9;       // flat top of the cap
constexpr double kChamferRadius = 9.7;    // bright bevel round the top
constexpr double kPointerInner = 2.6, kPointerOuter = 8.4, kPointerHalfWidth = 0.95;

// Light from the top left and somewhat in front (y grows downward).
struct Vec3 {
  double x, y, z;
};
Vec3 normalised(Vec3 v) {
  const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x / n, v.y / n, v.z / n};
}
const Vec3 kLight = normalised({-0.55, -0.65, 0.55});

// Distance from p to the segment a-b.
double segmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double vx = bx - ax, vy = by - ay;
  double t = ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy);
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  const double dx = px - (ax + t * vx), dy = py - (ay + t * vy);
  return std::sqrt(dx * dx + dy * dy);
}

// Colour of the knob at a point, given the pointer angle in radians clockwise from up.
std::optional<Colour> knobAt(double x, double y, double pointer) {
  const double dx = x - kCentre, dy = y - kCentre;
  const double d = std::sqrt(dx * dx + dy * dy);
  if (d > kKnobRadius) return std::nullopt;
  const double ux = d > 0 ? dx / d : 0, uy = d > 0 ? dy / d : 0;
  const double facing = -(ux * kLight.x + uy * kLight.y) /
                        std::sqrt(kLight.x * kLight.x + kLight.y * kLight.y);  // 1 towards light

  const double px = std::sin(pointer), py = -std::cos(pointer);
  if (segmentDistance(x, y, kCentre + px * kPointerInner, kCentre + py * kPointerInner,
                      kCentre + px * kPointerOuter,
                      kCentre + py * kPointerOuter) < kPointerHalfWidth)
    return Colour{238, 238, 232};

  if (d <= kFaceRadius) {
    // Spun finish: fine rings, and the sheen of the grooves along the light's direction.
    const double lightAzimuth = std::atan2(kLight.y, kLight.x);
    const double sheen = std::pow(std::cos(std::atan2(dy, dx) - lightAzimuth), 2);
    const double ring = noise(static_cast<std::uint32_t>(d * 3.0), 0, 7) * 2.5;
    const double level = 62 + 26 * sheen + ring - 5 * (d / kFaceRadius);
    return Colour{level, level + 1, level + 4};
  }
  if (d <= kChamferRadius) {
    const double level = 104 + 96 * facing;
    return Colour{level, level + 1, level + 3};
  }
  // The skirt rounds off towards the socket: its slope grows outward, and fine ridges turn
  // with the knob so that a turn is seen all round.
  const double slope = 0.5 + 0.9 * (d - kChamferRadius) / (kKnobRadius - kChamferRadius);
  const Vec3 n{ux * std::sin(slope), uy * std::sin(slope), std::cos(slope)};
  const double lambert = std::max(0.0, n.x * kLight.x + n.y * kLight.y + n.z * kLight.z);
  const double angle = std::atan2(dy, dx) - pointer;
  const double ridge = 0.5 + 0.5 * std::cos(angle * 30.0);
  const double level = 20 + 78 * lambert * lambert + 10 * ridge;
  return Colour{level, level + 1, level + 3};
}

// Where a pixel's sample point lies on the 100 % knob, whose centre is kCentre: the frame of
// `size` pixels is centred on the same knob, `s` times larger.
struct DesignPlane {
  double s, centre;
  double at(double pixel) const { return s == 1.0 ? pixel : (pixel - centre) / s + kCentre; }
};

}  // namespace

int knobFrameSize(const Art& art) { return art.scale.length(layout::kKnobSize); }

double knobPointerAngle(int frame) { return -135.0 + 270.0 * frame / (layout::kKnobFrames - 1); }

Canvas drawKnobStrip(const Art& art) {
  const int size = knobFrameSize(art);
  const double centre = size / 2.0, radius = kKnobRadius * art.s();
  const DesignPlane plane{art.s(), centre};
  Canvas strip(size, size * layout::kKnobFrames, kTransparent);
  for (int f = 0; f < layout::kKnobFrames; ++f) {
    const double pointer = knobPointerAngle(f) * kPi / 180.0;
    Canvas frame(size, size, palette::kSocket);  // edge pixels blend into the socket's dark
    renderShape(frame, {0, 0, size, size},
                [&](double x, double y) { return knobAt(plane.at(x), plane.at(y), pointer); });
    // Whatever the knob does not touch is left to the background.
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const double nx = std::max(std::abs(x + 0.5 - centre) - 0.5, 0.0);
        const double ny = std::max(std::abs(y + 0.5 - centre) - 0.5, 0.0);
        if (nx * nx + ny * ny >= radius * radius) frame.set(x, y, kTransparent);
      }
    strip.paste(frame, 0, f * size);
  }
  return strip;
}

void drawKnobSocket(Canvas& background, const Art& art, int left, int top) {
  const double s = art.s();
  const int size = knobFrameSize(art);
  const double cx = left + size / 2.0, cy = top + size / 2.0;
  const double rimOuter = kSocketRimRadius * s, hole = kSocketHoleRadius * s;
  renderShape(background, {left, top, left + size, top + size},
              [&](double x, double y) -> std::optional<Colour> {
                const double dx = x - cx, dy = y - cy;
                const double d = std::sqrt(dx * dx + dy * dy);
                if (d > rimOuter) return std::nullopt;
                if (d <= hole) return colourOf(palette::kSocket);
                // A sunken rim: its far (lower right) wall faces the light.
                const double facing = (dx + dy) / (d * std::sqrt(2.0));
                return lerp(colourOf(palette::kMetalShadow), colourOf(palette::kMetalLight),
                            0.5 + 0.5 * facing);
              });
  // Engraved dots at both ends of the pointer's travel.
  for (int end : {0, layout::kKnobFrames - 1}) {
    const double a = knobPointerAngle(end) * kPi / 180.0;
    const double dx = cx + std::sin(a) * kRangeDotRadius * s;
    const double dy = cy - std::cos(a) * kRangeDotRadius * s;
    const int reach = static_cast<int>(2 * s);
    renderShape(background,
                {int(dx) - reach, int(dy) - reach, int(dx) + reach + 1, int(dy) + reach + 1},
                [&](double x, double y) -> std::optional<Colour> {
                  if (std::hypot(x - dx, y - dy) > 1.1 * s) return std::nullopt;
                  return colourOf(palette::kMetalInk);
                });
  }
}

}  // namespace artwork
