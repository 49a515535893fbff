#pragma once
// The world's random fraction in [0, 1). rand() runs to RAND_MAX here, far
// above 32767, so it is scaled by RAND_MAX + 1 instead of 32768.
#include <cstdlib>

inline double WorldRandomFraction()
{
    return std::rand() / (double(RAND_MAX) + 1.0);
}
