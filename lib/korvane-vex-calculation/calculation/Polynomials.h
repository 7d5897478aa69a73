#pragma once

#include <cstdint>

namespace korvane::calculation {

// Polynomials as coefficient arrays, lowest order first.

// Horner evaluation of c0 + c1 x + ... + c_degree x^degree.
float polyEvaluate(const float* coefficients, int32_t degree, float x);
// Rewrites the coefficients so that q(y) = p(y + x). Returns 0.
int32_t polyShift(float* coefficients, int32_t degree, float x);
// Divides every coefficient by c0 (which becomes 1) and returns the old c0; 0 leaves them as they are.
float polyNormalise(float* coefficients, int32_t degree);

}  // namespace korvane::calculation
