#pragma once
// The file-mode store of the client card and firm results benchmarks: a
// shop's two years (2023 and 2024) of 10,000 sales invoices of 8 lines,
// 2,000 receipts of 8 lines, 200 supplier revaluation acts of 5 lines and
// 50,000 money operations, with the currency rates of their working days. The goods
// lie on the accounting accounts 1 and 2 (cash desks too). Buyer 1001
// is the big one: every 16th invoice, every 49th receipt (its returns) and
// the payments of its invoices. The store lives in /dev/shm when there is one.
#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "BenchRatio.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "shell/Kurs.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsLists.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"

namespace lmw::bench::settle {

constexpr int kInvoices = 10000, kReceipts = 2000, kActs = 200, kPerDoc = 8, kMoney = 50000;
// Groups: buyers, suppliers, cost items, other income; the firm's accounts
// are codes 1..3.
constexpr int kBuyers = 101, kSuppliers = 102, kCosts = 103, kOther = 104;
constexpr int kFirstBuyer = 1001, kBuyerCount = 1000, kFirstSupplier = 2001, kSupplierCount = 200,
              kFirstCost = 2201, kCostCount = 50, kFirstOther = 2251, kOtherCount = 10;
constexpr int kBigBuyer = 1001;

inline int32_t invoiceClient(int n) { return n % 16 == 0 ? kBigBuyer : kFirstBuyer + 1 + n % (kBuyerCount - 1); }
inline int32_t receiptClient(int n) { return n % 49 == 0 ? kBigBuyer : kFirstSupplier + n % kSupplierCount; }
// A document's day: one in ten in 2023 (before the reports' period), the
// rest spread over 2024.
inline QDate docDay(int n) {
  return n % 10 == 0 ? QDate(2023, 1, 1).addDays(n % 365) : QDate(2024, 1, 1).addDays((n * 7) % 366);
}
template <class H>
void setDay(H& h, const QDate& d) {
  h.setD(uint8_t(d.day()));
  h.setM(uint8_t(d.month()));
  h.setG(uint8_t(d.year() - 2000));
}

inline std::vector<Prihod_2> docLines(int n, int count) {
  std::vector<Prihod_2> lines(static_cast<size_t>(count));
  for (int l = 0; l < count; ++l) {
    Prihod_2& t = lines[size_t(l)];
    const int nn = (n * 7 + l * 13) % 3000 + 1;
    t.setNn(nn);
    t.setName(QStringLiteral("Товар %1").arg(nn));
    t.setKol(1 + (n + l) % 5);
    t.setCen(9 + nn % 5);
    t.setSum(11 + nn % 6);
    t.setCz(10 + nn % 7);
    t.setCzg(13 + nn % 9 + 0.25 * (l % 3));
    t.setBox1(l % 2);
    t.setPnds(l % 3 == 0 ? 10 : 20);
    const QDate in = docDay(n).addDays(-(nn % 40));
    t.setDt_pr(DMYToPackDate(in.day(), in.month(), in.year() % 100));
  }
  return lines;
}

// Documents 1..count, accepted at rate 1, with what fill gives them.
template <class H, class Fill>
void writeDocs(const StoreFile& zf, const StoreFile& tf, int count, Fill fill) {
  TypedFile<H> z(zf);
  TypedFile<Prihod_2> t(tf);
  z.rewrite();
  t.rewrite();
  std::vector<Prihod_2> rows;
  for (int n = 1; n <= count; ++n) {
    H h;
    h.setN(n);
    h.setKurs(1);
    h.setF1(true);
    h.setF2(true);
    fill(h, n, rows);
    AppendDocument(z, t, h, rows);
  }
}

struct Store {
  std::unique_ptr<QTemporaryDir> tmp;
  TKlientDir dir;
  Store() {
    tmp = std::make_unique<QTemporaryDir>(benchRoot() + QStringLiteral("/lmw-settle-XXXXXX"));
    Globals& g = globals();
    g.DirBase = tmp->path();
    g.DirCommon = tmp->path() + "/COMMON";
    g.DirTemp = tmp->path() + "/temp";
    g.KSMax = 3;
    g.UseRub = true;
    g.FlagSQL = false;
    g.RepSQLMode = false;
    g.FlagVideoS = false;
    for (const char* d : {"/COMMON", "/dat", "/temp"}) QDir().mkpath(tmp->path() + d);
    AssignFileNames();
    FileTable& t = fileTable();
    {
      TypedFile<Pk> kl(t.klient);
      kl.rewrite();
      const int last = kFirstOther + kOtherCount - 1;
      for (int i = 0; i <= last; ++i) {
        Pk c = Pk::empty();
        c.setKod(i);
        if (i >= 1 && i <= 3) c.setName(QStringLiteral("Касса %1").arg(i));
        if (i == kBuyers) c.setName(QStringLiteral("Покупатели"));
        if (i == kSuppliers) c.setName(QStringLiteral("Поставщики"));
        if (i == kCosts) c.setName(QStringLiteral("Затраты"));
        if (i == kOther) c.setName(QStringLiteral("Прочие доходы"));
        if (i >= kFirstBuyer) {
          const int grp = i < kFirstSupplier ? kBuyers : i < kFirstCost ? kSuppliers : i < kFirstOther ? kCosts : kOther;
          c.setName(QStringLiteral("Клиент %1").arg(i));
          c.setGrKod(grp);
          c.setDayOnCred(i % 30);
        }
        kl.append(c);
      }
    }
    writeDocs<Naklad_1>(t.nz_a, t.nt_a, kInvoices, [](Naklad_1& h, int n, std::vector<Prihod_2>& rows) {
      h.setKod(invoiceClient(n));
      h.setF2(n % 97 != 0);  // a few not yet accepted
      h.setH(int16_t(1 + n % 2));
      setDay(h, docDay(n));
      rows = docLines(n, kPerDoc);
    });
    writeDocs<Prihod_1>(t.pz_a, t.pt_a, kReceipts, [](Prihod_1& h, int n, std::vector<Prihod_2>& rows) {
      h.setK_p(receiptClient(n));
      h.setH(int16_t(1 + n % 2));
      setDay(h, docDay(n * 5));
      rows = docLines(n * 5, kPerDoc);
    });
    writeDocs<Prihod_1>(t.az_a, t.at_a, kActs, [](Prihod_1& h, int n, std::vector<Prihod_2>& rows) {
      h.setK_p(kFirstSupplier + n % kSupplierCount);
      h.setH(1);
      setDay(h, docDay(n * 11));
      rows = docLines(n * 11, 5);
    });
    // No transfers, acceptance acts or opening stock.
    TypedFile<Vdok_1>(t.vz_a).rewrite();
    TypedFile<Work_1>(t.wz_a).rewrite();
    for (const StoreFile* f : {&t.vt_a, &t.wt_a}) TypedFile<Prihod_2>(*f).rewrite();
    TypedFile<Baz>(t.initbaza).rewrite();
    TypedFile<Kcc>(t.initb_kc).rewrite();
    {
      TypedFile<TInitOst> init(t.initost);
      init.rewrite();
      for (int32_t kod : {1, 2, kBigBuyer, kFirstBuyer + 5, kFirstSupplier}) {
        TInitOst o;
        o.setKod(kod);
        o.setSumOstR(kod <= 3 ? 50000 : -1500.5);
        init.append(o);
      }
    }
    {
      // Buyers pay their invoices into the cash desk, the firm pays its
      // suppliers and cost items from it, other income comes in now and then.
      TypedFile<TAccountRec> money(t.balans);
      money.rewrite();
      for (int i = 0; i < kMoney; ++i) {
        TAccountRec m;
        m.setN(i + 1);
        const int kind = i % 20;
        if (kind < 14) {
          const int dn = 1 + (i * 7) % kInvoices;
          m.setKodI(invoiceClient(dn));
          m.setKodP(1 + i % 2);
          m.setDNom(dn);
          setDay(m, docDay(dn).addDays(3));
          m.setSum(50 + i % 400);
        } else {
          setDay(m, docDay(i));
          m.setSum(20 + i % 700);
          if (kind < 17) {
            m.setKodI(1);
            m.setKodP(kFirstSupplier + i % kSupplierCount);
          } else if (kind < 19) {
            m.setKodI(2);
            m.setKodP(kFirstCost + i % kCostCount);
          } else {
            m.setKodI(kFirstOther + i % kOtherCount);
            m.setKodP(3);
          }
        }
        money.append(m);
      }
    }
    {
      // A rate for each working day of the two years.
      TypedFile<TVKurs> rates(t.vkursd);
      rates.rewrite();
      rates.append(shell::MakeVKurs(1, 10, 93, 1.0, 1.0));
      for (QDate d(2023, 1, 1); d.year() <= 2024; d = d.addDays(1))
        if (d.dayOfWeek() <= 5) rates.append(shell::MakeVKurs(d.day(), d.month(), d.year() % 100, 90 + d.day() * 0.1, 1));
    }
    shell::vkursList().SetData();
    dir.Init();
    SetKlientDir(&dir);
  }
};

inline Store& store() {
  static Store s;
  return s;
}

}  // namespace lmw::bench::settle
