#pragma once
// Device resolutions as the units a view of the label counts in.
#include <QtGlobal>
#include <cmath>
#include <cstdint>

// A resolution in dots per inch as pels per metre.
inline int32_t PelsPerMetre(int dotsPerInch) { return int32_t(qRound(dotsPerInch / 0.0254)); }

// Device units per 100 mm at a resolution in pels per metre: the scale a
// print run sets for its view, rounded half away from zero.
inline int32_t DotsPer100mm(int32_t pelsPerMetre) { return int32_t(std::lround(pelsPerMetre * 0.001L * 100)); }
