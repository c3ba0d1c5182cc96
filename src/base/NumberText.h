#pragma once
// Number, quantity and date texts of the reports, grids, print forms and
// exchange files, and the tolerant parsers of the operator's number fields.
//
// W is the column width (a value is right-aligned in W characters and never
// cut), D the number of decimals. Values are rounded half away from zero,
// the same way RoundDig rounds them, so a text shows the kopeck a stored
// value has. A value is whole when its fractional part is at most 1e-7.
#include <QString>
#include <cstddef>
#include <cstdint>

#include "base/dates/DateTime.h"
#include "base/dates/FormatSettings.h"

namespace lmw {

// X in fixed notation with D decimals, right-aligned in W; with Grouped the
// integer part carries the thousands separator of the settings.
QString FormatFixed(int W, int D, double X, const TFormatSettings& fs, bool Grouped = false);
bool IsWholeNumber(double X);
// The text of FormatFixed(W, D, X, DefaultFormatSettings()), added at the
// end of out without a text of its own.
void AppendFixed(QString& out, int W, int D, double X);
// The same text into out (room for 160 units), and its length; -1, with
// nothing written, where the exact formatter does not take the value or the
// text is wider than 96 units (the caller then takes AppendFixed).
int FixedInto(char16_t* out, int W, int D, double X);

// Quantities.
// T is the format letter "f" (fixed) or "n" (with thousands separators); any
// other letter gives the empty text.
QString FmtKolType(int W, int D, const QString& T, double X);
QString FmtKolZero(int W, int D, const QString& Z, double X);
QString FmtKolNZero(int W, int D, const QString& Z, bool Fixed, double X);

// Numbers.
QString FmtNumNZero(int W, int D, const QString& Z, double X);
QString FmtNumDash(int W, int D, double X);
QString FmtNumFZero(int W, int D, const QString& Z, double X);
QString FmtNumPoint(int W, int D, double X);
// The same texts as FmtNumDash and FmtNumPoint, added at the end of a text
// being built (a report line) without a text of their own.
void AppendNumDash(QString& out, int W, int D, double X);
void AppendNumPoint(QString& out, int W, int D, double X);
// The text of FmtKolType(W, D, "f", X), added at the end of out.
void AppendKolFixed(QString& out, int W, int D, double X);
// The text of FmtNumPoint(0, D, X) with decSep for its point, into out (room
// for 100 units), and its length; -1 (nothing written) for a value the exact
// formatter does not take (NaN, infinity, beyond 9e15 units of the last
// decimal). A report that shows one amount in two forms formats it once.
int FixedDigitsInto(char16_t* out, int D, double X, QChar decSep);
// The text of FmtNumPoint(0, D, X) as ASCII bytes (the same in Windows-1251)
// into out (room for 48: a value of that path has 40 at most), and its
// length; -1, with nothing written, where FixedDigitsInto gives -1. Exchange
// files write such numbers by the million.
int NumPointInto(char* out, int D, double X);
// The whole text of FmtNumPoint(W, D, X) as bytes into out (room for 160),
// and its length; -1, with nothing written, for a text wider than that.
int FmtNumPointInto(char* out, int W, int D, double X);
// FmtKolZero(W, D, Z, X) and FmtNumDash(W, D, X) written into out (room for
// 160 units), and their length; -1, with nothing written, where the exact
// formatter does not take the value or the text is wider than 96 units (the
// caller then takes the text itself). A grid of many cells formats so.
int KolZeroInto(char16_t* out, int W, int D, QStringView Z, double X);
int NumDashInto(char16_t* out, int W, int D, double X);
QString FmtNumSettings(int W, int D, double X, const TFormatSettings& fs);
QString FmtNumN(int W, int D, double X);

// Fixed forms of the exchange files (point as decimal separator).
QString RealToStr15d5(double X);
QString DblToStr15d5(double X);
QString DblToStr1d5(double X);
// Rounded to 5 decimals, then up to 15 significant digits without trailing
// zeros ("1E20" style beyond that).
QString FloatToShortStrEn(double X);
QString IntToShortStr(int32_t X);
QString Int64ToShortStr(int64_t X);
QString DateToShortStrISO(TDateTime X);
QString BoolToShortStr01(bool B);
QString BoolToShortStrDaNet(bool B);

// Groups of three digits separated by "'", D decimals after ".".
QString FloatToStrGrouped(int W, int D, double X);
// FloatToStrGrouped(W, D, X) into out, returning its length; -1, with
// nothing written, outside the exact digits or wider than 96.
int FloatToStrGroupedInto(char16_t* out, int W, int D, double X);
// The short date text of a record's day, month and two-digit year.
QString DMYToStr(uint8_t Day, uint8_t Month, uint8_t Year);
QString NowToStr();

// Tolerant input: Err is 0 on success; on failure it is 1 and the target
// keeps its value. None of them throws.
void StrToFloatErr(const QString& S, double& X, int32_t& Err);
// A text that is no number is read with a comma as decimal separator, then
// evaluated as an expression rounded to N decimals.
void StrToFloatCalc(const QString& S, double& X, int32_t N, int32_t& Err);
void StrToFloatCalcKol(const QString& S, double& X, bool Kol, int32_t& Err);
void StrToIntErr(const QString& S, int32_t& X, int32_t& Err);
void StrToByteErr(const QString& S, uint8_t& X, int32_t& Err);
// The plain figures that text reading takes first, on a text's bytes: a
// sign and up to fifteen digits with at most one decimal mark (decSep or
// decSep2), nothing around them; their value as TryStrToFloat gives it with
// that mark. False for any other text, which the reader takes the long way.
bool ParsePlainFigure(const char* text, size_t n, char decSep, char decSep2, double& out);
// The same plain figure (one decimal mark, decSep) read to its nearest
// double, as from_chars reads it, without the 6-byte real's rounding.
bool ReadPlainFigure(QStringView text, char16_t decSep, double& out);
// The number ReadPlainFigure reads in the text of FormatFixed(W, D, X)
// with a point and no grouping, worked out without the text; false where
// that text is no plain figure (beyond fifteen digits, not finite). A grid
// keeps it beside the text it formats, for its exports.
bool FixedFigureValue(int D, double X, double& out);
// A number written with the decimal separator of the settings (blanks around
// it, a sign and an exponent allowed), within the range of the 6-byte real;
// false for anything else, the empty text included.
bool TryStrToFloat(const QString& S, const TFormatSettings& fs, double& X);
// A whole number with leading blanks and a sign allowed, nothing after it.
bool ReadWholeNumber(const QString& s, int32_t& out);

}  // namespace lmw
