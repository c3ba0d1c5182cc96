/*
 * Writes the six delimited text files of the Velden set: catalogue, clients, representatives,
 * stock, sales and warehouse. writeSet opens them all, then runs the stages in an order that
 * matters, because they share two lists in the run. The catalogue fills run.LT with goods codes,
 * which later limits the sales and stock rows; the sales stage fills run.LK with client codes,
 * which limits the client file. Goods, clients and documents are read through the storage side
 * that makerRepStorage() returns.
 */
#include "exchange/manufacturer_reports/VeldenSet.h"

#include <QDate>
#include <cmath>
#include <memory>

#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/StrUtils.h"
#include "base/money/Vat.h"
#include "clients/KlientDir.h"
#include "exchange/manufacturer_reports/DelimitedFile.h"
#include "exchange/manufacturer_reports/MakerDocLines.h"
#include "exchange/manufacturer_reports/MakerRepStorage.h"
#include "exchange/manufacturer_reports/MakerRun.h"
#include "exchange/manufacturer_reports/StockDays.h"
#include "model/ShortText.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/Path.h"
#include "store/NamedLists.h"
#include "store/RecordsClient.h"
#include "store/RecordsDocs.h"
#include "store/RecordsGoods.h"

namespace lmw::maker {

// Named apart: the unity build joins this file with the other sets.
namespace velden_set {
namespace {

// Goes into the last column, manfind, of every row in all six files.
const QString kManf = QStringLiteral("3083");

// The values index the open files in writeSet, so their order must match the order of layouts().
enum File { Catal, Client, Sr, Rest, Sales, Wh };

// The header names and the values passed to row() are matched by position alone; a column added or
// moved here needs the same change in the function that writes the file.
std::vector<DelimitedLayout> layouts() {
  auto layout = [](const char* name, std::initializer_list<const char*> cols) {
    DelimitedLayout s;
    s.stem = name;
    s.fixedName = true;
    for (const char* c : cols) s.header << QString::fromLatin1(c);
    return s;
  };
  return {layout("vdcatal.txt", {"code", "art", "barcode", "name", "pack", "manfind"}),
          layout("vdclient.txt", {"clientcode", "clientname", "address_ur", "address", "inn", "kpp", "spocode",
                                "sponame", "spoaddress", "mccode", "mcname", "manfind"}),
          layout("vdsr.txt", {"tpcode", "tpname", "tptypeid", "manfind"}),
          layout("vdrest.txt", {"whcode", "code", "curr_date", "exp_date", "scd_number", "inv_type", "ru", "beg_rest",
                              "in_qty", "out_qty", "end_rest", "beg_amount", "in_amount", "out_amount", "end_amount",
                              "weight", "manfind"}),
          layout("vdsales.txt", {"whcode", "code", "curr_date", "exp_date", "scd_number", "doc_number", "doc_parent",
                               "oper_type", "doc_ttn", "doc_inv", "order_date", "deliv_date", "clientcode", "spocode",
                               "tpcode", "order_stat", "ru", "quantity", "weight", "amount_bp", "amount_cp",
                               "discount", "vat", "manfind"}),
          layout("vdwh.txt", {"whcode", "whname", "whaddress", "manfind"})};
}

// A code of the files: the number and the base name as stored.
QString coded(int64_t code) { return QString::number(code) + QLatin1Char('-') + globals().BaseName; }
QString day(TDateTime t) { return toQDate(t).toString(QStringLiteral("yyyyMMdd")); }
// Cuts toward zero without rounding: 2.9 gives 2 and -2.9 gives -2.
QString whole(double x) { return QString::number(static_cast<int64_t>(std::trunc(x))); }
QString money(double x) { return FmtNumPoint(1, 2, x); }
// Scales by 1000 and writes no decimals: 0.25 gives 250.
QString weight(double mip2) { return FmtNumPoint(1, 0, mip2 * 1000); }
int32_t goodsCode(const Prihod_2& t) { return static_cast<int32_t>(std::trunc(t.nn())); }
int sign(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }
// A value written with the sign of its quantity as written.
double signedLike(double value, double wholeQty) { return sign(value) != sign(wholeQty) ? -value : value; }

void writeCatalogue(MakerRun& run, MakerRepStorage& st, DelimitedFile& f) {
  st.Goods([&](const Baz& b) {
    if (!(b.model() > 1) || !GroupPasses(run.GrSet, b.s())) return;
    const auto code = static_cast<int64_t>(std::trunc(b.model()));
    // Adding to run.LT does two jobs: it drops later batches of the same code and records the code
    // for the sales and stock stages.
    if (!run.LT.add(QString::number(code), true).second) return;  // the first batch of a code gives its row
    f.row({coded(code), b.name5(), b.name6(), TrimStrMode(b.name(), 5), whole(b.mip()), kManf});
  });
}

// One document and goods item: the sold (or received) and returned parts.
struct Merged {
  TRecMarvikSale r;
  int operType = 0;  // of the line that made it: 0 sale, 1 return, 2 receipt
  double mip2 = 0;   // of the last line
};

// Gathers sale and receipt lines into one entry per document, goods code and day, then writes up
// to two rows for each entry: the sold or received part and the returned part.
void writeSales(MakerRun& run, MakerRepStorage& st, bool byGroup, DelimitedFile& f) {
  TextKeyMap<Merged> rows;
  const QString dash = QStringLiteral("-");
  // The date ends the key: invoices that share a number on two days stay
  // two rows, and the rows keep the order of number and code.
  auto add = [&](const QString& key, TDateTime T, int32_t n, int32_t who, const Prihod_2& t, bool receipt) {
    // Sizes only: the sign of the quantity decides which half of the entry the line goes to, so
    // both halves add up as positive quantities.
    const double q = std::fabs(t.kol());
    const double s1 = q * t.cz(), s2 = receipt ? 0 : q * t.czg();
    // The tax is taken from the cz amount for a receipt and from the czg amount for a sale; a
    // receipt leaves its second amount at 0.
    const double nds = SumNDSInSum(false, receipt ? s1 : s2, t.pnds());
    const bool ret = !receipt && t.kol() < 0;
    auto [it, created] = rows.add(key + dash + day(T), Merged{});
    Merged& m = it->second;
    // Later lines of the same key only add figures. Receipt keys contain "-пр-", so a receipt and
    // a sale with the same number, code and day never share an entry.
    if (created) {
      m.r.Code = goodsCode(t);
      m.r.Dat = std::trunc(T);
      m.r.DocNom = n;
      m.r.CodeKl = who;
      m.operType = receipt ? 2 : (ret ? 1 : 0);
    }
    if (ret) {
      // Each line is truncated before it is added, while its money is counted at the full
      // quantity: two lines of 1.6 give 2, not 3.
      m.r.RKol += std::trunc(q);
      m.r.RSum1 += s1;
      m.r.RSum2 += s2;
      m.r.RSumNDS += nds;
    } else {
      m.r.Kol += std::trunc(q);
      m.r.Sum1 += s1;
      m.r.Sum2 += s2;
      m.r.SumNDS += nds;
    }
    m.mip2 = t.kmp2();
  };
  st.ForEachSaleLine(run, QString(), [&](TDateTime T, int32_t n, int32_t who, const Prihod_2& t) {
    if (!GroupPasses(run.GrSet, t.s())) return;
    add(QString::number(n) + dash + QString::number(goodsCode(t)), T, n, who, t, false);
    // The client is recorded before the goods are checked against run.LT, so one whose goods are
    // all left out of the sales file can still appear in the client file.
    run.LK.add(QString::number(who), true);
  });
  st.ForEachReceiptLine(run, [&](TDateTime T, int32_t n, int32_t who, const Prihod_2& t) {
    if (!GroupPasses(run.GrSet, t.s())) return;
    // A return to the supplier is not counted; the supplier is still listed.
    if (t.kol() >= 0)
      add(QString::number(n) + QStringLiteral("-пр-") + QString::number(goodsCode(t)), T, n, who, t, true);
    run.LK.add(QString::number(who), true);
  });
  TKlientDir& dir = KlientDir();
  for (const auto& [key, m] : rows) {
    const TRecMarvikSale& r = m.r;
    if (!run.LT.contains(QString::number(r.Code))) continue;
    int32_t tp = 0;
    if (byGroup) {
      // By group, the client's group is the representative. Otherwise the client's own MCodeKl3 is
      // used and, when that is not positive, the one of its group. A result of 0 matches the
      // "(нет)" row that writeRepresentatives puts first.
      tp = GrupOfKl(r.CodeKl);
    } else {
      tp = dir.MCodeKl3(r.CodeKl);
      if (tp <= 0) tp = dir.MCodeKl3(GrupOfKl(r.CodeKl));
    }
    auto line = [&](int oper, double kol, double s1, double s2, double nds) {
      f.row({run.WarehCode, coded(r.Code), day(r.Dat), {}, {}, coded(r.DocNom), {}, QString::number(oper), {}, {}, {},
             {}, coded(r.CodeKl), {}, coded(tp), QStringLiteral("0"), QStringLiteral("0"), whole(kol),
             weight(m.mip2), money(s1), money(s2), QStringLiteral("0.00"), money(nds), kManf});
    };
    // Only a receipt needs operType here. A sale entry writes 0 for its sold part even if a return
    // line made it, and the returned part is always 1. A part whose truncated quantity is 0, such
    // as a single line of 0.4, gives no row.
    if (r.Kol > 0) line(m.operType == 2 ? 2 : 0, r.Kol, r.Sum1, r.Sum2, r.SumNDS);
    if (r.RKol > 0) line(1, r.RKol, r.RSum1, r.RSum2, r.RSumNDS);
  }
}

void writeClients(MakerRun& run, MakerRepStorage& st, DelimitedFile& f) {
  // Needs run.LK complete, so it runs after writeSales. A client missing from that list gets no
  // row.
  st.Clients([&](const Pk& p, int) {
    if (!run.LK.contains(QString::number(p.kod()))) return;
    const QString address = p.adress().trimmed().isEmpty() ? QStringLiteral("(нет)") : p.adress();
    f.row({coded(p.kod()), p.name(), address, address, p.inn(), p.kpp(), {}, {}, address, QString::number(p.TTCode()),
           TTNameTrim(p.TTCode()), kManf});
  });
}

void writeRepresentatives(bool byGroup, DelimitedFile& f) {
  const QString two = QStringLiteral("2");
  // Gives code 0 an entry, so sales rows without a representative still refer to something in this
  // file.
  f.row({coded(0), QStringLiteral("(нет)"), two, kManf});
  if (byGroup) {
    // The representatives must come from the same source writeSales used: client groups under
    // byGroup, the manager list otherwise. Codes with an empty name or the name "Все" are passed
    // over.
    for (int code = 101; code <= 450; ++code) {
      const QString name = NameKl(code, false).trimmed();
      if (!name.isEmpty() && name != QStringLiteral("Все")) f.row({coded(code), name, two, kManf});
    }
    return;
  }
  for (const TGrupName& e : namedLists().ManagerNames)
    if (e.inUse()) f.row({coded(e.Kod()), e.Name(), two, kManf});
}

void writeStock(MakerRun& run, MakerRepStorage& st, DelimitedFile& f) {
  const QString zero = QStringLiteral("0");
  ForEachRunStockDay(run, st, RunStockOptions(run, st), [&](const TRecMarvik& r) {
    // The opening quantity is the closing one with the day's movement undone: closing 10, received
    // 4 and issued 6 give 12. Truncation comes after the subtraction, and all four quantities are
    // cut separately, so the written figures need not balance exactly.
    const double begQ = std::trunc(r.Kol - r.KolPlus + r.KolMinus), endQ = std::trunc(r.Kol);
    f.row({run.WarehCode, coded(r.Code), day(r.Dat - 1), {}, {}, zero, zero, whole(begQ), whole(r.KolPlus),
           whole(r.KolMinus), whole(endQ), money(signedLike(r.Sum - r.SumPlus + r.SumMinus, begQ)), money(r.SumPlus),
           money(r.SumMinus), money(signedLike(r.Sum, endQ)), weight(r.Mip2), kManf});
  });
}

}  // namespace

// Declared in the named namespace so that WriteVeldenSet can call it; the definition below,
// qualified with velden_set, still finds the helpers of the unnamed namespace.
void writeSet(MakerRun& run);

}  // namespace velden_set

QString TTNameTrim(int code) { return ListEntryName(namedLists().TTNames, code).trimmed(); }

void WriteVeldenSet(MakerRun& run) { velden_set::writeSet(run); }

void velden_set::writeSet(MakerRun& run) {
  MakerRepStorage& st = makerRepStorage();
  auto stage = [&](int k) {
    if (run.progress) run.progress(0, 1, k, 5);
  };
  run.date = ConditionsEndDate();
  bool ok = false;
  run.DayCount = run.settings.value("DayCount").trimmed().toInt(&ok);
  // Blank or non-numeric text fails the conversion and gives 45 days.
  if (!ok) run.DayCount = 45;
  // This is the earliest day in the stock file: with 45 days the oldest row is dated date - 44 and
  // is written under the day before, date - 45.
  run.datb = run.date - run.DayCount;
  // The stages only add to these lists, so entries left from an earlier use of the run would let
  // extra goods and clients through.
  run.LT.clear();
  run.LK.clear();
  const bool byGroup = run.settings.value("GrupKl") == QLatin1String("1");

  std::vector<std::unique_ptr<DelimitedFile>> f;
  // All six files are created before any data is read, and run.written lists each path even if its
  // file gets no rows.
  for (const DelimitedLayout& s : layouts()) {
    f.push_back(std::make_unique<DelimitedFile>(run.ExpDir(), s, QString(), run.datb, run.date));
    run.written << fs::resolveNoCase(f.back()->path());
  }
  f[Wh]->row({run.WarehCode, globals().FirmName.trimmed(), globals().FirmAdress.trimmed(), kManf});
  // When the storage does not gather this set, the warehouse file alone receives a row; the other
  // five are closed without any.
  if (st.GathersVelden()) {
    stage(1);
    writeCatalogue(run, st, *f[Catal]);
    stage(2);
    writeSales(run, st, byGroup, *f[Sales]);
    stage(3);
    writeClients(run, st, *f[Client]);
    writeRepresentatives(byGroup, *f[Sr]);
    stage(4);
    // Relies on run.LT from the catalogue stage: with an empty list ForEachRow would pass over
    // every code.
    writeStock(run, st, *f[Rest]);
    stage(5);
  }
  for (auto& file : f) file->close();
}

}  // namespace lmw::maker
