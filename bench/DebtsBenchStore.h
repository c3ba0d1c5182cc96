#pragma once
// The file-mode store of the debt benchmarks: 20,000 clients in 20 groups,
// invoices of 10 lines and 100,000 money operations. The full store of
// 200,000 invoices (2.4 GB of lines) is built with LMW_BENCH_FULL=1; the
// default builds 20,000 invoices.
#include <QDir>
#include <QTemporaryDir>

#include "BenchRatio.h"
#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"

namespace lmw::bench {

constexpr int kClients = 20000;
constexpr int kMoney = 100000;
inline int invoices() { return qEnvironmentVariableIntValue("LMW_BENCH_FULL") ? 200000 : 20000; }

// The default store lies in the memory-backed folder, as the other
// benchmarks' stores do: the reports write and sync their files in its
// temp folder, and a sync on a disk shared with other work takes from a few
// to hundreds of milliseconds, which neither side of a ratio is about. The
// full store (2.4 GB) stays in the system's temp folder.
inline QString storeRoot() {
  return invoices() > 20000 && qEnvironmentVariableIsEmpty("LMW_BENCH_ROOT") ? QDir::tempPath() : benchRoot();
}

struct Store {
  QTemporaryDir tmp{storeRoot() + QStringLiteral("/lmw-debts-XXXXXX")};
  TKlientDir dir;
  Store() {
    Globals& g = globals();
    g.DirBase = tmp.path();
    g.DirCommon = tmp.path() + "/COMMON";
    g.DirTemp = tmp.path() + "/temp";
    for (const char* d : {"/COMMON", "/dat", "/temp"}) QDir().mkpath(tmp.path() + d);
    AssignFileNames();
    FileTable& t = fileTable();
    {
      TypedFile<Pk> kl(t.klient);
      kl.rewrite();
      for (int i = 0; i <= 1000 + kClients; ++i) {
        Pk c = Pk::empty();
        c.setKod(i);
        if (i >= 101 && i <= 120) c.setName(QStringLiteral("Группа %1").arg(i));
        if (i > 1000) {
          c.setName(QStringLiteral("Клиент %1").arg(i));
          c.setGrKod(101 + i % 20);
          c.setDayOnCred(i % 30);
        }
        kl.append(c);
      }
    }
    TypedFile<Naklad_1> nz(t.nz_a);
    TypedFile<Prihod_2> nt(t.nt_a);
    nz.rewrite();
    nt.rewrite();
    std::vector<Prihod_2> lines(10);
    for (Prihod_2& l : lines) {
      l.setKol(2);
      l.setCz(10);
      l.setCzg(12.5);
    }
    for (int n = 1; n <= invoices(); ++n) {
      Naklad_1 h;
      h.setN(n);
      h.setKod(1001 + n % kClients);
      h.setD(uint8_t(1 + n % 28));
      h.setM(uint8_t(1 + n % 12));
      h.setG(24);
      h.setF1(true);
      h.setF2(true);
      std::vector<Prihod_2> rows = lines;
      AppendDocument(nz, nt, h, rows);
    }
    for (const StoreFile* f : {&t.pz_a, &t.az_a}) TypedFile<Prihod_1>(*f).rewrite();
    for (const StoreFile* f : {&t.pt_a, &t.at_a}) TypedFile<Prihod_2>(*f).rewrite();
    TypedFile<TInitOst>(t.initost).rewrite();
    TypedFile<TAccountRec> money(t.balans);
    money.rewrite();
    for (int i = 0; i < kMoney; ++i) {
      TAccountRec m;
      m.setN(i + 1);
      m.setD(uint8_t(1 + i % 28));
      m.setM(uint8_t(1 + i % 12));
      m.setG(24);
      m.setKodI(1001 + i % kClients);
      m.setSum(100);
      m.setDNom(1 + i % invoices());
      money.append(m);
    }
    dir.Init();
    SetKlientDir(&dir);
  }
};

inline Store& store() {
  static Store s;
  return s;
}

}  // namespace lmw::bench
