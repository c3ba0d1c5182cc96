#pragma once
// Small pieces of transfer documents for the tests: a line, a line put into
// an editor, and a transfer appended to the store's files.
#include <memory>
#include <vector>

#include "common/StGCollect.h"
#include "docs/transfers/VNkl.h"
#include "model/docs/NkElem.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"

namespace lmw::test {

inline Prihod_2 transferLine(double nn, const QString& name, double kol, double cen, double czg, double cz = 0) {
  Prihod_2 t;
  t.setNn(nn);
  t.setName(name);
  t.setKol(kol);
  t.setCen(cen);
  t.setCzg(czg);
  t.setCz(cz);
  return t;
}

inline void addLine(TVNkl& v, const Prihod_2& t) {
  auto e = std::make_unique<TNkElem>();
  e->tl = t;
  v.StGBody().AtInsert(v.StGBody().Count(), std::move(e));
}

// A written transfer from account 0 to account 1 of March 2024's `day`.
inline void appendStoredTransfer(int32_t n, int day, int month, bool f1, std::vector<Prihod_2> rows, double kurs = 1) {
  TypedFile<Vdok_1> hz(fileTable().vz_a);
  TypedFile<Prihod_2> lines(fileTable().vt_a);
  if (!hz.tryOpen()) hz.rewrite();
  if (!lines.tryOpen()) lines.rewrite();
  Vdok_1 z;
  z.setN(n);
  z.setD(static_cast<uint8_t>(day));
  z.setM(static_cast<uint8_t>(month));
  z.setG(24);
  z.setHi(0);
  z.setHp(1);
  z.setF1(f1);
  z.setF2(true);
  z.setKurs(kurs);
  z.setPrim(QStringLiteral("старое"));
  AppendDocument(hz, lines, z, rows);
  hz.close();
  lines.close();
}

}  // namespace lmw::test
