#pragma once
// The sales benchmarks' year of invoices: docs posted invoices of perDoc
// lines each over 2024, every line a random one of goods codes 1..goods with
// its name "Товар <code - 1>", quantity 1..4, prices and group from its
// code; the headers on accounts 1..3 and fifty buyers.
#include <QDate>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "base/Globals.h"
#include "platform/fs/RecordFile.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw::bench {

// A fresh store's folder under the bench root (name in its folder's name),
// the globals pointed at it: ten accounts, the first rights group's rights
// alone in force.
inline std::unique_ptr<QTemporaryDir> newSalesStore(const QString& name) {
  auto tmp = std::make_unique<QTemporaryDir>(benchRoot() + QStringLiteral("/lmw-") + name + QStringLiteral("-XXXXXX"));
  Globals& g = globals();
  g.DirBase = tmp->path();
  g.DirCommon = tmp->path() + "/COMMON";
  g.DirTemp = tmp->path();
  g.KSMax = 10;
  g.FlagVideoS = false;  // no operator rights in force
  g.OperGrupRights.fill(0);
  g.OperGrupRights[0] = 1;
  QDir().mkpath(tmp->path() + "/dat");
  QDir().mkpath(g.DirCommon);
  AssignFileNames();
  return tmp;
}

// Goods cards 1..goods named as the year's lines name them, nothing else set.
inline void writeNamedCards(int goods) {
  fs::RecordFile b(fileTable().baza.path, Baz::kSize);
  b.rewrite();
  std::vector<Baz> cards(static_cast<size_t>(goods));
  for (int i = 0; i < goods; ++i) {
    cards[size_t(i)].setModel(i + 1);
    cards[size_t(i)].setName(QStringLiteral("Товар %1").arg(i));
  }
  b.writeMany(0, goods, cards.data());
}

inline void writeYearOfSales(int goods, int docs, int perDoc, uint32_t seed) {
  const FileTable& ft = fileTable();
  fs::RecordFile z(ft.nz_a.path, Naklad_1::kSize), t(ft.nt_a.path, Prihod_2::kSize);
  z.rewrite();
  t.rewrite();
  std::vector<Prihod_2> lines(size_t(perDoc) + 1);
  auto rnd = [&](uint32_t m) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % m;
  };
  for (int d = 0; d < docs; ++d) {
    for (int l = 1; l <= perDoc; ++l) {
      Prihod_2& x = lines[size_t(l)];
      x = Prihod_2();
      const int nn = int(rnd(uint32_t(goods))) + 1;
      x.setNn(nn);
      x.setKol(1 + rnd(4));
      x.setCz(10 + nn % 7);
      x.setCen(12 + nn % 9);
      x.setCzg(13 + nn % 9);
      x.setKmp(nn % 4);
      x.setS(uint8_t(1 + nn % 20));
      x.setName(QStringLiteral("Товар %1").arg(nn - 1));
    }
    const qint64 bp = qint64(d) * (perDoc + 1);
    t.writeMany(bp, perDoc + 1, lines.data());
    Naklad_1 h;
    h.setN(d + 1);
    h.setF1(true);
    h.setF2(true);
    h.setKurs(1);
    const QDate day = QDate(2024, 1, 1).addDays(d % 366);
    h.setD(uint8_t(day.day()));
    h.setM(uint8_t(day.month()));
    h.setG(uint8_t(day.year() - 2000));
    h.setH(int16_t(1 + d % 3));
    h.setKod(1010 + d % 50);
    h.setBp(int32_t(bp));
    h.setEp(int32_t(bp + perDoc));
    z.writeMany(d, 1, &h);
  }
}

}  // namespace lmw::bench
