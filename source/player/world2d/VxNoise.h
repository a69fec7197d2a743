#pragma once

// One-dimensional gradient noise in the manner of Ken Perlin's classic
// reference noise: 0 at every whole number, within about ±0.5 between them.
// The gradient and permutation tables are drawn from VxRandom on the first
// call and kept for the life of the process. Main thread only.
double noise1(double x);
