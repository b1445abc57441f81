#include "field/trig.h"

#include <cmath>

namespace {

// pi / 2 in two parts, so that x - q * pi / 2 keeps its low bits for large q.
constexpr double HALF_PI_HI = 1.57079632673412561417e+00;
constexpr double HALF_PI_LO = 6.07710050650619224932e-11;
constexpr double HALF_PI = 1.57079632679489661923;
constexpr double PI = 3.14159265358979323846;

// Taylor series on |r| <= pi / 4: the first term left out is below 1e-17.
double sin_poly(double r) {
    const double r2 = r * r;
    double s = 1.0 / 1307674368000.0;
    s = s * -r2 + 1.0 / 6227020800.0;
    s = s * -r2 + 1.0 / 39916800.0;
    s = s * -r2 + 1.0 / 362880.0;
    s = s * -r2 + 1.0 / 5040.0;
    s = s * -r2 + 1.0 / 120.0;
    s = s * -r2 + 1.0 / 6.0;
    return r - r * r2 * s;
}

double cos_poly(double r) {
    const double r2 = r * r;
    double c = 1.0 / 20922789888000.0;
    c = c * -r2 + 1.0 / 87178291200.0;
    c = c * -r2 + 1.0 / 479001600.0;
    c = c * -r2 + 1.0 / 3628800.0;
    c = c * -r2 + 1.0 / 40320.0;
    c = c * -r2 + 1.0 / 720.0;
    c = c * -r2 + 1.0 / 24.0;
    c = c * -r2 + 0.5;
    return 1.0 - r2 * c;
}

// sin (x + quadrant * pi / 2) from the reduced argument.
double by_quadrant(double r, long long quadrant) {
    switch (quadrant & 3) {
    case 0:
        return sin_poly(r);
    case 1:
        return cos_poly(r);
    case 2:
        return -sin_poly(r);
    default:
        return -cos_poly(r);
    }
}

double sine_at(double x, long long shift) {
    // Far beyond any angle the game makes; also keeps the quadrant count in range.
    if (!std::isfinite(x) || std::fabs(x) > 1e15) return 0.0;
    const double q = std::nearbyint(x / HALF_PI);
    const double r = (x - q * HALF_PI_HI) - q * HALF_PI_LO;
    return by_quadrant(r, static_cast<long long>(q) + shift);
}

// atan on |t| <= 1: two halvings (atan t = 2 atan (t / (1 + sqrt (1 + t^2)))) bring t
// below tan(pi / 16), where twelve terms of the series leave an error below 1e-18.
double atan_small(double t) {
    for (int i = 0; i < 2; ++i) t = t / (1.0 + std::sqrt(1.0 + t * t));
    const double t2 = t * t;
    double s = 0.0;
    for (int n = 23; n >= 1; n -= 2) s = s * -t2 + 1.0 / n;
    return 4.0 * t * s;
}

} // namespace

double trig_sin(double x) {
    return sine_at(x, 0);
}

double trig_cos(double x) {
    return sine_at(x, 1);
}

double trig_atan2(double y, double x) {
    if (x == 0.0 && y == 0.0) return 0.0;
    if (std::fabs(y) <= std::fabs(x)) {
        const double a = atan_small(y / x);
        if (x > 0.0) return a;
        return y >= 0.0 ? a + PI : a - PI;
    }
    return (y > 0.0 ? HALF_PI : -HALF_PI) - atan_small(x / y);
}

double trig_hypot(double x, double y) {
    return std::sqrt(x * x + y * y);
}
