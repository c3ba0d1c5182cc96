#pragma once
// A goods line of the transfer documents in a writer's pieces: the start
// every document's line shares, up to ДопСведТов's КрНаимСтрПр, written
// inline in each document's loop over thousands of lines.
#include <string_view>

#include "base/text/StrUtils.h"
#include "base/money/Vat.h"
#include "common/Dictionaries.h"
#include "exchange/statesys/edoc/EdocWriters.h"

namespace lmw::edoc {

// The unit's or the country's code of a field's bytes, kept while the
// lines' fields repeat.
void UpdCodeLookUp(TUpdSums::Code& c, std::string_view field, QString (*lookup)(const QString&));
inline const TUpdSums::Code& UpdCodeOf(TUpdSums::Code& c, std::string_view field, QString (*lookup)(const QString&)) {
  if (!c.known || c.of != field) UpdCodeLookUp(c, field, lookup);
  return c;
}

// A line's sums, as the document adds them up.
struct TUpdLineSums {
  double S, T, price;
  TUpdLineSums(const Prihod_2& t, bool notNds, TUpdSums& sums) {
    const double rate = notNds ? 0 : t.pnds();
    S = t.kol() * t.czg();
    T = notNds ? 0 : SumNDSRound2(S, rate);
    price = notNds ? t.czg() : t.czg() - SumNDSRound2(t.czg(), rate);
    sums.S += S;
    sums.T += T;
    sums.net += S - T;
  }
};

// The sample of that start, and the line written by the pieces of a
// sample that goes on from it; the next piece's number.
void UpdLineHeadSample(Xml1251Writer& sample, bool notNds);
inline size_t UpdLineHead(Xml1251Writer& w, const Xml1251Writer::Pieces& P, const Prihod_2& t, int row, bool notNds,
                   TUpdSums& sums) {
  const TUpdLineSums l(t, notNds, sums);
  const auto codeHole = [&w](const TUpdSums::Code& c) {
    if (c.ascii)
      w.holeBytes(c.bytes, true);
    else
      w.holeText(c.code, true);
  };
  const auto orDash = [](std::string_view v) { return v.empty() ? std::string_view("-") : v; };
  w.beginPieces();
  size_t k = 0;
  w.piece(P, k++);
  w.holeInt(row);
  w.piece(P, k++);
  w.holeBytes(GoodsNameCp(t), true);
  w.piece(P, k++);
  codeHole(UpdCodeOf(sums.mera, t.name7View(), MeraCodeStr796));
  // As Kol3 and Money2 write them.
  w.piece(P, k++);
  w.holeNumber(5, 3, t.kol(), true);
  w.piece(P, k++);
  w.holeNumber(4, 2, l.price, true);
  w.piece(P, k++);
  w.holeNumber(4, 2, l.S - l.T, true);
  w.piece(P, k++);
  w.holeNumber(4, 2, l.S, true);
  if (!notNds) {
    w.piece(P, k++);
    w.holeNumber(1, 0, t.pnds(), true, '%');  // Rate0 and "%"
    w.piece(P, k++);
    w.holeNumber(4, 2, l.T, false);
  }
  w.piece(P, k++);
  codeHole(UpdCodeOf(sums.country, t.name3View(), CountryCodeStr643));
  w.piece(P, k++);
  w.holeBytes(orDash(TrimmedCp(t.name4View())), true);
  w.piece(P, k++);
  w.holeBytes(orDash(TrimmedCp(t.name3View())), true);  // КрНаимСтрПр
  return k;
}

}  // namespace lmw::edoc
