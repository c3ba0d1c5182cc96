/*
 * Works out four reports on the firm's results directly from the data files: the sales book,
 * profit and loss, stock and money, and cash movements. Each Work first asks ReadsDataFolder and
 * gives up with false on the SQL store. It then walks the documents, the money entries or both,
 * sums what passes the filters into members, and calls Print, which writes those members out as
 * text. All but the sales book choose accounts and client groups by code lists that ReadCodeList
 * parses, so an amount in no list is simply not counted.
 */
#include "reports/settlements/results/FirmResults.h"

#include <algorithm>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/money/Vat.h"
#include "clients/InitOst.h"
#include "common/Utilities.h"
#include "common/office/ReportFrame.h"
#include "model/clients/KlientCard.h"
#include "model/docs/AccElem.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/settlements/books/BookPages.h"
#include "reports/settlements/books/BookWalk.h"
#include "reports/settlements/SettlementStorage.h"
#include "service/CBazaTemp.h"
#include "shell/Config.h"
#include "shell/Kurs.h"
#include "shell/operators/OperRights.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"

namespace lmw::reports {

namespace {

const QString kReports = QStringLiteral("Reports");

QString dmy(bool begin) {
  const TParamRec& p = ParamRec();
  return begin ? DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) : DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge));
}


// A currency rate the run divides by: zero stops the run, naming the day.
double rateOf(int d, int m, int g) {
  const double r = shell::GetKursOfDate(d, m, g);
  // Dividing a double by zero raises no error but gives infinity or NaN, which would spread unseen
  // through the totals.
  if (r == 0)
    throw BookInputError(QStringLiteral("Курс валюты на ") + DMYToStr(uint8_t(d), uint8_t(m), uint8_t(g)) +
                         QStringLiteral(" равен нулю"));
  return r;
}

bool in(const std::set<int>& s, int v) { return s.count(v) > 0; }

}  // namespace

// Each code needs its closing semicolon: with the range 101 to 200, "101; 105;" gives 101 and 105,
// but "101;105" gives 101 alone. Text past 255 characters is cut off, and empty text gives an
// empty set. An entry that is no number turns into bad, which is dropped when it lies outside lo
// to hi and selects that code when it lies inside.
std::set<int> ReadCodeList(const QString& text, int lo, int hi, int bad) {
  std::set<int> out;
  QString rest = text.left(255);
  for (int at = rest.indexOf(QLatin1Char(';')); at >= 0; at = rest.indexOf(QLatin1Char(';'))) {
    bool ok = false;
    int v = rest.left(at).trimmed().toInt(&ok);
    if (!ok) v = bad;
    if (v >= lo && v <= hi) out.insert(v);
    rest.remove(0, at + 1);
  }
  return out;
}

QString RepListText(const QString& key, const QString& def) {
  return WorkstationIni().readString(kReports, key, def);
}

void KeepRepList(const QString& key, const QString& text) { WorkstationIni().writeString(kReports, key, text); }

template <>
bool SettlementStorageSide<StoreSide::File>::ReadsDataFolder() const {
  return true;
}

template <>
bool SettlementStorageSide<StoreSide::Sql>::ReadsDataFolder() const {
  // The user gets a message here, so callers just return false; they do so before touching their
  // totals or writing a file.
  ShowMessCode(300);
  return false;
}

// ---- Книга продаж (дополнительные отчеты) ----

void TSaleBookRun::AddLine(TRepSaleBook& r, double kol, double czg, double pnds) const {
  // Every line enters Sum4, while only the rates 20, 10 and 0 have columns of their own; a line at
  // another rate enters Sum4 alone. For 3 pieces at 120, Sum4 grows by 360.
  const double s = kol * czg;
  r.Sum4 += s;
  if (pnds == 20) {
    r.Sum51 += SumWithoutNDS(false, s, 20);
    r.Sum52 += SumNDSInSum(false, s, 20);
  } else if (pnds == 10) {
    r.Sum61 += SumWithoutNDS(false, s, 10);
    r.Sum62 += SumNDSInSum(false, s, 10);
  } else if (pnds == 0) {
    r.Sum71 += SumWithoutNDS(false, s, 0);
    r.Sum72 += SumNDSInSum(false, s, 0);
  }
}

bool TSaleBookRun::Work() {
  if (!settlementStorage().ReadsDataFolder()) return false;
  Rows.clear();
  const TParamRec& p = ParamRec();
  // The packed dates are compared as numbers, which relies on their growing with the calendar. The
  // begin day counts and the end day doesn't.
  const int32_t begin = DMYToPackDate(p.db, p.mb, p.gb), end = DMYToPackDate(p.de, p.me, p.ge);
  {
    HideProgress hide{progress};
    if (progress) progress(1, 0);
    BookStoreRead read;
    walkBookFile<Naklad_1>(fileTable().nz_a, fileTable().nt_a, 1, progress, [&](const Naklad_1& h, auto lines) {
      const int32_t d = DMYToPackDate(h.d(), h.m(), h.g());
      if (h.n() <= 0 || !h.f2() || !h.f1() || d < begin || d >= end) return;
      TRepSaleBook r = TRepSaleBook::CreateNul(h);
      for (const Prihod_2& t : lines()) AddLine(r, t.kol(), t.czg(), t.pnds());
      Rows.push_back(r);
    });
  }
  // Within one day the invoice numbers compare as text, so an unpadded "10" comes before "9".
  std::stable_sort(Rows.begin(), Rows.end(), [](const TRepSaleBook& a, const TRepSaleBook& b) {
    return a.Dat != b.Dat ? a.Dat < b.Dat : a.SNom < b.SNom;
  });
  Print();
  // The rows serve only the printing; after a run PrintFN is what leads to the result.
  Rows.clear();
  return true;
}

void TSaleBookRun::Print() {
  PrintFN = QStringLiteral("salebook-") + ComponentName + QStringLiteral(".txt");
  BookFile file(PrintFN);
  const int W = 176;
  RepTextLine(QStringLiteral(" Книга продаж"));
  RepTextLine(QStringLiteral(" Налогоплательщик-продавец ") + globals().FirmName);
  RepTextLine(QStringLiteral(" ИНН налогоплательщика-продавца") + globals().FirmINN);
  RepTextLine(QStringLiteral(" Продажа за период с ") + dmy(true) + QStringLiteral(" по ") + dmy(false) +
              QLatin1Char('.'));
  RepTextLine();
  PrnFrameLine(W);
  static const char* const t[5][4] = {{"Дата и номер", "счета-фактуры", "поставщика", ""},
                                      {"Наименование покупателя", "", "", ""},
                                      {"ИНН покупателя", "", "", ""},
                                      {"Дата", "оплаты", "", ""},
                                      {"Всего", "продаж", "с НДС и НСП", ""}};
  // These widths are tied to W. With one bar closing each cell, the opening bar and these five
  // columns take 85 places and the tax part 91, together 176. A changed width needs W, the heading
  // lines and the total line changed with it.
  const int w[5] = {18, 25, 15, 9, 12};
  for (int line = 0; line < 4; ++line) {
    QString s = QStringLiteral("|");
    // The headings are stored by column but printed by line, hence the column index first.
    for (int c = 0; c < 5; ++c) s += bookCellR(QString::fromUtf8(t[c][line]), w[c]);
    switch (line) {
      case 0: s += QStringLiteral("В том числе").rightJustified(51) + QString(39, QLatin1Char(' ')) + QLatin1Char('|'); break;
      case 1:
        s += bookCellR(QStringLiteral("продажи облагаемые налогом"), 51) +
             bookCellR(QStringLiteral("продажи не облагаемые"), 25) + bookCellR(QStringLiteral("НСП"), 12);
        break;
      case 2:
        s += bookCellR(QStringLiteral("по ставке 20%"), 25) + bookCellR(QStringLiteral("по ставке 10%"), 25) +
             bookCellR(QStringLiteral("налогом"), 25) + bookCellR(QString(), 12);
        break;
      default:
        for (const char* x : {"С.пр.без НДС", "Сумма НДС", "С.пр.без НДС", "Сумма НДС", "Всего", "на эксп.", ""})
          s += bookCellR(QString::fromUtf8(x), 12);
    }
    RepTextLine(s);
  }
  PrnFrameLine(W);
  double tot[8] = {};
  for (const TRepSaleBook& r : Rows) {
    // The order must follow the headings, since the totals are kept by the same index.
    const double v[8] = {r.Sum4, r.Sum51, r.Sum52, r.Sum61, r.Sum62, r.Sum71, r.Sum72, r.Sum8};
    QString s = QStringLiteral("|") + DateToShortStr(r.Dat) + r.SNom.rightJustified(10) + QLatin1Char('|') +
                bookCellR(r.Name.left(24), 25) + bookCellR(r.INN, 15) + bookCellR(DateToShortStr(r.Dat), 9);
    for (int i = 0; i < 8; ++i) {
      s += BookAmount(v[i]) + QLatin1Char('|');
      tot[i] += v[i];
    }
    RepTextLine(s);
  }
  PrnFrameLine(W);
  // 70 spans the first four columns: 18 + 25 + 15 + 9 and the three bars between them.
  QString s = QStringLiteral("|") + bookCellR(QStringLiteral("Всего "), 70);
  for (double v : tot) s += BookAmount(v) + QLatin1Char('|');
  RepTextLine(s);
  PrnFrameLine(W);
  RepTextLine();
  RepTextLine();
  RepTextLine();
}

// ---- Отчет о прибылях и убытках ----

bool TBalans2::Work() {
  if (!settlementStorage().ReadsDataFolder()) return false;
  PrintFN = QStringLiteral("bal02-") + ComponentName + QStringLiteral(".txt");
  const TParamRec& p = ParamRec();
  const int32_t begin = DMYToPackDate(p.db, p.mb, p.gb), end = DMYToPackDate(p.de, p.me, p.ge);
  // The lists hold client group codes from 101 to 200. The 0 for unreadable entries lies below
  // that range, so such entries drop out.
  const std::set<int> sales = ReadCodeList(Ed01, 101, 200, 0), costs = ReadCodeList(Ed04, 101, 200, 0),
                      other = ReadCodeList(Ed06, 101, 200, 0);
  Sales = Cost = Costs = Other = 0;
  right31 = shell::CurrentOperDopRight(31);
  const bool currency = RGValRub == 1;
  {
    // A zero rate throws out of the walks below. The destructors of the objects in this block
    // still run on the way out, and Print is not reached.
    HideProgress hide{progress};
    if (progress) progress(1, 0);
    BookStoreRead read;
    walkBookFile<Naklad_1>(fileTable().nz_a, fileTable().nt_a, 1, progress, [&](const Naklad_1& h, auto lines) {
      const int32_t d = DMYToPackDate(h.d(), h.m(), h.g());
      if (h.n() <= 0 || !h.f2() || !h.f1() || d < begin || d >= end) return;
      // The rate is looked up after the filter, so only a day with a counted document can stop the
      // run. In roubles the divisor is 1.
      const double R = currency ? rateOf(h.d(), h.m(), h.g()) : 1;
      double sale = 0, cost = 0;
      for (const Prihod_2& t : lines()) {
        // The document's own rate turns the price into roubles, and R turns roubles into currency:
        // 2 pieces at 10 with rate 30 are 600 roubles, or 20 when R is 30.
        sale += t.kol() * t.czg() * h.kurs() / R;
        // Cost takes the rate of the goods' receipt date, not of the sale. Without the right it
        // stays 0, and the gross profit then equals the sales.
        if (right31) cost += t.kol() * t.cz() * shell::GetKursOfDateCode(t.dt_pr()) / R;
      }
      const int g = GrupKl(h.kod());
      // The two lists are tested apart, so a group named in both counts as sales and as costs.
      if (in(sales, g)) {
        Sales += sale;
        Cost += cost;
      }
      // Goods handed to an expense group count at the selling price or at cost, as UsePV says.
      if (in(costs, g)) Costs += globals().UsePV ? sale : cost;
    });
    walkMoneyFile(2, progress, [&](const TAccountRec& b) {
      const int32_t d = DMYToPackDate(b.d(), b.m(), b.g());
      if (b.n() <= 0 || d < begin || d >= end) return;
      const double a = currency ? b.Sum() / rateOf(b.d(), b.m(), b.g()) : b.Sum();
      const int gp = GrupKl(b.KodP()), gi = GrupKl(b.KodI());
      if (in(costs, gp)) Costs += a;
      // Money paid to such a group lowers the other income and money from it raises it. Between
      // two of these groups the two steps cancel out.
      if (in(other, gp)) Other -= a;
      if (in(other, gi)) Other += a;
    });
  }
  Print();
  return true;
}

void TBalans2::Print() {
  BookFile file(PrintFN);
  // With sales 1000, cost 700, expenses 100 and other income 50, gross is 300, net is 200 and the
  // total is 250.
  const double gross = Sales - Cost, net = gross - Costs, total = Other + net;
  RepTextLine(LogStampOperator(0));
  RepTextLine(QStringLiteral(" Отчет о прибылях и убытках с ") + dmy(true) + QStringLiteral(" по ") + dmy(false) +
              QLatin1Char('.'));
  RepTextLine(RGValRub == 1 ? QStringLiteral(" суммы в валюте") : QStringLiteral(" суммы в рублях"));
  RepTextLine();
  RepTextLine(QStringLiteral(" Доход с продаж             ") + bookFixed(Sales, 12));
  RepTextLine(QStringLiteral(" Стоимость проданных товаров") + bookFixed(Cost, 12));
  RepTextLine(QStringLiteral(" Валовая прибыль            ") + bookFixed(gross, 24));
  RepTextLine(QStringLiteral(" Издержки обращения         ") + bookFixed(Costs, 12));
  RepTextLine(QStringLiteral(" Чистая прибыль от торговли ") + bookFixed(net, 24));
  RepTextLine(QStringLiteral(" Прочие доходы              ") + bookFixed(Other, 12));
  RepTextLine(QStringLiteral(" Итоговая прибыль           ") + bookFixed(total, 24));
  RepTextLine();
}

// ---- Отчет о товарно-денежных запасах ----

bool TBalans3::Work() {
  if (!settlementStorage().ReadsDataFolder()) return false;
  PrintFN = QStringLiteral("bal03-") + ComponentName + QStringLiteral(".txt");
  const std::set<int> goods = ReadCodeList(Ed01, 0, 100, 0), money = ReadCodeList(Ed04, 0, 100, 0),
                      sup = ReadCodeList(Ed06, 101, 200, 0), buy = ReadCodeList(Ed07, 101, 200, 0);
  Goods = Money = Suppliers = Buyers = 0;
  right31 = shell::CurrentOperDopRight(31);
  const TParamRec& p = ParamRec();
  const TDateTime C = EncodeDateSafe(p.de, p.me, p.ge);
  Rt = CBoxDat ? shell::GetKursOfDate(p.de, p.me, p.ge) : shell::GetKursToday();
  // Checked before anything is read, because Print divides the rouble sums by Rt.
  if (Rt == 0)
    throw BookInputError(QStringLiteral("Курс валюты на ") +
                         (CBoxDat ? dmy(false) : DateToShortStr(fromQDate(sys::clock().today()))) +
                         QStringLiteral(" равен нулю"));
  // Opening balances go in whatever the date. The three lists are tested separately: money by the
  // account's own code, suppliers and buyers by the client's group.
  for (const TInitOstElem& e : LoadInitOstList(true, 1000)) {
    const int32_t k = e.Rec.Kod();
    if (in(money, k)) Money += e.Rec.SumOstR();
    const int g = GrupKl(k);
    if (in(sup, g)) Suppliers += e.Rec.SumOstR();
    if (in(buy, g)) Buyers += e.Rec.SumOstR();
  }
  // The list is released only after the loop, which holds references into it.
  FreeInitOstList();
  // Without CBoxDat documents of any date count; with it only those before the end day of the
  // conditions.
  auto counts = [&](int32_t n, bool f1, bool f2, int d, int m, int g) {
    return n >= 1 && f2 && f1 && (!CBoxDat || EncodeDateSafe(d, m, g) < C);
  };
  // A positive amount means the client owes the firm, a negative one that the firm owes the
  // client. Callers choose the sign by that: invoices add, receipts subtract.
  auto byGroup = [&](int32_t kod, double s) {
    const int g = GrupKl(kod);
    if (in(sup, g)) Suppliers += s;
    if (in(buy, g)) Buyers += s;
  };
  {
    HideProgress hide{progress};
    if (progress) progress(1, 0);
    BookStoreRead read;
    walkBookFile<Naklad_1>(fileTable().nz_a, fileTable().nt_a, 1, progress, [&](const Naklad_1& h, auto lines) {
      if (!counts(h.n(), h.f1(), h.f2(), h.d(), h.m(), h.g())) return;
      double s = 0;
      for (const Prihod_2& t : lines()) s += t.kol() * t.czg() * h.kurs();
      byGroup(h.kod(), s);
    });
    walkBookFile<Prihod_1>(fileTable().pz_a, fileTable().pt_a, 2, progress, [&](const Prihod_1& h, auto lines) {
      // Receipts are valued at cost, so without the right they are left out altogether.
      if (!counts(h.n(), h.f1(), h.f2(), h.d(), h.m(), h.g()) || !right31) return;
      double s = 0;
      for (const Prihod_2& t : lines()) s += t.kol() * t.cz() * h.kurs();
      byGroup(h.k_p(), -s);
    });
    walkBookFile<Prihod_1>(fileTable().az_a, fileTable().at_a, 3, progress, [&](const Prihod_1& h, auto lines) {
      if (!counts(h.n(), h.f1(), h.f2(), h.d(), h.m(), h.g()) || !right31) return;
      double s = 0;
      // Only the gap between the two prices counts: 10 pieces with cz 5 and czg 6 at rate 30 make
      // 300, which goes in as -300.
      for (const Prihod_2& t : lines()) s += t.kol() * (t.czg() - t.cz()) * h.kurs();
      byGroup(h.k_p(), -s);
    });
    walkMoneyFile(4, progress, [&](const TAccountRec& b) {
      if (b.n() < 1 || (CBoxDat && EncodeDateSafe(b.d(), b.m(), b.g()) >= C)) return;
      if (in(money, b.KodP())) Money += b.Sum();
      if (in(money, b.KodI())) Money -= b.Sum();
      // The receiver's balance rises and the payer's falls: a buyer who owes 800 and pays 500 is
      // left owing 300.
      byGroup(b.KodP(), b.Sum());
      byGroup(b.KodI(), -b.Sum());
    });
    if (progress) progress(5, 0);
    const StoreFile* baza = &fileTable().baza;
    const StoreFile* kcc = &fileTable().b_kcc;
    if (CBoxDat) {
      // For a past day the stock is worked out first, and the walk below then reads the temporary
      // files in place of the current ones. DTxt goes in here while the sums above use the end day
      // of the conditions, so both must name the same day.
      TFormCBazaTemp t;
      t.DTxt = DTxt;
      t.FInsert = true;
      t.Work();
      baza = &fileTable().tempbaza;
      kcc = &fileTable().tempb_kc;
    }
    const auto& box = globals().BoxKinds;
    forEachStock(baza->path, kcc->path, [&](const Baz& b, int ks, const Kcc& k) {
      // Goods are summed in currency units, with the price of the boxes added: 10 pieces at 2 and
      // 3 boxes at 1 make 23.
      if (in(goods, ks))
        Goods += k.kol() * b.z_c() + box[0].Price * k.box1() + box[1].Price * k.box2() + box[2].Price * k.box3();
      return true;
    });
  }
  Print();
  return true;
}

void TBalans3::Print() {
  BookFile file(PrintFN);
  RepTextLine(LogStampOperator(0));
  RepTextLine(CBoxDat ? QStringLiteral(" Отчет о товарно-денежных запасах на ") + DTxt + QStringLiteral(".(пересчет)")
                      : QStringLiteral(" Отчет о товарно-денежных запасах на ") +
                            DateToShortStr(fromQDate(sys::clock().today())) + QLatin1Char('.'));
  RepTextLine();
  const QString gap(12, QLatin1Char(' '));
  // Goods are in currency units and the other sums in roubles, so the first block multiplies and
  // the second divides. With Goods 100, Money 600, Suppliers -900, no buyers' debt and Rt 30, net
  // assets are 3000 + 600 - 900 = 2700 roubles, or 100 + 20 - 30 = 90 units.
  const double g = Goods * Rt;
  RepTextLine(QStringLiteral(" рубли"));
  RepTextLine(QStringLiteral("     Товары на складе") + bookFixed(g, 12));
  RepTextLine(QStringLiteral("               Деньги") + bookFixed(Money, 12));
  RepTextLine(QStringLiteral("    Долги покупателей") + bookFixed(Buyers, 12));
  RepTextLine(QStringLiteral("         Итого активы") + gap + bookFixed(g + Money + Buyers, 12));
  // The supplier balance is negative while the firm owes, so it prints with the sign turned but
  // joins the net assets as it stands.
  RepTextLine(QStringLiteral("    Долги поставщикам") + bookFixed(-Suppliers, 12));
  RepTextLine(QStringLiteral("  Итого чистые активы") + gap + bookFixed(g + Money + Buyers + Suppliers, 12));
  RepTextLine();
  RepTextLine(QStringLiteral(" у.е. курс - ") + bookFixed(Rt, 4));
  RepTextLine(QStringLiteral("     Товары на складе") + bookFixed(Goods, 12));
  RepTextLine(QStringLiteral("               Деньги") + bookFixed(Money / Rt, 12));
  RepTextLine(QStringLiteral("    Долги покупателей") + bookFixed(Buyers / Rt, 12));
  RepTextLine(QStringLiteral("         Итого активы") + gap + bookFixed((Money + Buyers) / Rt + Goods, 12));
  RepTextLine(QStringLiteral("    Долги поставщикам") + bookFixed(-Suppliers / Rt, 12));
  RepTextLine(QStringLiteral("  Итого чистые активы") + gap + bookFixed((Money + Buyers + Suppliers) / Rt + Goods, 12));
  RepTextLine();
}

// ---- Торговый отчет ----

bool TBalans4::Matches(int32_t code, const std::set<int>& set) {
  // A code passes by itself or through its group: the list "5;103;" takes account 5 and every
  // client of group 103.
  if (code >= 0 && code <= 255 && set.count(code)) return true;
  const int32_t g = GrupKl(code);
  return g >= 0 && g <= 255 && set.count(g) > 0;
}

bool TBalans4::Work() {
  if (!settlementStorage().ReadsDataFolder()) return false;
  PrintFN = QStringLiteral("bal04-") + ComponentName + QStringLiteral(".txt");
  const TParamRec& p = ParamRec();
  const int32_t begin = DMYToPackDate(p.db, p.mb, p.gb), end = DMYToPackDate(p.de, p.me, p.ge);
  // Zero is a valid code in these lists, so unreadable entries become -1 and fall out of the
  // range.
  const std::set<int> cash = ReadCodeList(Ed010, 0, 255, -1), pod = ReadCodeList(Ed021, 0, 255, -1),
                      pst = ReadCodeList(Ed022, 0, 255, -1), nak = ReadCodeList(Ed023, 0, 255, -1),
                      ink = ReadCodeList(Ed024, 0, 255, -1);
  Opening = Income = Expense = Pod = Pst = Nak = Ink = Returns = 0;
  // Opening balances are taken by the account's own code, up to 100; groups play no part here as
  // they do in Matches.
  for (int code = 0; code <= 100; ++code)
    if (cash.count(code)) Opening += GetInitDolgKS(code, 1000, true);
  {
    HideProgress hide{progress};
    if (progress) progress(2, 0);
    BookStoreRead read;
    walkMoneyFile(2, progress, [&](const TAccountRec& b) {
      if (b.n() < 1 || b.KodI() == b.KodP()) return;
      const int32_t d = DMYToPackDate(b.d(), b.m(), b.g());
      const bool intoCash = Matches(b.KodP(), cash), outOfCash = Matches(b.KodI(), cash);
      // Entries before the period only move the opening balance, so the walk has to see the whole
      // file and not just the period.
      if (d < begin) {
        if (intoCash) Opening += b.Sum();
        if (outOfCash) Opening -= b.Sum();
        return;
      }
      if (d >= end) return;
      // A transfer between two cash accounts passes both tests, raising income and expense alike
      // and leaving the balance as it was.
      if (intoCash) {
        if (b.Sum() > 0) {
          Income += b.Sum();
        } else {
          // A negative sum into cash is a refund and prints as a positive expense: -200 adds 200
          // to Expense and 200 to Returns. Zero also comes here and changes nothing.
          Expense -= b.Sum();
          Returns -= b.Sum();
        }
      }
      if (outOfCash) {
        Expense += b.Sum();
        // The four lists are tested one by one, so a payment may show in several of these lines or
        // in none, and they need not add up to Expense.
        if (Matches(b.KodP(), pod)) Pod += b.Sum();
        if (Matches(b.KodP(), pst)) Pst += b.Sum();
        if (Matches(b.KodP(), nak)) Nak += b.Sum();
        if (Matches(b.KodP(), ink)) Ink += b.Sum();
      }
    });
  }
  Print();
  return true;
}

void TBalans4::Print() {
  BookFile file(PrintFN);
  const QString longRule = QStringLiteral(" ") + QString(43, QLatin1Char('-'));
  const QString shortRule = QStringLiteral(" ") + QString(28, QLatin1Char('-')) + QLatin1Char(' ');
  RepTextLine(LogStampOperator(0));
  RepTextLine(QStringLiteral(" Торговый отчет с ") + dmy(true) + QStringLiteral(" по ") + dmy(false) + QLatin1Char('.'));
  RepTextLine();
  RepTextLine(QStringLiteral(" Остаток на начало            ") + bookFixed(Opening, 12));
  RepTextLine(longRule);
  RepTextLine(QStringLiteral(" Приход денег в кассу         ") + bookFixed(Income, 12));
  RepTextLine(shortRule);
  RepTextLine(QStringLiteral(" Расход денег из кассы        ") + bookFixed(Expense, 12));
  RepTextLine(QStringLiteral("   в т.ч. под отчет           ") + bookFixed(Pod, 24));
  RepTextLine(QStringLiteral("          выплата поставщикам ") + bookFixed(Pst, 24));
  RepTextLine(QStringLiteral("          накладные расходы   ") + bookFixed(Nak, 24));
  RepTextLine(QStringLiteral("          инкассация          ") + bookFixed(Ink, 24));
  RepTextLine(QStringLiteral("          возвраты            ") + bookFixed(Returns, 24));
  RepTextLine(shortRule);
  // Opening 1000, income 500 and expense 300 leave 1200; the closing balance is worked out here
  // and not stored.
  RepTextLine(QStringLiteral(" Остаток                      ") + bookFixed(Opening + Income - Expense, 12));
  RepTextLine(longRule);
  RepTextLine();
}

}  // namespace lmw::reports
