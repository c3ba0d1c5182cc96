#pragma once
// Quantities as whole packs and a rest, their text forms, and the tolerant
// comparisons of money and quantities.
#include <QString>
#include <cstdint>

namespace lmw {

// Packs = Kol / B cut towards zero, Rest = Kol - Packs * B, where B is
// PackSize, or 1 when the pack size counts as zero (|PackSize| <= 1e-12).
void SplitPacks(double Kol, double PackSize, double& Packs, double& Rest);

// " 2/ 1"; a fractional quantity as "2.500".
QString KolToStrBox(double Kol, double PackSize);
// "2x12+1" (packs x pack size + rest; "+rest" only when there is one).
QString KolToStrBoxX(double Kol, double PackSize);
// "2/12 1" (packs / pack size, then the rest); a fractional quantity as "2.500".
QString KolToStrBoxEx(double Kol, double PackSize);
// Fitted to a column: W >= 0 pads on the right and cuts to exactly W
// characters; W < 0 pads in front to at least -W characters.
QString KolToStrBoxExW(int32_t W, double Kol, double PackSize);
// " 2 /  1" (packs / rest).
QString KolToStrBoxSl(double Kol, double PackSize);
QString KolToStrBoxSlW(int32_t W, double Kol, double PackSize);

// Two sums within half a kopeck.
bool SameSum(double A, double B);
// Within Eps; Eps = 0 takes 1e-12, relative for large values.
bool SameReal(double A, double B, double Eps);
// A quantity within 0.00001 of zero.
bool IsZeroKol(double A);
// 0 when Price2 is Price1 with a markup of Proc percent (or, for a negative
// Proc, Price1 is Price2 reduced by |Proc| percent), else 1.
int32_t TestProcNac(double Price1, double Price2, double Proc);

}  // namespace lmw
