#pragma once
// A small store written record by record for the service tests: documents
// with their lines, goods cards with their account slots.
#include <sys/wait.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include "service/CBazaTemp.h"
#include "store/FileTable.h"
#include "store/lock/FileSetSwap.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"

namespace lmw::svctest {

inline Prihod_2 line(double nn, double kol, double cz, double cen) {
  Prihod_2 t;
  t.setNn(nn);
  t.setKol(kol);
  t.setCz(cz);
  t.setCen(cen);
  t.setName(QStringLiteral("Товар %1").arg(nn));
  t.setPst(7);
  t.setDt_r(1230101);
  return t;
}

struct Doc {
  int n = 1;
  int d = 10, m = 6, g = 23;
  bool f1 = true, f2 = true, f3 = false;
  int h = 0, hi = 0, hp = 0;
  std::vector<Prihod_2> lines{};
  Prihod_2 product{};  // the act's product
};

// Appends the documents' headers and lines (each run led by a placeholder).
template <class Head>
void writeDocs(const StoreFile& zf, const StoreFile& tf, const std::vector<Doc>& docs) {
  TypedFile<Head> z(zf);
  TypedFile<Prihod_2> t(tf);
  z.rewrite();
  t.rewrite();
  for (const Doc& doc : docs) {
    Head h;
    h.setBp(static_cast<int32_t>(t.append(Prihod_2{})));
    for (const Prihod_2& l : doc.lines) t.append(l);
    h.setEp(static_cast<int32_t>(t.count() - 1));
    h.setN(doc.n);
    h.setD(doc.d);
    h.setM(doc.m);
    h.setG(doc.g);
    h.setF1(doc.f1);
    h.setF2(doc.f2);
    h.setF3(doc.f3);
    if constexpr (requires { h.setH(0); }) h.setH(static_cast<int16_t>(doc.h));
    if constexpr (requires { h.setHi(0); }) {
      h.setHi(static_cast<int16_t>(doc.hi));
      h.setHp(static_cast<int16_t>(doc.hp));
    }
    if constexpr (requires { h.setTl(Prihod_2{}); }) h.setTl(doc.product);
    z.append(h);
  }
}

struct Card {
  Baz b;
  std::vector<std::pair<int, double>> kol;  // account, quantity
};

inline Baz card(double model, double z_c, double p_c) {
  Baz b;
  b.setModel(model);
  b.setZ_c(z_c);
  b.setP_c(p_c);
  b.setPs(7);
  b.setDat_r(1230101);
  b.setName(QStringLiteral("Товар %1").arg(model));
  return b;
}

inline void writeCards(const StoreFile& bf, const StoreFile& kf, const std::vector<Card>& cards) {
  TypedFile<Baz> b(bf);
  TypedFile<Kcc> k(kf);
  b.rewrite();
  k.rewrite();
  for (Card c : cards) {
    AppendGoodsCard(b, k, c.b);
    for (auto [sh, q] : c.kol) {
      Kcc r;
      r.setKol(q);
      k.write(c.b.uk() + sh, r);
    }
  }
}

// Every document file of the store empty.
inline void writeEmptyDocuments() {
  const FileTable& ft = fileTable();
  writeDocs<Prihod_1>(ft.pz_a, ft.pt_a, {});
  writeDocs<Naklad_1>(ft.nz_a, ft.nt_a, {});
  writeDocs<Vdok_1>(ft.vz_a, ft.vt_a, {});
  writeDocs<Work_1>(ft.wz_a, ft.wt_a, {});
  writeDocs<Prihod_1>(ft.az_a, ft.at_a, {});
}

// Runs work in a child stopped at the given step of putting a set of new
// files in place; its exit code (3 when it stopped there).
template <class Work>
int stoppedAt(int stop, const Work& work) {
  const pid_t pid = fork();
  if (pid == 0) {
    FileSetSwap::setStepHook([stop](int s) {
      if (s == stop) _exit(3);
    });
    work();
    _exit(0);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace lmw::svctest
