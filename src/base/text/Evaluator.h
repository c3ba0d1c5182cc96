#pragma once
// The small calculator of number fields: an operator may type 12*1.5+3 or
// ROUND(100/3,2) into a quantity or price field. Four operators, brackets and
// the functions ABS, COS, EXP, FRAC (КОП), INT (РУБ), ROUND (ОКР), SIN, SQR,
// SQRT and MAX (МАКС); names are case-insensitive. Every product and quotient
// is rounded to Digits decimals; intermediate values are 6-byte reals.
#include <QString>
#include <cstdint>

namespace lmw {

// On success Value gets the result and Err is 0. On any error Err is 1 and
// Value keeps its value: a syntax error, text left over after the
// expression, a division by zero, a square root of a negative number, a
// value beyond the 6-byte real or a wrong function call. Never throws.
// Only the first 250 characters are read.
void EvalExpression(const QString& S, int32_t Digits, double& Value, int32_t& Err);

}  // namespace lmw
