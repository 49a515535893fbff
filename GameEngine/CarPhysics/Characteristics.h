#pragma once
// Curves of one variable used by the engine (torque over rpm) and the tyres
// (normalised force over slip).
#include "GameEngine/CarPhysics/IVarCharacteristic.h"

#include <stdexcept>
#include <utility>
#include <vector>

// A straight line through the origin clipped at +-max.
class TrapezoidalCharacteristic : public IVarCharacteristic
{
public:
    TrapezoidalCharacteristic(float max, float slope) : max(max), slope(slope) {}
    float Value(float x) override;

    float max;
    float slope;
};

// Raised when a polynomial fit cannot be solved (too few distinct points for
// its rank, or a singular system).
class CharacteristicFitError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The least-squares polynomial of the given rank (number of coefficients)
// through a set of points, fitted once at construction in double precision.
class LeastSquaresApproxCharacteristic : public IVarCharacteristic
{
public:
    using Points = std::vector<std::pair<float, float>>;

    // Throws CharacteristicFitError when the system has no unique solution.
    LeastSquaresApproxCharacteristic(const Points& points, int rank);
    float Value(float x) override;

    const std::vector<double>& GetCoefficients() const { return coefficients; }

    // Solves a * x = b in place (a is n x n, row-major) by LU factorisation
    // with partial pivoting; throws CharacteristicFitError on a zero pivot.
    static std::vector<double> SolveLU(std::vector<double> a, std::vector<double> b);

private:
    std::vector<double> coefficients;
};
