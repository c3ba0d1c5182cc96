// The stock and debt tables of a КУБ package: the operative rests and the
// month-start rests of the working territory and its branches, heads and
// rows; one debt document per territory with a row per unpaid order
// invoice that came from КУБ.
#include <QDate>
#include <QFileInfo>

#include "base/Globals.h"
#include "clients/KlCondOnce.h"
#include "clients/KlientDir.h"
#include "exchange/salesforce/shared/SalesForceStorage.h"
#include "exchange/salesforce/kub/KubTables.h"
#include "model/ShortText.h"
#include "model/reports/RepDolgNk.h"
#include "platform/sys/Clock.h"
#include "service/FastSnapshots.h"
#include "store/DocumentWalk.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsMoney.h"

namespace lmw::sfa {

namespace {

// Stock and debts both go out as head documents and rows, and a row finds its head by an identical
// id, so the two sides must build that id alike. kub_territories decides which accounts count as
// branches for the heads and the operative rows. The month-start dates come from S.OstDatB and
// S.OstDatE, which BuildMonthRests has to set first. The debt rows also record their clients in S,
// which widens the set that the client tables export afterwards.
const QString kub_kRests = QStringLiteral("ОстаткиНоменклатурыДистрибьютора");
const QString kub_kOperative = QStringLiteral("ОстаткиОперативные");
const QString kub_kDebt = QStringLiteral("ДебиторскаяЗадолженность");
const QString kub_kSelling = QStringLiteral("РеализацияНоменклатурыВТорговуюТочку");

struct kub_Territory {
  QString code;
  int32_t sh;
};

// The working territory, then each branch whose account differs.
std::vector<kub_Territory> kub_territories(const KubState& S) {
  // The working territory always comes first, and WriteRestsRows relies on that when it cuts the
  // list to one. With Sh 0, Sh1 2 and Sh2 0 the result is CodeF on account 0 and CodeR1 on account
  // 2.
  std::vector<kub_Territory> t = {{S.CodeF, S.Sh}};
  if (S.Sh1 != S.Sh) t.push_back({S.CodeR1, S.Sh1});
  if (S.Sh2 != S.Sh) t.push_back({S.CodeR2, S.Sh2});
  return t;
}

TDateTime kub_today() { return fromQDate(sys::clock().today()); }

QString kub_operativeCode(const QString& t) { return t + QLatin1Char('_') + kub_kOperative; }
// Territory T1 and 1 March 2024 give T1_20240301, so each month start is a document of its own.
QString kub_monthCode(const QString& t, TDateTime d) { return t + QLatin1Char('_') + TblDate(d); }

}  // namespace

void KubTables::WriteRestsHeads() {
  TblWriter f(path(QStringLiteral("DistributorGoodsRestsHeads")));
  f.line(QStringLiteral("ID_TERRITORY^UNIQ_INDEX_OBJECT^DATE^TYPE_RESTS^"));
  const QString tessor = QStringLiteral("ОстаткиТессор");
  for (const kub_Territory& t : kub_territories(S)) {
    f.line(TblRow(
        {t.code, kub_kRests + QLatin1Char(':') + kub_operativeCode(t.code), TblDate(kub_today()), kub_kOperative}));
    addRef(kub_operativeCode(t.code), kub_kRests);
    std::vector<TDateTime> days = {S.OstDatB};
    // Both dates are whole days made by fromQDate, so an exact comparison holds. A period within
    // one month gets one month head, not two with the same id.
    if (S.OstDatE != S.OstDatB) days.push_back(S.OstDatE);
    for (const TDateTime d : days) {
      f.line(TblRow({t.code, kub_kRests + QLatin1Char(':') + kub_monthCode(t.code, d), TblDate(d), tessor}));
      addRef(kub_monthCode(t.code, d), kub_kRests);
    }
  }
  f.close();
}

void KubTables::restRow(TblWriter& f, const QString& doc, int32_t code, const QString& name, double kol) {
  f.line(TblRow(
      {kub_kRests + QLatin1Char(':') + doc, QStringLiteral("Номенклатура:") + QString::number(code), TblNum(kol, 3)}));
  addRef(doc, kub_kRests);
  addGoodsRef(code, name);
}

// The month-start rests of date d from the month's snapshot pair: the
// branches' stock set aside, the rest the working territory's.
void KubTables::monthRests(TblWriter& f, TDateTime d) {
  const QString bz = FastFileName(1, d), kc = FastFileName(2, d);
  // A missing snapshot file is not an error: the date just gets no rows.
  if (!QFileInfo::exists(bz) || !QFileInfo::exists(kc)) return;
  const int ks = globals().KSMax;
  const bool b1 = S.Sh1 != S.Sh, b2 = S.Sh2 != S.Sh;
  double total = 0, set1 = 0, set2 = 0;
  forEachStock(bz, kc, [&](const Baz& b, int j, const Kcc& c) {
    // The callback sees a card account by account, so the sums restart at account 0 and are
    // complete only at KSMax, where the card is judged.
    if (j == 0) total = set1 = set2 = 0;
    total += c.kol();
    if (b1 && j == S.Sh1) set1 = c.kol();
    if (b2 && j == S.Sh2) set2 = c.kol();
    if (j < ks) return true;
    const int32_t code = TruncCode(b.model());
    if (code < 1000 || !GroupPasses(S.SetGr, b.s())) return false;
    // Stock on any account other than the branches' counts for the working territory: a total of
    // 10 with 3 on Sh1 and 2 on Sh2 leaves 5.
    const double work = total - set1 - set2;
    // The threshold drops zero and negative stock, and also the traces of binary arithmetic: 1.1 -
    // 0.8 - 0.3 comes out slightly above zero.
    if (work > 0.001) restRow(f, kub_monthCode(S.CodeF, d), code, b.name(), work);
    if (b1 && set1 > 0.001) restRow(f, kub_monthCode(S.CodeR1, d), code, b.name(), set1);
    if (b2 && set2 > 0.001) restRow(f, kub_monthCode(S.CodeR2, d), code, b.name(), set2);
    return false;
  });
}

void KubTables::WriteRestsRows() {
  TblWriter f(path(QStringLiteral("DistributorGoodsRestsRows")));
  f.line(QStringLiteral("UNIQ_INDEX_OBJECT^UNIQ_INDEX_GOODS^QUANTITY^"));
  SalesForceStorage& st = salesForceStorage();
  std::vector<kub_Territory> ts = kub_territories(S);
  // This limits the operative rows only; monthRests still splits off the branches.
  if (!st.KubBranchRests()) ts.resize(1);
  std::vector<int32_t> accounts;
  for (const kub_Territory& t : ts) accounts.push_back(t.sh);
  const int32_t lowest = st.KubLowestRestCode();
  st.StockOn(accounts, [&](const Baz& b, size_t i, double kol) {
    const int32_t code = TruncCode(b.model());
    if (code < lowest || !GroupPasses(S.SetGr, b.s()) || kol <= 0.001) return;
    // The index i is a position in accounts, which was filled in the order of ts, so the two must
    // stay in step.
    restRow(f, kub_operativeCode(ts[i].code), code, b.name(), kol);
  });
  monthRests(f, S.OstDatB);
  // An equal second month start would repeat the rows just written; one that falls on today is
  // left out too.
  if (S.OstDatE != S.OstDatB && S.OstDatE != kub_today()) monthRests(f, S.OstDatE);
  f.close();
}

void KubTables::WriteDebetHeads() {
  TblWriter f(path(QStringLiteral("CustomerShopsDocumentDebetHeads")));
  f.line(QStringLiteral("ID_TERRITORY^UNIQ_INDEX_OBJECT^UNIQ_INDEX_POSITION^DATE^ANNOTATION^"));
  for (const kub_Territory& t : kub_territories(S)) {
    f.line(TblRow({t.code, kub_kDebt + QLatin1Char(':') + t.code, QString(), TblDate(kub_today()), QString()}));
    addRef(t.code, kub_kDebt);
  }
  f.close();
}

void KubTables::WriteDebetRows() {
  SalesForceStorage& st = salesForceStorage();
  const TDateTime from = fromQDateTime(sys::clock().now().addMonths(-6));
  TextKeyMap<TRecDogList> list;
  const KlCondOnce buyerInGroups = KlCondOnce::topGroupInList(S.SetGrK);  // once a buyer a run
  st.KubDebtInvoices(from, [&](const Naklad_1& z, double sum) {
    if (sum <= 0 || !z.prim2().contains(QStringLiteral("RU")) || !buyerInGroups(z.kod())) return;
    const QString key = QString::number(z.n());
    // The first invoice with a number is kept, and a later one with the same number is ignored.
    if (!list.contains(key)) list.add(key, TRecDogList::Create(z.n(), HeadDate(z), sum, z.kod()));
  });
  st.Payments([&](const TAccountRec& r) {
    if (r.n() <= 0) return;
    TRecDogList* d = list.value(QString::number(r.DNom()));
    // The invoices must be listed before this walk. A payment counts only when both the invoice
    // number and the client match, and several payments for one invoice add up.
    if (d && r.KodI() == d->DocKl) d->MoneySum += r.Sum();
  });
  TblWriter f(path(QStringLiteral("CustomerShopsDocumentDebetRows")));
  f.line(
      QStringLiteral("UNIQ_INDEX_OBJECT^UNIQ_INDEX_CUSTOMERSHOP^UNIQ_INDEX_DOCUMENTDEBET^"
                     "DOCUMENTDEBET_REPRESENTATION^NUMBERUS^DATE^DATE_PAYMENT^AMMOUNTWITHTAX^AMMOUNTWITHTAX_DEBET^"));
  for (const auto& [key, d] : list) {
    // A remainder of exactly 1 is left out as well.
    if (!(d.DolgSum() > 1)) continue;
    const QString terr = GetClientCodeF(d.DocKl);
    const QString kod = QString::number(d.DocKl);
    // Invoice 1520 of 5 March 2024 becomes 1520-050324.
    const QString number =
        QString::number(d.DocNom) + QLatin1Char('-') + toQDate(d.DocDate).toString(QStringLiteral("ddMMyy"));
    f.line(TblRow({kub_kDebt + QLatin1Char(':') + terr, QStringLiteral("ТорговыеТочкиДистрибьюторов:") + kod,
                   kub_kSelling + QLatin1Char(':') + number,
                   QStringLiteral("Расходная накладная номер ") + QString::number(d.DocNom), number, TblDate(d.DocDate),
                   TblDate(d.DocDate), TblNum(d.DocSum, 2), TblNum(d.DolgSum(), 2)}));
    addRef(terr, kub_kDebt);
    addRef(kod, QStringLiteral("ТорговыеТочкиДистрибьюторов"));
    addRef(number, kub_kSelling);
    // From here on clientExported accepts this client whatever its name or group, so the trade
    // point named in the row gets its own row in client tables written later.
    S.AddCodeKl(d.DocKl);
  }
  f.close();
}

}  // namespace lmw::sfa
