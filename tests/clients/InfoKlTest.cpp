// The buyer information memo from the invoice files and from the invoice
// table: the same history gives the same memo.
#include <gtest/gtest.h>

#include "ClientsFixture.h"
#include "base/Dates.h"
#include "clients/InfoKl.h"
#include "support/SqlFixture.h"
#include "store/Documents.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"
#include "support/ScopedKlientDir.h"

using namespace lmw;

namespace {

// Client 1001 on 15.03.2024: two invoices on the latest date 20.03.2024
// (after today, in March) of 100 and 50, one of 200 on 10.02.2024, one of
// 30 on 15.05.1999; besides, an unposted invoice and one of another client.
struct InfoKlInv {
  int n, d, m, y, kod;
  bool posted;
  double kol, czg;
};
const InfoKlInv kInvoices[] = {{601, 20, 3, 24, 1001, true, 1, 100}, {602, 15, 5, 99, 1001, true, 3, 10},
                         {603, 10, 2, 24, 1001, true, 4, 50},  {604, 20, 3, 24, 1001, true, 1, 50},
                         {605, 12, 3, 24, 1001, false, 1, 999}, {606, 12, 3, 24, 1002, true, 1, 777}};

const char* const kMemo =
    "ИВАНОВ\n\n"
    "Долг на 16.03.24 = 230.00\n\n"
    "Первая покупка  15.05.99\n"
    "Последняя покупка  20.03.24  на сумму  150.00\n\n"
    "Всего покупок 4  на сумму  380.00\n"
    "Средняя сумма покупки  95.00\n\n"
    "За Март 2024 года\n"
    "Всего покупок 2  на сумму  150.00\n"
    "Средняя сумма покупки  75.00\n\n"
    "За Февраль 2024 года\n"
    "Всего покупок 1  на сумму  200.00\n"
    "Средняя сумма покупки  200.00\n\n"
    "За Январь 2024 года\n"
    "Всего покупок 0  на сумму   0.00";  // the sums are right-aligned in five

class InfoKlFile : public KlientDirFile {};

class InfoKlSql : public test::SqlFixture {
 protected:
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30))};
  void TearDown() override {
    test::uninstallKlientDir();
    DataMod().DisConnectDB();
  }
};

}  // namespace

TEST_F(InfoKlFile, MemoFromTheInvoiceFiles) {
  TypedFile<Naklad_1> nz(fileTable().nz_a);
  TypedFile<Prihod_2> nt(fileTable().nt_a);
  nz.rewrite();
  nt.rewrite();
  for (const InfoKlInv& i : kInvoices) {
    Naklad_1 h;
    h.setN(i.n);
    h.setD(uint8_t(i.d));
    h.setM(uint8_t(i.m));
    h.setG(uint8_t(i.y));
    h.setF1(i.posted);
    h.setF2(true);
    h.setKurs(1);
    h.setKod(i.kod);
    Prihod_2 l;
    l.setKol(i.kol);
    l.setCzg(i.czg);
    std::vector<Prihod_2> lines{l};
    AppendDocument(nz, nt, h, lines);
  }
  EXPECT_EQ(InfoKlMemo(1001, QDate(2024, 3, 15)).join(QLatin1Char(10)).toStdString(), std::string(kMemo));
  // A buyer without posted invoices: the name, the debt and nothing else.
  EXPECT_EQ(InfoKlMemo(1003, QDate(2024, 3, 15)).join('\n'), "ВАСИЛЬЕВ\n\nДолг на 16.03.24 =   - \n");
}

TEST_F(InfoKlSql, MemoFromTheInvoiceTable) {
  Pk c = Pk::empty();
  c.setKod(1001);
  c.setName(QStringLiteral("ИВАНОВ"));
  c.setGrKod(101);
  ASSERT_TRUE(dm->InsertKlient(2, c, true)) << dm->lastError().toStdString();
  TKlientDir dir;
  dir.Init();
  SetKlientDir(&dir);
  int id = 1;
  for (const InfoKlInv& i : kInvoices) {
    const QDate d(i.y < 50 ? 2000 + i.y : 1900 + i.y, i.m, i.d);
    exec(QStringLiteral("INSERT INTO NZ (NZ_ID, NZ_N, NZ_KOD, NZ_DAT, NZ_F1, NZ_F2, NZ_S_TIME, DOCS_CZ, DOCS_CZG) "
                        "VALUES (%1, %2, %3, '%4', %5, 1, '%4 10:00:00', 0, %6)")
             .arg(id++)
             .arg(i.n)
             .arg(i.kod)
             .arg(d.toString(Qt::ISODate))
             .arg(i.posted ? 1 : 0)
             .arg(i.kol * i.czg));
  }
  DataMod().DisConnectDB();
  EXPECT_EQ(InfoKlMemo(1001, QDate(2024, 3, 15)).join(QLatin1Char(10)).toStdString(), std::string(kMemo));
}
