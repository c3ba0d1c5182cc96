/*
 * Writes the six tab-separated sales report files for one report window, whose variant is looked
 * up by class name in a fixed table. Writer settles the storage side and the column style when it
 * is built, then run() opens the files and fills them in a set order. The catalogue pass records
 * goods codes in run.LT, the sales pass writes only those codes and records client codes in
 * run.LK, and the client pass lists only those clients. Number codes of goods, clients and
 * representatives share one suffix, so rows of different files can be matched.
 */
#include "exchange/makers/familyb/SixFileSet.h"

#include <QDate>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "base/money/Vat.h"
#include "clients/KlientDir.h"
#include "clients/KlientTerms.h"
#include "exchange/makers/csv/DelimitedFile.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/engine/MakerWindows.h"
#include "exchange/makers/engine/StockDays.h"
#include "model/ShortText.h"
#include "model/clients/KlientLookup.h"
#include "model/clients/RecGrupDolg.h"
#include "model/reports/sales/RecMarvik.h"
#include "platform/fs/Path.h"
#include "store/NamedLists.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::maker {

using V = SixFileVariant;

namespace sixfile_table {
// clang-format off
const SixFileVariant kVariants[] = {
    // class                      stem   manf    suffix           twin          zero  manfind reps                     tpcode                 outlets shared buyerT dbOnly days  mails groups lastW  switch first ru0
    {"TFormRepSaleDenvar",      "dv",  "85",   V::Suffix::Local, V::Twin::ByMode, true,  false, V::Reps::Fixed,            V::TpCode::Fixed,        true,  false, false, false, false, false, 300, false, false, false, false},
    {"TFormRepSaleQJV",         "qjv", "3088", V::Suffix::Local, V::Twin::File,   true,  false, V::Reps::Fixed,            V::TpCode::Fixed,        false, false, false, false, false, false, 300, false, false, false, false},
    {"TFormRepSaleNorvelNew",   "nv",  "4114", V::Suffix::Base,  V::Twin::File,   false, false, V::Reps::FixedAndManagers, V::TpCode::Manager,      false, false, false, false, false, true,  300, false, false, false, false},
    {"TFormRepSaleKvarnel",     "kv",  "1122", V::Suffix::Base,  V::Twin::Sql,    false, true,  V::Reps::Managers,         V::TpCode::ThirdManager, false, true,  true,  true,  true,  false, 300, false, true, true,  false},
    {"TFormRepSaleHalbrin2015", "hb",  "4111", V::Suffix::Local, V::Twin::File,   true,  false, V::Reps::Fixed,            V::TpCode::Fixed,        false, false, false, false, false, false, 300, false, false, false, false},
    // Family C's Zovuved set of 2023: the Norvel set with its own stem and code.
    {"TFormRepSaleYa2023",      "ya",  "4101", V::Suffix::Base,  V::Twin::File,   false, false, V::Reps::FixedAndManagers, V::TpCode::Manager,      false, false, false, false, false, true,  300, false, false, false, false},
    // Family A's Velden set is the same set with its own code and list.
    {"TFormRepSaleVelden",      "vd",  "3083", V::Suffix::Base,  V::Twin::Sql,    false, true,  V::Reps::Managers,         V::TpCode::ThirdManager, false, true,  true,  true,  true,  false, 450, true,  false, false, true},
};
// clang-format on
const char* const kParts[] = {"catal", "client", "sr", "rest", "sales", "wh"};
}  // namespace sixfile_table

// The match is exact, case included, and the result points into the static table, so callers may
// keep it but must not free it. An unknown class name gives null.
const SixFileVariant* FindSixFileVariant(const QString& className) {
  for (const SixFileVariant& v : sixfile_table::kVariants)
    if (className == QLatin1String(v.className)) return &v;
  return nullptr;
}


QStringList SixFileNames(const SixFileVariant& v) {
  QStringList l;
  for (const char* p : sixfile_table::kParts) l << QString::fromLatin1(v.stem) + QString::fromLatin1(p) + QStringLiteral(".txt");
  return l;
}

// The indexes are places in kParts, so reordering kParts changes the mail as well. For the stem
// "kv" the order is kvcatal.txt, kvclient.txt, kvrest.txt, kvsales.txt, kvsr.txt, kvwh.txt.
QStringList SixFileMailOrder(const SixFileVariant& v) {
  const QStringList n = SixFileNames(v);
  return {n[0], n[1], n[3], n[4], n[2], n[5]};
}

QString TabField(const QString& s) {
  QString out = s;
  for (QChar& c : out)
    if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
  return out;
}

void WriteRepresentativeRows(DelimitedFile& f, bool byGroup, int lastGroup,
                             const std::function<QString(int64_t)>& coded, const QString& manf) {
  const QString two = QStringLiteral("2");
  // A sales row whose manager or group comes out as 0 carries this same coded(0), so the row gives
  // it a match here.
  f.row({coded(0), QStringLiteral("(нет)"), two, manf});
  if (byGroup) {
    for (int code = 101; code <= lastGroup; ++code) {
      const QString name = NameKl(code, false).trimmed();
      if (!name.isEmpty() && name != QStringLiteral("Все")) f.row({coded(code), TabField(name), two, manf});
    }
    return;
  }
  for (const TGrupName& e : namedLists().ManagerNames)
    if (e.inUse()) f.row({coded(e.Kod()), TabField(e.Name()), two, manf});
}

namespace sixfile_set {
namespace {

// The values index the vector of open files in run(), so they have to keep the order of kParts and
// of the heads in layouts().
enum File { Catal, Client, Sr, Rest, Sales, Wh };

const QString kNoRep = QStringLiteral("ТП не определён");

// Pairs the i-th header with names[i], so names needs an entry for each of the six heads. The
// columns must agree in number and order with the f.row() calls below: 17 for stock, 24 for sales.
std::vector<DelimitedLayout> layouts(const SixFileVariant& v, const std::vector<QByteArray>& names) {
  const char* moves = v.movesEndManfind ? "manfind" : "manfid";
  const std::vector<std::vector<const char*>> heads = {
      {"code", "art", "barcode", "name", "pack", "manfind"},
      {"clientcode", "clientname", "address_ur", "address", "inn", "kpp", "spocode", "sponame", "spoaddress", "mccode",
       "mcname", "manfind"},
      {"tpcode", "tpname", "tptypeid", "manfind"},
      {"whcode", "code", "curr_date", "exp_date", "scd_number", "inv_type", "ru", "beg_rest", "in_qty", "out_qty",
       "end_rest", "beg_amount", "in_amount", "out_amount", "end_amount", "weight", moves},
      {"whcode", "code", "curr_date", "exp_date", "scd_number", "doc_number", "doc_parent", "oper_type", "doc_ttn",
       "doc_inv", "order_date", "deliv_date", "clientcode", "spocode", "tpcode", "order_stat", "ru", "quantity",
       "weight", "amount_bp", "amount_cp", "discount", "vat", moves},
      {"whcode", "whname", "whaddress", "manfind"}};
  std::vector<DelimitedLayout> out;
  for (size_t i = 0; i < heads.size(); ++i) {
    DelimitedLayout s;
    s.stem = names[i].constData();
    s.fixedName = true;
    for (const char* c : heads[i]) s.header << QString::fromLatin1(c);
    out.push_back(s);
  }
  return out;
}

QString day(TDateTime t) { return toQDate(t).toString(QStringLiteral("yyyyMMdd")); }
QString whole(double x) { return QString::number(static_cast<int64_t>(std::trunc(x))); }
QString money(double x) { return FmtNumPoint(1, 2, x); }
QString weight(double mip2) { return FmtNumPoint(1, 0, mip2 * 1000); }
int32_t goodsCode(double nn) { return static_cast<int32_t>(std::trunc(nn)); }
int sign(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }
// A value written with the sign of its quantity as written.
double signedLike(double value, double wholeQty) { return sign(value) != sign(wholeQty) ? -value : value; }

// One document and goods item (and, but for Kvarnel, kind): the sold (or
// received) and returned parts.
struct SaleRow {
  TRecMarvikSale r;
  int operType = 0;  // of the line that made it: 0 sale, 1 return, 2 receipt
  double mip2 = 0;
};

// Serves one run: the outlet maps are filled by run() and never emptied, so a new set needs a new
// Writer. The run, variant and storage are held by reference and must outlive it.
class Writer {
 public:
  Writer(MakerRun& run, const SixFileVariant& v, MakerRepStorage& st)
      : run_(run), v_(v), st_(st) {
    st.RunTwin([this] { fileSide_ = true; }, [this] { fileSide_ = false; });
    // fileSide_ says where the data is read, fileTwin_ which column style is written. They can
    // differ: a Twin::File variant writes dated document numbers and no weight on the database
    // side too.
    fileTwin_ = v.twin == V::Twin::File || (v.twin == V::Twin::ByMode && fileSide_);
    suffix_ = v.suffix == V::Suffix::Local ? run.LocalBaseName.left(255) : globals().BaseName;
    byGroup_ = run.settings.value("GrupKl") == QLatin1String("1");
    manf_ = QString::fromLatin1(v.manf);
  }

  void run();

 private:
  // A code 1205 with the suffix "AB" becomes "1205-AB". Outlet codes are the exception and go out
  // as bare numbers in both the client and the sales file.
  QString coded(int64_t code) const { return QString::number(code) + QLatin1Char('-') + suffix_; }
  void loadOutlets();
  void catalogue(DelimitedFile& f);
  void sales(DelimitedFile& f);
  void clients(DelimitedFile& f);
  void representatives(DelimitedFile& f);
  void stock(DelimitedFile& f);

  MakerRun& run_;
  const SixFileVariant& v_;
  MakerRepStorage& st_;
  bool fileSide_ = true, fileTwin_ = true, byGroup_ = false;
  QString suffix_, manf_;
  // The outlets by "client=outlet", and by client in that order.
  TextKeyMap<TRecInfoTT> LstTT;
  std::map<int32_t, std::vector<TRecInfoTT>> outletsOf_;
  bool FlagLstTT = false;
};

void Writer::loadOutlets() {
  if (!v_.outlets || globals().ConfigCode != QLatin1String("Delgor")) return;
  std::vector<std::pair<QString, TRecInfoTT>> all;
  FlagLstTT = LoadAllInfoTT(all);
  // SQL mode writes no outlet rows.
  if (!FlagLstTT || !fileSide_) {
    FlagLstTT = false;
    return;
  }
  for (auto& [key, tt] : all) LstTT.add(key, tt);
  // Filled from LstTT, not from the loaded list: add() keeps the first entry of a key, so a
  // repeated client and outlet pair gives one row, and each client's outlets follow the key order.
  for (const auto& [key, tt] : LstTT) outletsOf_[tt.CodeKl].push_back(tt);
}

void Writer::catalogue(DelimitedFile& f) {
  st_.Goods([&](const Baz& b) {
    // Cards with a model() of 1 or less are passed over. The code is its whole part, so cards with
    // 12.3 and 12.7 share the code 12 and give one row.
    if (!(b.model() > 1) || !GroupPasses(run_.GrSet, b.s())) return;
    const auto code = static_cast<int64_t>(std::trunc(b.model()));
    // LT also serves sales(), which drops rows whose goods code is not in it, so a code that gets
    // no row here loses its sales lines too.
    if (!run_.LT.add(QString::number(code), true).second) return;  // the first card of a code gives its row
    f.row({coded(code), TabField(b.name5()), TabField(b.name6()), TabField(TrimStrMode(b.name(), 5)), whole(b.mip()),
           manf_});
  });
}

void Writer::sales(DelimitedFile& f) {
  TextKeyMap<SaleRow> rows;
  const QString dash = QStringLiteral("-");
  // The date ends the key: invoices that share a number on two days stay
  // two rows, and the rows keep the order of number and code.
  auto add = [&](const QString& key, TDateTime T, int32_t n, int32_t who, int32_t tt, const Prihod_2& t,
                 bool receipt) {
    const double q = std::fabs(t.kol());
    // s1 is the amount at cz, s2 at czg; a receipt has no s2, so its VAT comes from s1. Two pieces
    // at cz 10 and czg 12 give 20 and 24 with VAT on 24 for an invoice, 20 and 0 with VAT on 20
    // for a receipt.
    const double s1 = q * t.cz(), s2 = receipt ? 0 : q * t.czg();
    const double nds = SumNDSInSum(false, receipt ? s1 : s2, t.pnds());
    const bool ret = !receipt && t.kol() < 0;
    auto [it, created] = rows.add(key + dash + day(T), SaleRow{});
    SaleRow& m = it->second;
    if (created) {
      m.r.Code = goodsCode(t.nn());
      m.r.Dat = std::trunc(T);
      m.r.DocNom = n;
      m.r.CodeKl = who;
      m.r.CodeTT = tt;
      m.operType = receipt ? 2 : (ret ? 1 : 0);
    }
    TRecMarvikSale& r = m.r;
    if (ret) {
      r.RKol += std::trunc(q);
      r.RSum1 += s1;
      r.RSum2 += s2;
      r.RSumNDS += nds;
    } else {
      // Cut line by line, while the sums use the full quantity: two lines of 1.6 at cz 10 give Kol
      // 2 and Sum1 32.
      r.Kol += std::trunc(q);
      r.Sum1 += s1;
      r.Sum2 += s2;
      r.SumNDS += nds;
    }
    // The row's weight: of its first line, of its last in a shared row.
    if (created || v_.sharedSaleRow) m.mip2 = t.kmp2();
  };
  st_.ForEachSaleHeadLine(run_, [&](TDateTime T, const Naklad_1& z, const Prihod_2& t) {
    if (!GroupPasses(run_.GrSet, t.s())) return;
    QString key = QString::number(z.n()) + dash + QString::number(goodsCode(t.nn()));
    // Keeps sale and return lines in separate rows. Invoice 15 with goods 204 on 3 March 2024 gets
    // the key 15-204-0-20240303 for a sale and 15-204-1-20240303 for a return; a shared row has
    // 15-204-20240303.
    if (!v_.sharedSaleRow) key += t.kol() < 0 ? QStringLiteral("-1") : QStringLiteral("-0");
    add(key, T, z.n(), z.kod(), z.code_tt(), t, false);
    // Added before the check against LT, so the client file can list a client whose sales rows are
    // all dropped later.
    run_.LK.add(QString::number(z.kod()), true);
  });
  st_.ForEachReceiptHeadLine(run_, [&](TDateTime T, const Prihod_1& z, const Prihod_2& t) {
    if (!GroupPasses(run_.GrSet, t.s())) return;
    // A return to the supplier makes no row; the supplier is listed still.
    if (t.kol() >= 0)
      add(QString::number(z.n()) + QStringLiteral("-пр-") + QString::number(goodsCode(t.nn())), T, z.n(), z.k_p(), 0,
          t, true);
    run_.LK.add(QString::number(z.k_p()), true);
  });
  TKlientDir& dir = KlientDir();
  const QString zero = QStringLiteral("0");
  for (const auto& [key, m] : rows) {
    const TRecMarvikSale& r = m.r;
    if (!run_.LT.contains(QString::number(r.Code))) continue;
    QString spo;
    if (FlagLstTT && r.CodeTT > 0 && LstTT.contains(QString::number(r.CodeKl) + QLatin1Char('=') + QString::number(r.CodeTT)))
      spo = QString::number(r.CodeTT);
    QString tp = kNoRep;
    if (v_.tpcode == V::TpCode::Manager) {
      tp = coded(dir.MCodeKl(r.CodeKl));
    } else if (v_.tpcode == V::TpCode::ThirdManager) {
      // byGroup_ also picks what WriteRepresentativeRows lists, so both must follow the one
      // setting or tpcode would name codes absent from that file. Without groups, a client with no
      // third manager takes that of its group.
      int32_t c = 0;
      if (byGroup_) {
        c = GrupOfKl(r.CodeKl);
      } else {
        c = dir.MCodeKl3(r.CodeKl);
        if (c <= 0) c = dir.MCodeKl3(GrupOfKl(r.CodeKl));
      }
      tp = coded(c);
    }
    // Document 15 of 3 March 2024 with the suffix "AB" is 15-20240303-AB in the file style and
    // 15-AB in the other.
    const QString doc = fileTwin_ ? QString::number(r.DocNom) + dash + day(r.Dat) + dash + suffix_ : coded(r.DocNom);
    const QString ru = fileTwin_ || v_.ruZero ? zero : QStringLiteral("1");
    const QString w = fileTwin_ ? zero : weight(m.mip2);
    auto line = [&](int oper, double kol, double s1, double s2, double nds) {
      f.row({run_.WarehCode, coded(r.Code), day(r.Dat), {}, {}, doc, {}, QString::number(oper), {}, {}, {}, {},
             coded(r.CodeKl), spo, tp, zero, ru, whole(kol), w, money(s1), money(s2), QStringLiteral("0.00"),
             money(nds), manf_});
    };
    // Kvarnel writes both parts of a shared row with the kind of its first line.
    const bool first = v_.sharedSaleRow && v_.kindOfFirstLine;
    // A shared row with 3 sold and 1 returned gives two lines of kinds 0 and 1; with
    // kindOfFirstLine and a return as the first line, both are 1. A part whose cut quantity is 0
    // gives no line, even if it has a sum.
    if (r.Kol > 0) line(first || m.operType == 2 ? m.operType : 0, r.Kol, r.Sum1, r.Sum2, r.SumNDS);
    if (r.RKol > 0) line(first ? m.operType : 1, r.RKol, r.RSum1, r.RSum2, r.RSumNDS);
  }
}

void Writer::clients(DelimitedFile& f) {
  st_.Clients([&](const Pk& p, int) {
    if (!run_.LK.contains(QString::number(p.kod()))) return;
    const QString address = TabField(p.adress().trimmed().isEmpty() ? QStringLiteral("(нет)") : p.adress());
    QString name = p.name();
    if (!v_.buyerType && name.trimmed().isEmpty())
      name = (QStringLiteral("Клиент номер ") + coded(p.kod())).left(100);
    name = TabField(name);
    const QString mc = v_.buyerType ? QString::number(p.TTCode()) : QString();
    const QString mcName = v_.buyerType ? TabField(TTNameTrim(p.TTCode())) : QString();
    const QString inn = TabField(p.inn()), kpp = TabField(p.kpp());
    f.row({coded(p.kod()), name, address, address, inn, kpp, {}, {}, address, mc, mcName, manf_});
    if (!FlagLstTT) return;
    auto it = outletsOf_.find(p.kod());
    if (it == outletsOf_.end()) return;
    for (const TRecInfoTT& tt : it->second)
      f.row({coded(p.kod()), name, address, address, inn, kpp, QString::number(tt.CodeTT), name,
             TabField(tt.InfoAdres), {}, {}, manf_});
  });
}

void Writer::representatives(DelimitedFile& f) {
  // Fixed variants keep only the row that run() writes itself; Managers variants get only the list
  // from here, and FixedAndManagers both.
  if (v_.reps == V::Reps::Fixed) return;
  WriteRepresentativeRows(f, byGroup_, v_.lastRepGroup, [this](int64_t c) { return coded(c); }, manf_);
}

void Writer::stock(DelimitedFile& f) {
  StockDaysOptions o = RunStockOptions(run_, st_);
  o.zeroTinySums = fileTwin_ && v_.zeroesSums;
  o.mip2OfFirstLine = !v_.stockWeightOfLastLine;
  const QString inv = fileTwin_ ? QStringLiteral("1") : QStringLiteral("0");
  const QString ru = fileTwin_ || v_.ruZero ? QStringLiteral("0") : QStringLiteral("1");
  ForEachRunStockDay(run_, st_, o, [&](const TRecMarvik& r) {
    // The opening value is worked back from the closing one when values are not zeroed: 500 with
    // 200 in and 50 out opens at 350. signedLike gets the cut quantity, so a sum of 120 for -3
    // pieces goes out as -120.00.
    const double begQ = std::trunc(r.KolBegin()), endQ = std::trunc(r.Kol);
    // Zeroed values open at 0 with no opening quantity; accumulated ones
    // keep what the sums give.
    const double begV = o.zeroTinySums ? r.SumBegin() : r.Sum - r.SumPlus + r.SumMinus;
    // The row is dated one day before r.Dat: a Dat of 4 March 2024 gives 20240303.
    f.row({run_.WarehCode, coded(r.Code), day(r.Dat - 1), {}, {}, inv, ru, whole(begQ), whole(r.KolPlus),
           whole(r.KolMinus), whole(endQ), money(signedLike(begV, begQ)), money(r.SumPlus), money(r.SumMinus),
           money(signedLike(r.Sum, endQ)), fileTwin_ ? QStringLiteral("0") : weight(r.Mip2), manf_});
  });
}

void Writer::run() {
  auto stage = [&](int k) {
    if (run_.progress) run_.progress(0, 1, k, 5);
  };
  run_.date = ConditionsEndDate();
  run_.DayCount = 45;
  if (v_.dayCountSetting) {
    bool ok = false;
    run_.DayCount = run_.settings.value("DayCount").trimmed().toInt(&ok);
    // toInt() gives 0 for text that is no number, which would leave a period of no days, so the 45
    // is put back.
    if (!ok) run_.DayCount = 45;
  }
  run_.datb = run_.date - run_.DayCount;
  // LT and LK belong to the run, so codes left from an earlier writer would let wrong goods and
  // clients through.
  run_.LT.clear();
  run_.LK.clear();
  loadOutlets();

  std::optional<FlatStoreLocker> lock;
  if (st_.HoldsReadLock(*run_.row)) lock.emplace(1);  // released when the run ends, also by an error
  std::vector<QByteArray> names;
  for (const QString& n : SixFileNames(v_)) names.push_back(n.toLatin1());
  std::vector<std::unique_ptr<DelimitedFile>> f;
  // All six files are opened and noted in written before the goods and documents are read, so a
  // run that gathers nothing still hands over six paths.
  for (const DelimitedLayout& s : layouts(v_, names)) {
    f.push_back(std::make_unique<DelimitedFile>(run_.ExpDir(), s, QString(), run_.datb, run_.date));
    run_.written << fs::resolveNoCase(f.back()->path());
  }
  if (v_.reps != V::Reps::Managers) f[Sr]->row({kNoRep, kNoRep, QStringLiteral("2"), manf_});
  f[Wh]->row({run_.WarehCode, TabField(globals().FirmName.trimmed()), TabField(globals().FirmAdress.trimmed()), manf_});
  // Kvarnel reads the database only, and only with its stock reading on.
  bool gathers = !v_.databaseOnly;
  // Only the second, database callback sets gathers; on file storage the empty first one runs and
  // the gathering below is skipped.
  auto onDatabase = [&gathers] { gathers = true; };
  if (!gathers && v_.needsStockReading) st_.RunReadTwin([] {}, onDatabase);
  if (!gathers && !v_.needsStockReading) st_.RunTwin([] {}, onDatabase);
  if (gathers) {
    stage(1);
    catalogue(*f[Catal]);
    stage(2);
    sales(*f[Sales]);
    stage(3);
    clients(*f[Client]);
    representatives(*f[Sr]);
    stage(4);
    stock(*f[Rest]);
    stage(5);
  }
  for (auto& file : f) file->close();
}

}  // namespace
}  // namespace sixfile_set

QString TTNameTrim(int code) { return ListEntryName(namedLists().TTNames, code).trimmed(); }

void WriteSixFileSet(MakerRun& run, const SixFileVariant& v) {
  sixfile_set::Writer w(run, v, makerRepStorage());
  w.run();
}

}  // namespace lmw::maker
