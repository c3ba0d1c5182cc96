/*
 * Hands settlement movements one by one to a callback, either from the store's document and money
 * files or from the report queries. Both routes run receipts, money, sales invoices and
 * revaluation acts in that order and build their records with moveOf and moneyOf, so a reader gets
 * the same shape from either. The file route tests acceptance and multiplies out the lines itself,
 * while the SQL route takes ready sums from the query row. A record lives only for the length of
 * its callback, so a reader that needs it later must copy it.
 */
#include "reports/settlements/cards/ClientMoves.h"

#include "base/Dates.h"
#include "base/Rounding.h"
#include "db/QueryWalk.h"
#include "db/dm/Docs.h"
#include "db/dm/Money.h"
#include "db/dm/Reports.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"

namespace lmw::reports {

namespace {

// A number of 0 or below, or either flag clear, keeps the document out.
template <class Head>
bool movesAccepted(const Head& z) {
  return z.n() > 0 && z.f1() && z.f2();
}

// The price is a member pointer, so one loop serves both cz and czg. The sum grows in long double
// and is rounded once at the end: 2 at 10.50 and 3 at 4.00 give 33.00.
double product(const std::vector<Prihod_2>& lines, double (Prihod_2::*price)() const) {
  long double v = 0;
  for (const Prihod_2& t : lines) v += static_cast<long double>(t.kol()) * (t.*price)();
  return StoreReal48(double(v));
}

template <class Head>
ClientMove moveOf(const Head& z, ClientMove::Kind kind, int32_t kod, double sum) {
  ClientMove m;
  m.kind = kind;
  m.kod = kod;
  m.dat = EncodeDateSafe(z.d(), z.m(), z.g());
  m.n = z.n();
  m.org = z.org_code();
  m.sum = sum;
  m.note = z.prim();
  return m;
}

// Fills kodP and dnom as well, which stay 0 on the records that moveOf makes.
ClientMove moneyOf(const TAccountRec& b) {
  ClientMove m;
  m.kind = ClientMove::Money;
  m.kod = b.KodI();
  m.kodP = b.KodP();
  m.dat = EncodeDateSafe(b.d(), b.m(), b.g());
  m.n = b.n();
  m.dnom = b.DNom();
  m.org = b.org_code();
  m.sum = b.Sum();
  m.note = b.Coment();
  return m;
}

}  // namespace

void ForEachClientMoveFile(const ClientMoveSource& s, const std::function<void(const ClientMove&)>& fn) {
  const FileTable& ft = fileTable();
  const bool r31 = s.purchase;
  if (s.progress) s.progress(2, 20);
  forEachDocument<Prihod_1>(ft.pz_a.path, ft.pt_a.path, [&](const Prihod_1& z, auto lines) {
    // Without the purchase right the lines are not even asked for.
    if (movesAccepted(z)) fn(moveOf(z, ClientMove::Receipt, z.k_p(), r31 ? product(lines(), &Prihod_2::cz) : 0));
  });
  if (s.progress) s.progress(4, 40);
  TypedFile<TAccountRec> money(ft.balans);
  money.open();
  const qint64 n = money.count();
  // The min cuts the last block to the records left. Records go on whatever their number, so a
  // callback that cares about m.n tests it itself.
  for (qint64 i = 0; i < n; i += kWalkChunk)
    for (const TAccountRec& b : money.readMany(i, std::min<qint64>(kWalkChunk, n - i))) fn(moneyOf(b));
  money.close();
  if (s.progress) s.progress(5, 50);
  forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto lines) {
    if (movesAccepted(z)) fn(moveOf(z, ClientMove::Sale, z.kod(), product(lines(), &Prihod_2::czg)));
  });
  if (s.progress) s.progress(6, 60);
  forEachDocument<Prihod_1>(ft.az_a.path, ft.at_a.path, [&](const Prihod_1& z, auto lines) {
    if (!movesAccepted(z)) return;
    // Fetched once for both products. Ten pieces going from 5 to 7 give 70 - 50 = 20, and a price
    // cut gives a negative sum.
    const std::vector<Prihod_2>& l = lines();
    fn(moveOf(z, ClientMove::Revaluation, z.k_p(),
              r31 ? StoreReal48(product(l, &Prihod_2::czg) - product(l, &Prihod_2::cz)) : 0));
  });
}

void ForEachClientMoveSQL(const ClientMoveSource& s, const std::function<void(const ClientMove&)>& fn) {
  auto& dm = DataModReports();
  const bool r31 = s.purchase;
  if (s.progress) s.progress(2, 20);
  forEachRow(dm.SelectRepPrhSum(0, s.sqlEnd, -1, s.sqlOrg, -1, -1), nullptr, [&](const fb::Query& q) {
    const Prihod_1 z = TDmDocs::FieldsToZagPrh(q);
    fn(moveOf(z, ClientMove::Receipt, z.k_p(), r31 ? TDmDocs::FieldsToCz(q) : 0));
  });
  if (s.progress) s.progress(4, 40);
  forEachRow(dm.SelectRepBalansNoBuf(0, s.sqlEnd, s.sqlOrg, -1, -1), nullptr, [&](const fb::Query& q) {
    TAccountRec b;
    TDmMoney::FieldsToBalans(q, b);
    fn(moneyOf(b));
  });
  if (s.progress) s.progress(5, 50);
  forEachRow(dm.SelectRepNklSumNoBuf(0, s.sqlEnd, -1, s.sqlOrg, -1, -1), nullptr, [&](const fb::Query& q) {
    const Naklad_1 z = TDmDocs::FieldsToZagNkl(q);
    fn(moveOf(z, ClientMove::Sale, z.kod(), TDmDocs::FieldsToCzg(q)));
  });
  if (s.progress) s.progress(6, 60);
  forEachRow(dm.SelectRepRePrSum(0, s.sqlEnd, -1, s.sqlOrg, -1, -1), nullptr, [&](const fb::Query& q) {
    const Prihod_1 z = TDmDocs::FieldsToZagPrh(q);
    fn(moveOf(z, ClientMove::Revaluation, z.k_p(),
              r31 ? StoreReal48(TDmDocs::FieldsToCzg(q) - TDmDocs::FieldsToCz(q)) : 0));
  });
}

}  // namespace lmw::reports
