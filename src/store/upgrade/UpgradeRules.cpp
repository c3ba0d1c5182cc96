#include "store/upgrade/UpgradeRules.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>

#include "base/Dates.h"
#include "base/records/Real48.h"
#include "base/records/RecordBytes.h"
#include "base/text/TextConv.h"

namespace lmw::upgrade {

namespace {

// A short string field: offset of its length byte and its maximum length.
struct Str {
  int off, max;
};

// Every layout of a family keeps the fields of the layout before it at the
// same offsets and appends new ones, so one offset list per family serves
// all its layouts; the comments say from which layout on a field exists.

// Goods card (baza.dat, initbaza.dat). Layouts: 733 up to 20061009; 834 from
// 20061023 (+ name_fs); 914 from 20070823 (+ name61 .. vb); 935 from 20081113
// (+ name51).
namespace goods {
constexpr Str name8{38, 24};
constexpr int vol = 63;
constexpr Str name2{119, 156}, name3{350, 30}, name4{381, 30}, name5{482, 30}, name6{513, 30}, name7{544, 10},
    name{612, 120};
constexpr Str name_fs{733, 100};         // 834
constexpr int mip61 = 896, mip62 = 902;  // 914 (name61 834, name62 865, vb 908)
}  // namespace goods

// Document line (the line files and the line inside a production act).
// Layouts: 761 up to 20060923; 882 at 20061009 (a string[120] at 761, the
// first form of prim); 1113 from 20061023 (prim string[250] at 761, name_fs);
// 1193 from 20070823 (+ name61 .. vb); 1214 from 20081113 (+ name51); 1218 from
// 20150506 (+ pst).
namespace line {
constexpr Str name8{0, 24};
constexpr int vol = 25;
constexpr Str name2{81, 156};
constexpr int rowNum = 249;
constexpr Str name3{369, 30}, name4{400, 30}, name5{499, 30}, name6{530, 30}, name7{561, 10}, name{640, 120};
constexpr Str name_fs{1012, 100};          // 1113
constexpr int mip61 = 1175, mip62 = 1181;  // 1193 (name61 1113, name62 1144, vb 1187)
constexpr int pst = 1214;                  // 1218
}  // namespace line

// Production act and norm header: a fixed head, the line of the store's line
// layout, and a fixed tail; its size is the line's plus 90.
namespace act {
constexpr int proc = 64, kurs = 70, head = 77, tail = 13, extra = head + tail;  // tail: oper, s_time, n
}

// Sales invoice header. Layouts: 184 up to 20060313 (bytes 0-5 the 16-bit
// n_day, kod, dop_n), then 201, 209, 217, 298, 306, 322, 334, 350, 358 each
// appending fields, 370 from 20150506 (the 32-bit n_day, kod, dop_n at
// 358..369; bytes 0-5 become FirstOper and code_tt).
namespace invoice {
constexpr int oldNDay = 0, oldKod = 2, oldDopN = 4;
constexpr int d = 6, m = 7, g = 8;
constexpr int StatusR = 322, DatR = 326;                 // 334
constexpr int ICar1 = 338, ICar2 = 342, CellCode = 346;  // 350 (StatusD 334)
constexpr int n_day = 358, kod = 362, dop_n = 366;       // 370
}  // namespace invoice

// Receipt header. Layouts: 124, 136, 140, 156 each appending fields; 160 from
// 20150506 (the 32-bit k_p behind the old 16-bit _k_p).
namespace receipt {
constexpr int _k_p = 2, k_p = 156;
}

// Counterparty card. Layouts: 679, 994, 1116, 1343, 1363, 1391, 1404, 1411,
// 1564, 1781, 1882, each appending fields.
namespace card {
constexpr int _kod = 0, _hh = 2;
constexpr Str name{4, 100}, tel{370, 20};
constexpr int UserR = 534, _GrKod = 538;
constexpr Str FullName{691, 100};                   // 994
constexpr int FlagDayR = 1404;                      // 1411 (seven booleans)
constexpr Str telefon{1411, 50};                    // 1564
constexpr int kod = 1564, hh = 1568, GrKod = 1769;  // 1781
constexpr Str PrcName{1781, 100};                   // 1882
}  // namespace card

// Money record. Layouts: 719; 720 from 20060719 (+ org_code); 821 from
// 20090618 (a string[100] at 720, the long comment); 739 from 20150506
// (Coment2 string[10] at 720, KodI, KodP in place of the long comment).
namespace money {
constexpr int _KodI = 5, _KodP = 7;
constexpr Str NameI{9, 30}, NameP{40, 30}, Coment{71, 100};
constexpr Str longComent{720, 100};  // 821
constexpr Str Coment2{720, 10};      // 739
constexpr int KodI = 731, KodP = 735;
}  // namespace money

int strLen(const unsigned char* r, Str s) { return std::min<int>(r[s.off], s.max); }

void setEmpty(unsigned char* r, Str s) { r[s.off] = 0; }

// Assigns the text of one string field to another: the length byte and the
// characters; the bytes behind the text stay as they were.
void assign(unsigned char* to, Str t, const unsigned char* from, Str f) {
  const int n = std::min(strLen(from, f), t.max);
  std::memmove(to + t.off + 1, from + f.off + 1, static_cast<size_t>(n));
  to[t.off] = static_cast<unsigned char>(n);
}

void assignText(unsigned char* to, Str t, const QByteArray& text) {
  const int n = std::min(static_cast<int>(text.size()), t.max);
  std::memcpy(to + t.off + 1, text.constData(), static_cast<size_t>(n));
  to[t.off] = static_cast<unsigned char>(n);
}

// Code page 866 to 1251 of the text of a field (the bytes behind it stay);
// DosToWin moves the signs above the letters (Ё, ё, №, the degree) as well.
void dosToWin(unsigned char* r, Str s) {
  const int n = strLen(r, s);
  assignText(r, s, DosToWin(QByteArray(reinterpret_cast<const char*>(r + s.off + 1), n)));
}

void widen16(unsigned char* r, int to, const unsigned char* from, int off) {
  rec::setI32(r, to, rec::getI16(from, off));
}

// 1.0 as a 6-byte real.
void setOne(unsigned char* r, int off) {
  static const unsigned char kOne[6] = {0x81, 0, 0, 0, 0, 0};
  std::memcpy(r + off, kOne, 6);
}

// A 6-byte real copied as a number: the value is kept, a zero exponent (the
// value 0) becomes six zero bytes.
void copyReal(unsigned char* to, const unsigned char* from, int off) {
  doubleToReal48(real48ToDouble(from + off), to + off);
}

// The rules that goods cards and document lines share, over the offsets of
// either family.
struct NamedLayout {
  Str name8;
  int vol;
  Str name_fs;
  int mip61, mip62;
  Str texts[8];  // the fields of DOS text up to 20130328
};
constexpr NamedLayout kGoods{
    goods::name8,
    goods::vol,
    goods::name_fs,
    goods::mip61,
    goods::mip62,
    {goods::name, goods::name2, goods::name3, goods::name4, goods::name5, goods::name6, goods::name7, goods::name8}};
constexpr NamedLayout kLine{
    line::name8,
    line::vol,
    line::name_fs,
    line::mip61,
    line::mip62,
    {line::name, line::name2, line::name3, line::name4, line::name5, line::name6, line::name7, line::name8}};

void namedRule(const NamedLayout& l, int step, unsigned char* r) {
  switch (step) {
    case 1: std::memset(r + l.vol, 0, 6); break;
    case 6:
      assign(r, l.name_fs, r, l.name8);
      setEmpty(r, l.name8);
      break;
    case 12:
      setOne(r, l.mip61);
      setOne(r, l.mip62);
      break;
    case 27:
      for (Str s : l.texts) dosToWin(r, s);
      break;
    default: break;
  }
}

// The old record's bytes, then zeros up to the new size: every byte of the
// new record written once.
void copyPrefix(unsigned char* out, int newSize, const unsigned char* old, int oldSize) {
  const int n = std::min(oldSize, newSize);
  std::memcpy(out, old, static_cast<size_t>(n));
  if (n < newSize) std::memset(out + n, 0, static_cast<size_t>(newSize - n));
}

void lineConvert(int step, const unsigned char* old, int oldSize, unsigned char* out, int newSize) {
  copyPrefix(out, newSize, old, oldSize);
  namedRule(kLine, step, out);
  if (step == 30) widen16(out, line::pst, old, line::rowNum);
}

void actConvert(int step, const unsigned char* old, int oldSize, unsigned char* out, int newSize) {
  using namespace act;
  std::memcpy(out, old, head);
  copyReal(out, old, proc);
  copyReal(out, old, kurs);
  lineConvert(step, old + head, oldSize - extra, out + head, newSize - extra);
  std::memcpy(out + newSize - tail, old + oldSize - tail, tail);
}

void invoiceRule(int step, const unsigned char* old, unsigned char* r) {
  using namespace invoice;
  switch (step) {
    case 16:
      widen16(r, StatusR, old, 0);
      rec::setF64(r, DatR, EncodeDateSafe(old[d], old[m], old[g]));
      break;
    case 17:
      for (int off : {ICar1, ICar2, CellCode}) rec::setI32(r, off, -1);
      break;
    case 30:
      widen16(r, n_day, old, oldNDay);
      widen16(r, kod, old, oldKod);
      widen16(r, dop_n, old, oldDopN);
      // Left as they were, the old numbers would read as the new FirstOper
      // and trade-point code (a client code as a trade point).
      std::memset(r, 0, 6);
      break;
    default: break;
  }
}

void cardRule(int step, const unsigned char* old, unsigned char* r) {
  using namespace card;
  switch (step) {
    case 7: assign(r, FullName, old, name); break;
    case 21: rec::setI32(r, UserR, rec::getI32(r, UserR) | 32 | 64); break;
    case 23: std::memset(r + FlagDayR, 1, 7); break;
    case 24:
      assign(r, telefon, old, tel);
      setEmpty(r, tel);
      break;
    case 25:
      widen16(r, kod, old, _kod);
      widen16(r, hh, old, _hh);
      break;
    case 26: assignText(r, PrcName, QByteArray("(\xED\xE5\xF2)")); break;  // "(нет)" in Windows-1251
    case 29: widen16(r, GrKod, old, _GrKod); break;
    default: break;
  }
}

void moneyRule(int step, const unsigned char* old, unsigned char* r, RuleStats& stats) {
  using namespace money;
  switch (step) {
    case 28:
      for (Str s : {NameP, NameI, Coment}) dosToWin(r, s);
      break;
    case 30: {
      const int n = strLen(old, longComent);
      if (n > Coment2.max) ++stats.cutComments;
      r[Coment2.off] = static_cast<unsigned char>(std::min(n, Coment2.max));
      widen16(r, KodI, old, _KodI);
      widen16(r, KodP, old, _KodP);
      break;
    }
    default: break;
  }
}

}  // namespace

void convertRecord(Family f, int step, const unsigned char* old, int oldSize, unsigned char* out, int newSize,
                   RuleStats& stats) {
  if (f == Family::Lines) return lineConvert(step, old, oldSize, out, newSize);
  if (f == Family::Acts) return actConvert(step, old, oldSize, out, newSize);
  copyPrefix(out, newSize, old, oldSize);
  switch (f) {
    case Family::Goods: namedRule(kGoods, step, out); break;
    case Family::Invoices: invoiceRule(step, old, out); break;
    case Family::Receipts:
      if (step == 30) widen16(out, receipt::k_p, old, receipt::_k_p);
      break;
    case Family::Counterparties: cardRule(step, old, out); break;
    case Family::Money: moneyRule(step, old, out, stats); break;
    default: break;
  }
}

void convertRecords(Family f, int step, const unsigned char* old, int oldSize, unsigned char* out, int newSize,
                    int64_t count, RuleStats& stats) {
  for (int64_t r = 0; r < count; ++r)
    convertRecord(f, step, old + r * oldSize, oldSize, out + r * newSize, newSize, stats);
}

void convertInPlace(Family f, int /*step*/, unsigned char* rec) {
  // Both in-place passes only empty name8.
  setEmpty(rec, f == Family::Goods ? goods::name8 : line::name8);
}

}  // namespace lmw::upgrade
