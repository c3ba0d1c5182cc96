#pragma once
// A small file-mode store for the tests of stock posting: ten account
// slots, four goods cards with stock on accounts 0 and 1, and one saved,
// unposted document of each kind that moves stock (sales invoice, receipt,
// transfer, revaluation act), each number 1. What the stock should be is
// computed here from the stored documents' lines by this file's own rules
// (a line's card is the card of its goods code and price) and compared with
// every stock record read straight from the stock file.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "base/Globals.h"
#include "common/StGCollect.h"
#include "docs/invoices/Nakl.h"
#include "docs/receipts/Prh.h"
#include "docs/repr/RePr.h"
#include "docs/transfers/VNkl.h"
#include "model/docs/NkElem.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"

namespace lmw::test::posting {

enum class Kind { Invoice, Receipt, Transfer, Revaluation };
inline const char* kindName(Kind k) {
  switch (k) {
    case Kind::Invoice: return "invoice";
    case Kind::Receipt: return "receipt";
    case Kind::Transfer: return "transfer";
    case Kind::Revaluation: return "revaluation";
  }
  return "?";
}
inline Kind kindOf(const std::string& s) {
  for (Kind k : {Kind::Invoice, Kind::Receipt, Kind::Transfer, Kind::Revaluation})
    if (s == kindName(k)) return k;
  return Kind::Invoice;
}

// The program's folders under root, file mode, the settings these tests
// post with.
inline void pointAt(const QString& root) {
  Globals& g = globals();
  g.DirBase = root + "/base";
  g.DirCommon = root + "/base/COMMON";
  g.DirTemp = root + "/temp";
  g.DirFdir = root + "/forms";
  for (const QString& d : {g.DirBase + "/dat", g.DirCommon, g.DirTemp, g.DirFdir}) QDir().mkpath(d);
  g.KSMax = 10;
  g.FlagSQL = false;
  g.FlagVideoS = false;
  g.FlagAuto = false;
  g.FlagNetWork = false;
  g.ControlKol = true;
  g.ControlRez = false;
  g.FlagControl = true;
  g.VideoBox = false;
  g.FlagUseFastOpt = false;
  g.UseSortSek = false;
  g.CurOperCode = 3;
  g.WorkDay = 15;
  g.WorkMonth = 3;
  g.WorkYear = 2024;
  AssignFileNames();
}

struct Card {
  double code;
  double price;
  double kol0, kol1;
  int box0 = 0;
};

inline Baz cardOf(const Card& c) {
  Baz b;
  b.setModel(c.code);
  b.setName(QStringLiteral("Товар %1").arg(c.code));
  b.setP_c(c.price);
  b.setZ_c(c.price / 2);
  b.setS(1);
  b.setSek(1);
  b.setPs(1002);
  return b;
}

inline std::vector<Card> storeCards() {
  return {{1001, 10, 10, 4, 5}, {1002, 8, 20, 0, 3}, {1003, 12, 7, 0}, {1004, 30, 5, 0, 2}};
}

// Card 0 is the empty head record; each card has KSMax + 1 stock records.
inline void writeCards(const std::vector<Card>& cards) {
  TypedFile<Baz> baza(fileTable().baza);
  TypedFile<Kcc> kcc(fileTable().b_kcc);
  baza.rewrite();
  kcc.rewrite();
  std::vector<Card> all{{0, 0, 0, 0}};
  all.insert(all.end(), cards.begin(), cards.end());
  for (const Card& c : all) {
    Baz b = c.code == 0 ? Baz() : cardOf(c);
    b.setUk(static_cast<int32_t>(kcc.count()));
    baza.append(b);
    for (int a = 0; a <= globals().KSMax; ++a) {
      Kcc k;
      if (a == 0) {
        k.setKol(c.kol0);
        k.setBox1(c.box0);
      }
      if (a == 1) k.setKol(c.kol1);
      kcc.append(k);
    }
  }
}

inline Baz storedCard(double code, double price) {
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  for (const Baz& b : baza.readMany(0, baza.count()))
    if (b.model() == code && b.p_c() == price) return b;
  ADD_FAILURE() << "no card " << code << " at " << price;
  return Baz();
}

template <class H>
void appendStored(const StoreFile& hf, const StoreFile& tf, H h, std::vector<Prihod_2> rows) {
  TypedFile<H> hz(hf);
  TypedFile<Prihod_2> tl(tf);
  if (!hz.tryOpen()) hz.rewrite();
  if (!tl.tryOpen()) tl.rewrite();
  AppendDocument(hz, tl, h, rows);
}

// The documents, number 1 each, saved and not posted.
inline void writeDocuments() {
  const FileTable& t = fileTable();
  {
    Naklad_1 z;
    z.setN(1);
    z.setKod(1001);
    z.setD(15);
    z.setM(3);
    z.setG(24);
    z.setKurs(1);
    z.setF2(true);
    const Baz a = storedCard(1001, 10), b = storedCard(1002, 8), c = storedCard(1003, 12);
    appendStored(t.nz_a, t.nt_a, z,
                 {TNkElem::Create01(a, 2, 10, 1, 0, 0, QString()).tl, TNkElem::Create01(b, 5, 8, 0, 0, 0, QString()).tl,
                  TNkElem::Create01(c, 1, 12, 0, 0, 0, QString()).tl});
  }
  {
    Prihod_1 z;
    z.setN(1);
    z.setD(15);
    z.setM(3);
    z.setG(24);
    z.setKurs(1);
    z.setF2(true);
    Card fresh{1005, 50, 0, 0};
    appendStored(t.pz_a, t.pt_a, z,
                 {TNkElem::CreateBz(storedCard(1001, 10), 3, 2, 0, 0).tl,
                  TNkElem::CreateBz(storedCard(1004, 30), 6, 0, 0, 0).tl, TNkElem::CreateBz(cardOf(fresh), 4, 0, 0, 0).tl});
  }
  {
    Vdok_1 z;
    z.setN(1);
    z.setD(15);
    z.setM(3);
    z.setG(24);
    z.setHi(0);
    z.setHp(1);
    z.setKurs(1);
    z.setF2(true);
    const Baz b = storedCard(1002, 8), c = storedCard(1003, 12);
    appendStored(t.vz_a, t.vt_a, z,
                 {TNkElem::Create04Plus(b, 4, 8, 1, 0, 0, b.sek(), b.opt2()).tl,
                  TNkElem::Create04Plus(c, 2, 15, 0, 0, 0, c.sek(), c.opt2()).tl});
  }
  {
    Prihod_1 z;
    z.setN(1);
    z.setD(15);
    z.setM(3);
    z.setG(24);
    z.setH(0);
    z.setK_p(1001);
    z.setKurs(1);
    z.setF2(true);
    const Baz d = storedCard(1004, 30), a = storedCard(1001, 10);
    appendStored(t.az_a, t.at_a, z,
                 {TNkElem::Create05(d, 2, d.z_c(), 35, d.opt(), d.opt2(), d.opt3(), d.opt4(), 1, 0, 0).tl,
                  TNkElem::Create05(a, 1, a.z_c(), 11, a.opt(), a.opt2(), a.opt3(), a.opt4(), 0, 0, 0).tl});
  }
}

inline void makeStore(const QString& root) {
  pointAt(root);
  writeCards(storeCards());
  writeDocuments();
}

template <class H>
std::pair<H, std::vector<Prihod_2>> readDoc(const StoreFile& hf, const StoreFile& tf) {
  TypedFile<H> hz(hf);
  TypedFile<Prihod_2> tl(tf);
  hz.open();
  tl.open();
  const H h = hz.read(0);
  return {h, ReadDocumentLines(tl, h)};
}

template <class Doc>
void fillBody(Doc& d, const std::vector<Prihod_2>& lines) {
  d.StGBody().FreeAll();
  for (const Prihod_2& t : lines) d.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
}

// Posts (kod 1) or cancels (kod 0) the stored document of a kind through
// its editor's file-mode posting, the checks included (or the unattended
// form without them).
inline void post(Kind kind, int kod, bool quiet = false);
// The same through the editor's Accept, which catches and reports errors.
inline void accept(Kind kind);

inline void post(Kind kind, int kod, bool quiet) {
  const FileTable& t = fileTable();
  switch (kind) {
    case Kind::Invoice: {
      TNakl nk(QStringLiteral("FormNakl"));
      auto [h, l] = readDoc<Naklad_1>(t.nz_a, t.nt_a);
      nk.zn = h;
      fillBody(nk, l);
      quiet ? nk.SkladNotQ(static_cast<uint8_t>(kod)) : nk.Sklad(static_cast<uint8_t>(kod));
      break;
    }
    case Kind::Receipt: {
      TPrh p(QStringLiteral("FormPrh"));
      auto [h, l] = readDoc<Prihod_1>(t.pz_a, t.pt_a);
      p.zp = h;
      fillBody(p, l);
      quiet ? p.SkladNotQ(kod) : p.Sklad(kod);
      break;
    }
    case Kind::Transfer: {
      TVNkl v(QStringLiteral("FormVNkl"));
      auto [h, l] = readDoc<Vdok_1>(t.vz_a, t.vt_a);
      v.zv = h;
      fillBody(v, l);
      quiet ? v.SkladNotQ(kod) : v.Sklad(kod);
      break;
    }
    case Kind::Revaluation: {
      TRePr r(QStringLiteral("FormRePr"));
      auto [h, l] = readDoc<Prihod_1>(t.az_a, t.at_a);
      r.za = h;
      fillBody(r, l);
      r.Sklad(kod);
      break;
    }
  }
}

inline void accept(Kind kind) {
  const FileTable& t = fileTable();
  switch (kind) {
    case Kind::Invoice: {
      TNakl nk(QStringLiteral("FormNakl"));
      auto [h, l] = readDoc<Naklad_1>(t.nz_a, t.nt_a);
      nk.zn = h;
      fillBody(nk, l);
      nk.Accept();
      break;
    }
    case Kind::Receipt: {
      TPrh p(QStringLiteral("FormPrh"));
      auto [h, l] = readDoc<Prihod_1>(t.pz_a, t.pt_a);
      p.zp = h;
      fillBody(p, l);
      p.Accept();
      break;
    }
    case Kind::Transfer: {
      TVNkl v(QStringLiteral("FormVNkl"));
      auto [h, l] = readDoc<Vdok_1>(t.vz_a, t.vt_a);
      v.zv = h;
      fillBody(v, l);
      v.Accept();
      break;
    }
    case Kind::Revaluation: {
      TRePr r(QStringLiteral("FormRePr"));
      auto [h, l] = readDoc<Prihod_1>(t.az_a, t.at_a);
      r.za = h;
      fillBody(r, l);
      r.Accept();
      break;
    }
  }
}

inline bool posted(Kind kind) {
  const FileTable& t = fileTable();
  switch (kind) {
    case Kind::Invoice: return readDoc<Naklad_1>(t.nz_a, t.nt_a).first.f1();
    case Kind::Receipt: return readDoc<Prihod_1>(t.pz_a, t.pt_a).first.f1();
    case Kind::Transfer: return readDoc<Vdok_1>(t.vz_a, t.vt_a).first.f1();
    case Kind::Revaluation: return readDoc<Prihod_1>(t.az_a, t.at_a).first.f1();
  }
  return false;
}

// One stock record's moving values.
struct Amount {
  double kol = 0;
  int64_t box1 = 0, box2 = 0, box3 = 0;
  bool operator==(const Amount& o) const {
    return kol == o.kol && box1 == o.box1 && box2 == o.box2 && box3 == o.box3;
  }
};
using StockKey = std::tuple<double, double, int>;  // goods code, accounting price, account
using Stock = std::map<StockKey, Amount>;

inline void add(Stock& s, double code, double price, int account, const Prihod_2& t, int sign) {
  Amount& a = s[{code, price, account}];
  a.kol += sign * t.kol();
  a.box1 += sign * int64_t(t.box1());
  a.box2 += sign * int64_t(t.box2());
  a.box3 += sign * int64_t(t.box3());
}

// The stock of a new store (storeCards), by code, price and account.
inline Stock initialStock() {
  Stock s;
  for (const Card& c : storeCards()) {
    s[{c.code, c.price, 0}] = {c.kol0, c.box0, 0, 0};
    s[{c.code, c.price, 1}] = {c.kol1, 0, 0, 0};
  }
  return s;
}

// The new store's stock moved by every posted document of the folder.
inline Stock expectedStock() {
  Stock s = initialStock();
  const FileTable& t = fileTable();
  if (posted(Kind::Invoice)) {
    auto [h, l] = readDoc<Naklad_1>(t.nz_a, t.nt_a);
    for (const Prihod_2& x : l) add(s, x.nn(), x.cen(), h.h(), x, -1);
  }
  if (posted(Kind::Receipt)) {
    auto [h, l] = readDoc<Prihod_1>(t.pz_a, t.pt_a);
    for (const Prihod_2& x : l) add(s, x.nn(), x.cen(), h.h(), x, 1);
  }
  if (posted(Kind::Transfer)) {
    auto [h, l] = readDoc<Vdok_1>(t.vz_a, t.vt_a);
    for (const Prihod_2& x : l) {
      add(s, x.nn(), x.cen(), h.hi(), x, -1);
      add(s, x.nn(), x.czg(), h.hp(), x, 1);
    }
  }
  if (posted(Kind::Revaluation)) {
    auto [h, l] = readDoc<Prihod_1>(t.az_a, t.at_a);
    for (const Prihod_2& x : l) {
      add(s, x.nn(), x.cen(), h.h(), x, -1);
      add(s, x.nn(), x.sum(), h.h(), x, 1);
    }
  }
  return s;
}

// Every stock record of every card against the expected stock; a
// mismatch, a duplicate card or a stray record is reported as a failure
// with `at`. True when all agree.
inline bool stockAgrees(const std::string& at) {
  const Stock want = expectedStock();
  TypedFile<Baz> baza(fileTable().baza);
  TypedFile<Kcc> kcc(fileTable().b_kcc);
  baza.open();
  kcc.open();
  std::map<std::pair<double, double>, int> seen;
  bool ok = true;
  const int ks = globals().KSMax;
  const std::vector<Baz> cards = baza.readMany(0, baza.count());
  for (size_t i = 1; i < cards.size(); ++i) {
    const Baz& b = cards[i];
    if (++seen[{b.model(), b.p_c()}] > 1) {
      ADD_FAILURE() << at << ": two cards of " << b.model() << " at " << b.p_c();
      ok = false;
    }
    for (int a = 0; a <= ks; ++a) {
      const Kcc k = kcc.read(int64_t(b.uk()) + a);
      const Amount have{k.kol(), k.box1(), k.box2(), k.box3()};
      auto it = want.find({b.model(), b.p_c(), a});
      const Amount expect = it == want.end() ? Amount() : it->second;
      if (!(have == expect)) {
        ADD_FAILURE() << at << ": card " << b.model() << " at " << b.p_c() << " account " << a << " holds " << have.kol
                      << " (boxes " << have.box1 << ") instead of " << expect.kol << " (boxes " << expect.box1 << ")";
        ok = false;
      }
    }
  }
  // Every expected amount that is not zero has its card.
  for (const auto& [key, amount] : want)
    if (!(amount == Amount()) && !seen.count({std::get<0>(key), std::get<1>(key)})) {
      ADD_FAILURE() << at << ": no card of " << std::get<0>(key) << " at " << std::get<1>(key);
      ok = false;
    }
  return ok;
}

// Whether the posting guard is clear (a new store has none yet).
inline bool guardClear() {
  QFile f(fileTable().triger.path);
  if (!f.open(QIODevice::ReadOnly)) return true;
  const QByteArray b = f.readAll();
  return b.count('\0') == b.size();
}

inline void copyFolder(const QString& from, const QString& to) {
  QDir().mkpath(to);
  QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString p = it.next();
    const QString rel = QDir(from).relativeFilePath(p);
    if (it.fileInfo().isDir())
      QDir().mkpath(to + "/" + rel);
    else
      QFile::copy(p, to + "/" + rel);
  }
}

}  // namespace lmw::test::posting
