/*
 * Gathers the chosen clients' invoices whose payments do not match their totals, then spreads a
 * lump sum over them as separate money operations. The rows pass from the reader to the spreader,
 * which sorts them in place and returns what it could not place. A predicate built from the client
 * choice decides which invoices enter. The overloads without a data module run the same code over
 * DataMod().
 */
#include "docs/money/MoneyNetPay.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "base/Dates.h"
#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "db/DataMod.h"
#include "docs/money/MoneyImport.h"
#include "docs/money/MoneyJournal.h"
#include "docs/money/MoneySettle.h"
#include "model/clients/KlientLookup.h"
#include "platform/fb/Query.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"

namespace lmw::money {

std::vector<NetPayRow> NetPayInvoices(TDataMod& dm, TDateTime begin, const std::function<bool(int32_t)>& clientOk) {
  std::map<int32_t, NetPayRow> byNom;
  ForEachRow(dm.SelectRepNklSumForListNoBuf(begin, 0, 0, -1, -1, -1, false, false, false), [&](fb::Query& q) {
    const Naklad_1 h = TDataMod::FieldsToZagNkl(q);
    if (h.n() <= 0 || !clientOk(h.kod())) return;
    NetPayRow r;
    r.dt = DMYToPackDate(h.d(), h.m(), h.g());
    r.n = h.n();
    r.pk = h.kod();
    r.sump = TDataMod::FieldsToCzg(q);
    // Keyed by invoice number, so payments can find their invoice below; a repeated number keeps
    // the last row read.
    byNom[r.n] = r;
  });
  ForEachRow(dm.SelectRepBalansAllNoBuf(), [&](fb::Query& q) {
    TAccountRec b;
    TDataMod::FieldsToBalans(q, b);
    auto it = byNom.find(b.DNom());
    // A payment counts only when its giver is the invoice's own client; another payer's money
    // leaves the debt as it was.
    if (it != byNom.end() && b.KodI() == it->second.pk) it->second.plata += b.Sum();
  });
  std::vector<NetPayRow> out;
  for (auto& [n, r] : byNom)
    if (std::abs(r.debt()) > 0.009) out.push_back(r);
  return out;
}

double NetPaySpread(TDataMod& dm, std::vector<NetPayRow>& rows, double sum, const NetPayBooking& b) {
  // The date is zero-padded to eight digits so that text order equals date order. Numbers are not
  // padded: on one day "10" comes before "9".
  auto key = [](const NetPayRow& r) {
    return QStringLiteral("%1=%2").arg(r.dt, 8, 10, QLatin1Char('0')).arg(r.n);
  };
  std::sort(rows.begin(), rows.end(), [&](const NetPayRow& a, const NetPayRow& c) { return key(a) < key(c); });
  for (const NetPayRow& r : rows) {
    if (sum <= 0) break;
    const double debt = r.debt();
    // With 100 to spread over debts of 60 and 70, the first gets 60, the second 40, and 0 is
    // returned.
    const double payment = debt < sum ? debt : sum;
    TAccountRec rec = ImportRecord(b.dat, r.pk, b.SelSh, payment, r.n, b.orgCode, QStringLiteral("оплата накладной"));
    rec.setCodeB(uint8_t(b.codeB));
    sum -= rec.Sum();  // as the record holds it
    if (payment != 0) dm.InsertBalans(rec, true);
  }
  return sum;
}

std::function<bool(int32_t)> NetPayClientTest(int32_t selKl, const std::vector<int32_t>& marked) {
  if (!marked.empty()) {
    // The set is copied into the returned function, so the test outlives the caller's vector.
    std::set<int32_t> s(marked.begin(), marked.end());
    return [s](int32_t k) { return s.count(k) > 0; };
  }
  // Codes up to 1000 are taken as groups, and only codes above 1000 can be members.
  if (selKl <= 1000) return [selKl](int32_t k) { return k > 1000 && KlientDir().TestInGrupB(k, selKl); };
  return [selKl](int32_t k) { return k == selKl; };
}

std::vector<NetPayRow> NetPayInvoices(TDateTime begin, const std::function<bool(int32_t)>& clientOk) {
  return NetPayInvoices(DataMod(), begin, clientOk);
}

double NetPaySpread(std::vector<NetPayRow>& rows, double sum, const NetPayBooking& b) {
  return NetPaySpread(DataMod(), rows, sum, b);
}

}  // namespace lmw::money
