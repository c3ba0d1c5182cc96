/*
 * Writes five delimited files for one manufacturer: catalogue, clients, sales representatives,
 * daily stock and sales, over a period ending at the conditions' end date. One Writer does a whole
 * run, and its steps depend on each other through two sets of the run: the catalogue collects the
 * goods codes in LT, by which the sales are filtered, and the sales collect the client codes in
 * LK, by which the clients are chosen. The file side and the database side differ in price limits,
 * client booking and the handling of the special account.
 */
#include "exchange/makers/familyc/MarvikSet.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "db/dm/Clients.h"
#include "exchange/makers/csv/DelimitedFile.h"
#include "exchange/makers/engine/MakerDocLines.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/engine/MakerWindows.h"
#include "exchange/makers/engine/StockDays.h"
#include "exchange/makers/familyb/NeonSet.h"
#include "exchange/makers/familyb/SixFileSet.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/Path.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::maker {

// Keeps a price between a lower limit from snac and an upper one from snac2. Limits of 100 and 120
// turn 80 into 100 and 130 into 120, and leave 110 alone. The upper limit is applied last, so it
// wins if the two contradict each other. A limit of zero or less does not bind, and a group on the
// as-is list keeps its price untouched.
double MarvikLimitedPrice(double w, const double snac[3], const double snac2[3], int group, int client,
                          const MarvikPriceLists& lists) {
  if (InCodeList(lists.asIs, group)) return w;
  const bool opt = InCodeList(lists.wholesale, group), specialClient = InCodeList(lists.special, client);
  // Picks the limit by kind of client: the first for ordinary ones, the second for wholesale
  // groups, the third for special clients. A special client in a wholesale group gets the third,
  // as that assignment comes last.
  auto limit = [&](const double p[3]) {
    if (!opt && !specialClient) return p[0];
    double x = 0;
    if (opt) x = p[1];
    if (specialClient) x = p[2];
    return x;
  };
  const double x = limit(snac);
  if (x > 0 && w < x) w = x;
  const double y = limit(snac2);
  if (y > 0 && w > y) w = y;
  return w;
}

// Accepts whole numbers from 0 to 100. Empty text, other text or 101 gives -2, and since write
// tests for zero or more, this switches the special account off. Account 0 is a valid one.
int MarvikSpecialAccount(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok && v >= 0 && v <= 100 ? v : -2;
}

namespace marvik_set {
namespace {

const QString kManf = QStringLiteral("4130");

// The header is one text split at blanks, so a column name cannot contain a blank. Rows are
// written by position and need as many cells, in the same order, as the header has names.
DelimitedLayout layout(const char* name, const char* header) {
  DelimitedLayout s;
  s.stem = name;
  s.fixedName = true;
  s.header = QString::fromLatin1(header).split(QLatin1Char(' '));
  return s;
}

QString day(TDateTime t) { return toQDate(t).toString(QStringLiteral("yyyyMMdd")); }
// Cuts toward zero without rounding: 2.9 gives 2 and -2.9 gives -2.
QString whole(double x) { return QString::number(static_cast<int64_t>(std::trunc(x))); }
QString money(double x) { return FmtNumPoint(1, 2, x); }
int sign(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }
// A value written with the sign of its whole quantity.
double signedLike(double value, double wholeQty) { return sign(value) != sign(wholeQty) ? -value : value; }

class Writer {
 public:
  Writer(MakerRun& run, MakerRepStorage& st) : run_(run), st_(st) {
    // Used here merely to learn which side is active; the flag then steers the rest of the run. It
    // must be known before limits_ and booking_, which are derived from it.
    st.RunTwin([this] { fileSide_ = true; }, [this] { fileSide_ = false; });
    suffix_ = globals().BaseName;
    byGroup_ = run.settings.value("GrupKl") == QLatin1String("1");
    limits_ = fileSide_ && run.settings.value("CBoxNotF") != QLatin1String("1");
    lists_ = {run.settings.value("OptGrup"), run.settings.value("SpecKl"), run.settings.value("AsIsGrup")};
    // Varnet books a client's lines to the client its third note names
    // ("#" and the code); the database side only.
    booking_ = !fileSide_ && globals().ConfigCode == QLatin1String("Varnet");
  }
  void write();

 private:
  // Adds the base's name to a code, so code 15 of a base named "A" becomes "15-A". Clients, goods,
  // documents and representatives are linked between the files by this form, so it must be the
  // same in each.
  QString coded(int64_t code) const { return QString::number(code) + QLatin1Char('-') + suffix_; }
  void catalogue(DelimitedFile& f);
  void sales(DelimitedFile& f);
  void clients(DelimitedFile& f);
  void representatives(DelimitedFile& f);
  void stock(DelimitedFile& f);
  int32_t bookedTo(int32_t kod);
  void stage(int k, int of) {
    if (run_.progress) run_.progress(0, 1, k, of);
  }

  MakerRun& run_;
  MakerRepStorage& st_;
  bool fileSide_ = true, byGroup_ = false, limits_ = false, booking_ = false;
  QString suffix_;
  MarvikPriceLists lists_;
  std::map<int32_t, int32_t> booked_;
  int32_t maxClient_ = -1;
};

void Writer::catalogue(DelimitedFile& f) {
  st_.Goods([&](const Baz& b) {
    if (!(b.model() > 1) || !GroupPasses(run_.GrSet, b.s())) return;
    const auto code = static_cast<int64_t>(std::trunc(b.model()));
    if (!run_.LT.add(QString::number(code), true).second) return;  // the first card of a code gives its line
    f.row({coded(code), TabField(b.name5()), TabField(b.name6()), TabField(TrimStrMode(b.name(), 5)), whole(b.mip()),
           kManf});
  });
}

// Finds the client a line is booked to and remembers the answer, so each client's note is read
// once per run. A note "#1205" leads to client 1205 if that is above 1001 and not above the
// highest client code; otherwise the client stays itself. The step is taken once: the note of the
// client found is not followed.
int32_t Writer::bookedTo(int32_t kod) {
  if (!booking_) return kod;
  auto it = booked_.find(kod);
  if (it != booked_.end()) return it->second;
  int32_t to = kod;
  const QString p3 = KlientDir().AttrKS(kod).Prim3().trimmed();
  if (p3.startsWith(QLatin1Char('#'))) {
    bool ok = false;
    const int c = p3.mid(1, 5).toInt(&ok);
    // Asked for at the first note that needs it and then kept; -1 means not asked yet.
    if (maxClient_ < 0) maxClient_ = DataModClients().MaxKlientCode(2);
    if (ok && c > 1001 && c <= maxClient_) to = c;
  }
  booked_[kod] = to;
  return to;
}

// Gathers sales and receipts into two collections, then writes them as one ordered list. Client
// codes enter LK on the way, so this has to run before clients, and after catalogue because of LT.
void Writer::sales(DelimitedFile& f) {
  DocLineOptions o;
  o.dateFirst = false;  // number and code first: the rows' order; the date keeps two days of a number apart
  o.sharedParts = true;
  o.vat = true;
  MakerDocLines sales(MakerDocLines::Kind::Sale, run_, o), receipts(MakerDocLines::Kind::Receipt, run_, o);
  TKlientDir& dir = KlientDir();
  // The booking comes first, so the price limits are those of the client the line is booked to,
  // not of the one on the invoice.
  st_.ForEachSaleHeadLine(run_, [&](TDateTime T, const Naklad_1& z, const Prihod_2& t) {
    const int32_t kod = bookedTo(z.kod());
    double w = t.czg();
    if (limits_) {
      const double a[3] = {t.snac(1), t.snac(2), t.snac(3)}, b[3] = {t.snac2(1), t.snac2(2), t.snac2(3)};
      w = MarvikLimitedPrice(w, a, b, dir.GrupKl(kod), kod, lists_);
    }
    sales.AddLine(T, z.n(), kod, t, w, &run_.LK);
  });
  st_.ForEachReceiptHeadLine(run_, [&](TDateTime T, const Prihod_1& z, const Prihod_2& t) {
    if (!GroupPasses(run_.GrSet, t.s())) return;
    // A return to the supplier makes no row; the supplier is listed still.
    run_.LK.add(QString::number(z.k_p()), true);
    if (t.kol() < 0) return;
    if (TRecMarvikSale* r = receipts.AddLine(T, z.n(), z.k_p(), t, 0, nullptr); r && !fileSide_)
      r->Prim = z.prim().left(30);
  });
  // Both kinds in one order: by number, then "пр" after the codes.
  std::vector<std::pair<const QString*, const TRecMarvikSale*>> rows;
  for (const auto& [key, r] : sales.Rows()) rows.push_back({&key, &r});
  for (const auto& [key, r] : receipts.Rows()) rows.push_back({&key, &r});
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return KeyTextLess(*a.first, *b.first); });
  for (const auto& [key, rp] : rows) {
    const TRecMarvikSale& r = *rp;
    // Goods missing from the catalogue file get no sales row either, so each code in this file can
    // be found there.
    if (!run_.LT.contains(QString::number(r.Code))) continue;
    int32_t tp = 0;
    if (byGroup_) {
      tp = GrupOfKl(r.CodeKl);
    } else {
      // The representative is the client's own, or else the one of the client's group when the
      // client has none.
      tp = dir.MCodeKl3(r.CodeKl);
      if (tp <= 0) tp = dir.MCodeKl3(GrupOfKl(r.CodeKl));
    }
    const QString ttn = fileSide_ ? QString() : TabField(r.Prim.trimmed());
    auto line = [&](double kol, double s1, double s2, double nds) {
      f.row({coded(r.Code), day(r.Dat), {}, {}, coded(r.DocNom), QString::number(r.OperType), ttn, {}, {}, {},
             coded(r.CodeKl), {}, coded(tp), QStringLiteral("1"), whole(std::fabs(kol)), money(s1), money(s2),
             money(nds), kManf});
    };
    // Deliveries and returns are summed apart within a row, so one row can give two lines, one, or
    // none when both quantities are zero.
    if (r.Kol > 0) line(r.Kol, r.Sum1, r.Sum2, r.SumNDS);
    if (r.RKol > 0) line(r.RKol, r.RSum1, r.RSum2, r.RSumNDS);
  }
}

void Writer::clients(DelimitedFile& f) {
  st_.Clients([&](const Pk& p, int) {
    if (!run_.LK.contains(QString::number(p.kod()))) return;
    // The one address fills three columns, and a blank one is replaced by a filler text so that
    // none of them is empty.
    const QString a = TabField(p.adress().trimmed().isEmpty() ? QStringLiteral("(нет)") : p.adress());
    f.row({coded(p.kod()), TabField(p.name()), a, a, TabField(p.inn()), TabField(p.kpp()), {}, {}, a,
           QString::number(p.TTCode()), TabField(TTNameTrim(p.TTCode())), kManf});
  });
}

void Writer::representatives(DelimitedFile& f) {
  WriteRepresentativeRows(f, byGroup_, 300, [this](int64_t c) { return coded(c); }, kManf);
}

void Writer::stock(DelimitedFile& f) {
  StockDaysOptions o;
  // The options take the flag before the run's own is cleared below, so on the database side they
  // still hold it while the run does not. Swapping the two would lose it for the opening balances
  // as well.
  o.DayCount = run_.DayCount;
  o.FlagS = run_.FlagS;
  o.ShS = run_.ShS;
  o.mip2FromCard = true;
  o.ndsFromCard = true;
  // The database side counts the special account's documents: only its
  // opening balances are left out.
  const bool flagS = run_.FlagS;
  if (!fileSide_) run_.FlagS = false;
  ForEachRunStockDay(run_, st_, o, [&](const TRecMarvik& r) {
    const double begQ = std::trunc(r.KolBegin()), endQ = std::trunc(r.Kol);
    // The opening amount is worked back from the closing one: closing 500 with 200 received and
    // 300 issued gives 600. The row is dated one day before the record's date.
    f.row({coded(r.Code), day(r.Dat - 1), {}, {}, QStringLiteral("1"), whole(begQ), whole(r.KolPlus),
           whole(r.KolMinus), whole(endQ), money(signedLike(r.Sum - r.SumPlus + r.SumMinus, begQ)),
           money(r.SumPlus), money(r.SumMinus), money(signedLike(r.Sum, endQ)), kManf});
  });
  run_.FlagS = flagS;
}

void Writer::write() {
  run_.date = ConditionsEndDate();
  run_.DayCount = 14;
  // Counted back from the end date: an end of 15 March starts the period on 1 March.
  run_.datb = run_.date - 14;  // 336 hours
  run_.ShS = MarvikSpecialAccount(run_.settings.value("SekretSh"));
  run_.FlagS = run_.ShS >= 0;
  run_.LT.clear();
  run_.LK.clear();
  std::optional<FlatStoreLocker> lock;
  if (st_.HoldsReadLock(*run_.row)) lock.emplace(1);  // released however the run ends
  const QString dir = run_.ExpDir();
  std::vector<std::unique_ptr<DelimitedFile>> files;
  // The files are created in this order and addressed below by index: 0 catalogue, 1 clients, 2
  // representatives, 3 stock, 4 sales. They are filled in another order, sales before clients, so
  // a layout moved here needs its index changed there.
  for (const DelimitedLayout& l :
       {layout("rcatalog.txt", "code art barcode name pack manfind"),
        layout("rclients.txt",
               "clientcode clientname address_ur address inn kpp spocode sponame spoaddress mccode mcname manfind"),
        layout("rsalrepr.txt", "tpcode tpname tptypeid manfind"),
        layout("rrest.txt",
               "code curr_date exp_date scd_number ru beg_rest in_qty out_qty end_rest beg_amount in_amount "
               "out_amount end_amount manfind"),
        layout("rsales.txt",
               "code curr_date exp_date scd_number doc_number oper_type doc_ttn doc_inv order_date deliv_date "
               "clientcode spocode tpcode ru quantity amount_bp amount_cp vat manfind")}) {
    files.push_back(std::make_unique<DelimitedFile>(dir, l, QString(), run_.datb, run_.date));
    run_.written << fs::resolveNoCase(files.back()->path());
  }
  // The catalogue fills LT, which the sales and stock use; the sales fill
  // LK, which decides the clients.
  const bool flagS = run_.FlagS;
  // The saved flag is put back after the sales, because stock reads it again for its own options.
  stage(1, 5);
  catalogue(*files[0]);
  stage(2, 5);
  if (!fileSide_) run_.FlagS = false;  // the database side does not leave the special account's documents out
  sales(*files[4]);
  run_.FlagS = flagS;
  stage(3, 5);
  clients(*files[1]);
  stage(4, 5);
  representatives(*files[2]);
  stage(8, 10);
  stock(*files[3]);
  stage(10, 10);
  for (auto& f : files) f->close();
}

}  // namespace
}  // namespace marvik_set

// A new Writer for each run, so the remembered bookings and the highest client code do not carry
// over from one run to the next.
void WriteMarvikSet(MakerRun& run) {
  marvik_set::Writer w(run, makerRepStorage());
  w.write();
}

}  // namespace lmw::maker
