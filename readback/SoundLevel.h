#pragma once
// The sum of squares that a level is taken from, fast enough to run over every sample of a song.

#include <span>

double SumOfSquares(std::span<const float> samples);
