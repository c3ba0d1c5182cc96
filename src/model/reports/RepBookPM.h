#pragma once
// Rows of the income and expense books: a goods row from one document line
// and its header with the book's money columns 6..21 computed, and a row of
// the money book from one money operation.
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/RowHelpers.h"

namespace lmw {

struct Prihod_1;
struct Prihod_2;
struct Naklad_1;
struct TAccountRec;

// The name and unit columns of a row as it takes them from its line.
struct TRepBookPMText {
  QString Name;  // the line's name, up to 50
  QString Mera;  // its unit, up to 10, cleaned
  static TRepBookPMText Of(const Prihod_2& T);
};

// What a row takes from its document: the date and number, and the
// payment date of the rows dated by payment.
struct TRepBookPMDoc {
  TDateTime Day = 0;
  int32_t N = 0;
  TDateTime PayDay = 0;
  static TRepBookPMDoc Of(const Naklad_1& Z);
  static TRepBookPMDoc Of(const Prihod_1& Z);
};

// The texts of lines already seen, by the bytes they are stored as: a book
// over a large store decodes each name once, and its rows share the text.
class TRepBookPMTexts {
 public:
  TRepBookPMTexts();
  ~TRepBookPMTexts();
  TRepBookPMTexts(const TRepBookPMTexts&) = delete;
  TRepBookPMTexts& operator=(const TRepBookPMTexts&) = delete;
  // The same texts as TRepBookPMText::Of(T).
  const TRepBookPMText& of(const Prihod_2& T);

 private:
  struct Seen;
  std::unique_ptr<Seen> seen_;
};

// The money columns of sale rows already made, by the line's quantity,
// price, sale price and rate, from which alone they follow: a book's lines
// repeat them. The four are known by their stored bytes, which a line that
// finds its slot need not decode. Direct-mapped: a slot keeps the last line
// that fell on it.
class TRepBookPMSums {
 public:
  TRepBookPMSums();

 private:
  friend class TRepBookPM;
  struct Slot {
    unsigned char in[24] = {};
    bool used = false;
    NumArray<double, 6, 21> k;
  };
  std::vector<Slot> slots_;
};

class TRepBookPM {
 public:
  int32_t k1 = 0;
  TDateTime k2 = 0;           // document date (payment date in CreateR2)
  int32_t k3 = 0;             // document number
  QString Name;               // up to 50
  QString Mera;               // unit of measure, up to 10, cleaned
  NumArray<double, 6, 21> k;  // the book's numbered columns

  static TRepBookPM CreateP(const Prihod_1& Z, const Prihod_2& T);     // receipt line
  static TRepBookPM CreatePBuh(const Naklad_1& Z, const Prihod_2& T);  // at the bookkeeping price
  static TRepBookPM CreateR(const Naklad_1& Z, const Prihod_2& T);     // sales line
  static TRepBookPM CreateR2(const Naklad_1& Z, const Prihod_2& T);    // dated by payment
  static TRepBookPM CreateRBuh(const Naklad_1& Z, const Prihod_2& T);  // imputed-income book
  // The same rows from the document's part and the line's texts made once
  // for many lines.
  static TRepBookPM CreateP(const TRepBookPMDoc& Z, const Prihod_2& T, const TRepBookPMText& text);
  static TRepBookPM CreatePBuh(const TRepBookPMDoc& Z, const Prihod_2& T, const TRepBookPMText& text);
  static TRepBookPM CreateR(const TRepBookPMDoc& Z, const Prihod_2& T, const TRepBookPMText& text,
                            TRepBookPMSums* seen = nullptr);
  static TRepBookPM CreateR2(const TRepBookPMDoc& Z, const Prihod_2& T, const TRepBookPMText& text,
                             TRepBookPMSums* seen = nullptr);
  static TRepBookPM CreateRBuh(const TRepBookPMDoc& Z, const Prihod_2& T, const TRepBookPMText& text);

 private:
  static TRepBookPM Head(const TRepBookPMDoc& Z, const TRepBookPMText& text);
  void PurchaseColumns(double cost, double kol);
  void SaleColumns(const Prihod_2& T);
};

// Only letters (Latin, Cyrillic А..я), blanks and " ( ) , - . / stay in a
// unit name; any other character becomes a blank.
QString CleanMera(const QString& s);

class TRepBookMoneyPM {
 public:
  static constexpr int kInfo = 40;

  int32_t k1 = 0;
  TDateTime k2 = 0;
  int32_t k2a = 0;  // the operation's document number
  QString Info;     // always 40 characters
  double k4 = 0;    // income
  double k6 = 0;    // expense
  static TRepBookMoneyPM Create(const TAccountRec& Rec);
};

}  // namespace lmw
