#pragma once
// A file-mode data folder with ten account slots, goods cards with their
// stock, sales invoices written as the store keeps them, and a counterparty
// source with the accounts' cards.
#include <gtest/gtest.h>

#include <QStringList>
#include <map>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "docs/invoices/Nakl.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsGoods.h"
#include "support/ScopedKlientDir.h"
#include "support/SharedState.h"
#include "support/StoreFixture.h"
#include "store/TypedFile.h"

namespace lmw::test {

// A figure right-aligned in its field of `w` with `d` decimals: a column of
// the text views.
inline QString printedNum(double v, int w, int d) { return QString::number(v, 'f', d).rightJustified(w); }

// A document's text view from its heading's empty line to the sum in words,
// a rule as "-": the part that the print tests hold to lines laid out from
// figures worked by hand.
inline QStringList printedTable(const QStringList& lines) {
  QStringList out;
  qsizetype i = 0;
  while (i < lines.size() && !lines[i].contains(QStringLiteral("Наименование"))) ++i;
  for (i += 2; i < lines.size(); ++i) {
    const QString t = lines[i].trimmed();
    out << (t.size() > 3 && t.count(QLatin1Char('-')) == t.size() ? QStringLiteral("-") : lines[i]);
    if (lines[i].startsWith(QStringLiteral("Итого "))) break;
  }
  return out;
}

// Appends an invoice as the store keeps it (the files made when missing);
// the header's record number.
inline qint64 appendStoredInvoice(Naklad_1 z, std::vector<Prihod_2> rows) {
  TypedFile<Naklad_1> hz(fileTable().nz_a);
  TypedFile<Prihod_2> tl(fileTable().nt_a);
  if (!hz.tryOpen()) hz.rewrite();
  if (!tl.tryOpen()) tl.rewrite();
  const qint64 at = AppendDocument(hz, tl, z, rows);
  hz.close();
  tl.close();
  return at;
}

class CardsSource : public KlientSource {
 public:
  std::map<int32_t, Pk> cards;
  QString NameKS(int32_t code) const override {
    auto it = cards.find(code);
    return it == cards.end() ? QString() : it->second.name();
  }
  std::map<int32_t, int32_t> groups;  // a client's group; none: -1
  int32_t GrupKl(int32_t kod) const override {
    auto it = groups.find(kod);
    return it == groups.end() ? -1 : it->second;
  }
  bool CardKS(int32_t code, Pk& card) const override {
    auto it = cards.find(code);
    if (it == cards.end()) return false;
    card = it->second;
    return true;
  }
  void add(int32_t code, const QString& name, const QString& okkod02 = QString()) {
    Pk c;
    c.setName(name);
    c.setOkkod02(okkod02);
    cards[code] = c;
  }
};

struct Goods {
  double code;
  QString name;
  double kol;  // on account 0
  double price = 10;
  double mip = 0;
  int box1 = 0;
  int32_t s = 1;
  uint8_t sek = 1;
};

class DocsFile : public ::testing::Test {
 protected:
  // The profile files' options its windows and watchers store: cleared in
  // SetUp, put back as they were at the end.
  ScopedSharedIni keepIni;
  ScopedSharedLists lists{true};  // the groups and names its tests set
  StoreFolder folder{10};
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  ScopedRecordingPresenter boxes;
  CardsSource source;
  ScopedKlientDir directory;

  void SetUp() override {
    freshSharedState();
    Globals& g = globals();
    g.FlagVideoS = false;
    g.WorkDay = 15;
    g.WorkMonth = 3;
    g.WorkYear = 2024;
    g.UseSortSek = false;
    AssignFileNames();
    source.add(0, QStringLiteral("Склад"));
    source.add(1001, QStringLiteral("Разовый"));
    setKlientSource(&source);
    writeGoods({});
  }
  void TearDown() override { setKlientSource(nullptr); }

  // Card 0 is the empty head record; each card gets KSMax + 1 stock records.
  void writeGoods(const std::vector<Goods>& goods) {
    TypedFile<Baz> baza(fileTable().baza);
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    baza.rewrite();
    kcc.rewrite();
    std::vector<Goods> all{{0, QString(), 0}};
    all.insert(all.end(), goods.begin(), goods.end());
    for (const Goods& x : all) {
      Baz b;
      b.setModel(x.code);
      b.setName(x.name);
      b.setP_c(x.price);
      b.setZ_c(x.price / 2);
      b.setMip(x.mip);
      b.setS(static_cast<uint8_t>(x.s));
      b.setSek(x.sek);
      b.setPs(1002);
      b.setUk(static_cast<int32_t>(kcc.count()));
      baza.append(b);
      for (int a = 0; a <= globals().KSMax; ++a) {
        Kcc k;
        if (a == 0) {
          k.setKol(x.kol);
          k.setBox1(x.box1);
        }
        kcc.append(k);
      }
    }
    baza.close();
    kcc.close();
  }

  static Prihod_2 line(double nn, const QString& name, double kol, double czg) {
    Prihod_2 t;
    t.setNn(nn);
    t.setName(name);
    t.setKol(kol);
    t.setCzg(czg);
    t.setCen(czg);
    return t;
  }

  // Appends an invoice as the store keeps it; the header's record number.
  qint64 writeInvoice(int32_t n, std::vector<Prihod_2> rows, int32_t kod = 1001, int day = 1, bool posted = false) {
    Naklad_1 z;
    z.setN(n);
    z.setKod(kod);
    z.setD(static_cast<uint8_t>(day));
    z.setM(3);
    z.setG(24);
    z.setF1(posted);
    z.setF2(true);
    z.setKurs(1);
    return appendStoredInvoice(z, std::move(rows));
  }
};

}  // namespace lmw::test
