/*
 * Evaluates a clipped line and a polynomial fitted to points. The fit happens entirely in the
 * constructor, which builds the normal equations, solves them with SolveLU and keeps only the
 * coefficients for Value. An unsolvable fit therefore fails at construction, not while the curve
 * is being read.
 */
#include "GameEngine/CarPhysics/Characteristics.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

float TrapezoidalCharacteristic::Value(float x)
{
    // std::clamp needs lo <= hi, so the bounds are sorted in case max is negative. With max 1 and
    // slope 0.2, x = 3 gives 0.6 and x = 10 gives 1.
    const float lo = std::min(-max, max), hi = std::max(-max, max);
    return std::clamp(slope * x, lo, hi);
}

namespace {

// Squares x once per bit of n: for n = 5 it multiplies in x and x^4 and skips x^2. IntPow(0, 0) is
// 1, which the constant term needs for a point at x = 0.
double IntPow(double x, int n)
{
    double result = 1.0;
    while (n > 0)
    {
        if (n & 1)
            result *= x;
        x *= x;
        n >>= 1;
    }
    return result;
}

} // namespace

std::vector<double> LeastSquaresApproxCharacteristic::SolveLU(std::vector<double> a, std::vector<double> b)
{
    const size_t n = b.size();
    if (a.size() != n * n)
        throw CharacteristicFitError("least-squares system has mismatched sizes");
    double scale = 0.0;
    for (double v : a)
        scale = std::max(scale, std::fabs(v));
    // The threshold is relative to the largest entry, so the singularity test does not depend on
    // the system's units. An all-zero matrix still fails, because the test below is a strict
    // "greater than".
    const double tiny = scale * 1e-13;
    std::vector<size_t> perm(n);
    for (size_t i = 0; i < n; ++i)
        perm[i] = i;

    for (size_t k = 0; k < n; ++k)
    {
        size_t pivot = k;
        for (size_t r = k + 1; r < n; ++r)
            if (std::fabs(a[r * n + k]) > std::fabs(a[pivot * n + k]))
                pivot = r;
        if (!(std::fabs(a[pivot * n + k]) > tiny))
            throw CharacteristicFitError("least-squares system is singular (zero pivot in column " +
                                         std::to_string(k) + ")");
        if (pivot != k)
        {
            // Whole rows are swapped, including the multipliers already stored left of column k; b
            // is left alone and read through perm later.
            for (size_t c = 0; c < n; ++c)
                std::swap(a[k * n + c], a[pivot * n + c]);
            std::swap(perm[k], perm[pivot]);
        }
        for (size_t r = k + 1; r < n; ++r)
        {
            const double f = a[r * n + k] / a[k * n + k];
            // The multiplier goes into the slot that elimination would zero, so one matrix holds
            // both factors.
            a[r * n + k] = f;
            for (size_t c = k + 1; c < n; ++c)
                a[r * n + c] -= f * a[k * n + c];
        }
    }
    // Forward substitution with the unit lower factor, then back substitution.
    std::vector<double> y(n);
    for (size_t i = 0; i < n; ++i)
    {
        double s = b[perm[i]];
        for (size_t c = 0; c < i; ++c)
            s -= a[i * n + c] * y[c];
        y[i] = s;
    }
    std::vector<double> x(n);
    for (size_t i = n; i-- > 0;)
    {
        double s = y[i];
        for (size_t c = i + 1; c < n; ++c)
            s -= a[i * n + c] * x[c];
        x[i] = s / a[i * n + i];
    }
    return x;
}

LeastSquaresApproxCharacteristic::LeastSquaresApproxCharacteristic(const Points& points, int rank)
{
    // Leaves the coefficients empty, which makes Value return 0 everywhere.
    if (rank <= 0)
        return;
    // Repeated x values add weight but no new equation: x = 1000, 1000, 2000 supports rank 2, not
    // 3.
    std::set<float> distinct;
    for (const auto& p : points)
        distinct.insert(p.first);
    if (static_cast<int>(distinct.size()) < rank)
        throw CharacteristicFitError("least-squares fit of rank " + std::to_string(rank) + " needs " +
                                     std::to_string(rank) + " distinct points, got " +
                                     std::to_string(distinct.size()));

    // Fit over x scaled to [-1, 1]: the normal equations of raw rpm values
    // (x^6 around 1e23) lose every digit; the scale is taken back out of the
    // coefficients afterwards.
    double xs = 0.0;
    for (const auto& p : points)
        xs = std::max(xs, std::fabs(static_cast<double>(p.first)));
    // Only reachable for rank 1 with every point at x = 0; avoids dividing 0 by 0.
    if (xs == 0.0)
        xs = 1.0;

    const size_t n = static_cast<size_t>(rank);
    std::vector<double> a(n * n, 0.0), b(n, 0.0);
    for (const auto& p : points)
    {
        const double x = p.first / xs, y = p.second;
        for (size_t r = 0; r < n; ++r)
        {
            b[r] += y * IntPow(x, static_cast<int>(r));
            for (size_t i = 0; i < n; ++i)
                a[r * n + i] += IntPow(x, static_cast<int>(r + i));
        }
    }
    coefficients = SolveLU(std::move(a), std::move(b));
    for (size_t i = 0; i < n; ++i)
    {
        // Undoes the scaling: with xs = 8000, a fitted linear coefficient of 400 becomes 0.05 per
        // unit of x.
        coefficients[i] /= IntPow(xs, static_cast<int>(i));
        if (!std::isfinite(coefficients[i]))
            throw CharacteristicFitError("least-squares fit produced a non-finite coefficient");
    }
}

float LeastSquaresApproxCharacteristic::Value(float x)
{
    double result = 0.0;
    // Horner's scheme, from the highest power down.
    for (size_t i = coefficients.size(); i-- > 0;)
        result = result * x + coefficients[i];
    return static_cast<float>(result);
}
