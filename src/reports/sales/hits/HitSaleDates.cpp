// The sales structure's dates of the last receipt and the last transfer of
// each row's goods, in both storage modes.
#include "reports/sales/hits/HitSale.h"

#include <exception>
#include <optional>

#include "base/Dates.h"
#include "base/Globals.h"
#include "db/dm/Docs.h"
#include "db/dm/Journals.h"
#include "db/dm/Reports.h"
#include "db/docs/KeptHeadLines.h"
#include "model/RowHelpers.h"
#include "platform/fb/Query.h"
#include "reports/sales/SalesText.h"
#include "reports/sales/hits/HitSaleParts.h"
#include "reports/stock/moves/ExpenseRule.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordDates.h"

namespace lmw::reports {

namespace {

using namespace salestext;

// The first row of each code in the rows' order takes the dates.
class FirstRows {
 public:
  explicit FirstRows(const std::vector<std::unique_ptr<TRepObVed>>& rows) {
    for (const auto& r : rows) m_.emplace(TruncInt32(r->nn), r.get());
  }
  void received(double nn, TDateTime d) { raise(&TRepObVed::Dat, nn, d); }
  void moved(double nn, TDateTime d) { raise(&TRepObVed::DatMove, nn, d); }

 private:
  void raise(TDateTime TRepObVed::*f, double nn, TDateTime d) {
    auto it = m_.find(TruncInt32(nn));
    if (it != m_.end() && it->second->*f < d) it->second->*f = d;
  }
  std::map<int32_t, TRepObVed*> m_;
};
bool knownAccounts(const Vdok_1& h) { return h.hp() >= -1 && h.hp() <= 100 && h.hi() >= -1 && h.hi() <= 100; }
// The dates are kept by goods code alone.
const TlColumnSet& hitLineColumns() {
  static const TlColumnSet cols = {"NN"};
  return cols;
}
}  // namespace

// A transfer into the chosen account's name from another name counts as a receipt.
bool THitSale::intoChosen(const Vdok_1& h) const {
  return knownAccounts(h) && h.hp() >= 0 && sh >= 0 && sh <= 100 && shName(h.hp()) == shName(sh) &&
         shName(h.hi()) != shName(h.hp());
}

// A transfer between two names, one of them the chosen account's (or any without one).
bool THitSale::movesChosen(const Vdok_1& h) const {
  if (!knownAccounts(h) || shName(h.hi()) == shName(h.hp())) return false;
  return sh == -1 || shName(h.hp()) == shName(sh) || shName(h.hi()) == shName(sh);
}

void THitSale::SetLastPr() {
  sortRowsNow();
  FirstRows rows(StGRep);
  auto receipts = [&](const QString& z, const QString& t) {
    forEachDocument<Prihod_1>(z, t, [&](const Prihod_1& h, auto lines) {
      if (!counts(h)) return;
      const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
      for (const Prihod_2& l : lines()) rows.received(l.nn(), d);
    });
  };
  receipts(fileTable().pz_a.path, fileTable().pt_a.path);
  for (const auto& [z, t] : hitsale::archives("\\pr_arhiv", "pz_a.dat", "pt_a.dat")) receipts(z, t);
  if (sh < 0 || sh > 100) return;
  forEachDocument<Vdok_1>(fileTable().vz_a.path, fileTable().vt_a.path, [&](const Vdok_1& h, auto lines) {
    if (!counts(h) || !intoChosen(h)) return;
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    for (const Prihod_2& l : lines()) rows.received(l.nn(), d);
  });
}

void THitSale::SetLastMove() {
  sortRowsNow();
  FirstRows rows(StGRep);
  forEachDocument<Vdok_1>(fileTable().vz_a.path, fileTable().vt_a.path, [&](const Vdok_1& h, auto lines) {
    if (!counts(h) || !movesChosen(h)) return;
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    for (const Prihod_2& l : lines()) rows.moved(l.nn(), d);
  });
}

void THitSale::SetLastPrSQL() {
  sortRowsNow();
  FirstRows rows(StGRep);
  TDmJournals& dm = DataModJournals();
  const bool brosk = globals().ConfigCode == QStringLiteral("Brosk");
  try {
    if (progress) progress(1, 40);
    // The receipts that count, then all their lines in one statement of the
    // same transaction, not one a receipt: the latest date is the same in
    // any order.
    forEachKeptHeadLine<TDateTime>(
        dm.SelectRepPrhAllNoBuf(), QStringLiteral("PZ_ID"),
        [&](const fb::Query& z) -> std::optional<TDateTime> {
          const Prihod_1 h = TDmDocs::FieldsToZagPrh(z);
          if (!counts(h) || (brosk && h.prov() == 15)) return std::nullopt;
          return EncodeDateSafe(h.d(), h.m(), h.g());
        },
        hitLineColumns(),
        [](fb::Transaction& T, const TlColumnSet& c) { return DataModReports().SelectRepPrhTlAllTrans(T, c); },
        [&](int32_t, const TDateTime& d, const Prihod_2& t) { rows.received(t.nn(), d); });
    if (progress) progress(1, 50);
    if (fb::Query* a = opened(dm.SelectRepArhPrh())) {
      while (!a->eof()) {
        rows.received(a->asInt("NN"), a->asDateTime("PZ_DAT"));
        a->next();
      }
      a->close();
    }
    if (sh < 0 || sh > 100) return;
    if (progress) progress(1, 55);
    transfersSQL([&](const Vdok_1& h) { return intoChosen(h); }, [&](double nn, TDateTime d) { rows.received(nn, d); });
  } catch (const std::exception&) {
  }
}

void THitSale::SetLastMoveSQL() {
  sortRowsNow();
  FirstRows rows(StGRep);
  const bool brosk = globals().ConfigCode == QStringLiteral("Brosk");
  if (progress) progress(1, 70);
  try {
    transfersSQL([&](const Vdok_1& h) { return !(brosk && h.prov() == 15) && movesChosen(h); },
                 [&](double nn, TDateTime d) { rows.moved(nn, d); });
  } catch (const std::exception&) {
  }
}

void THitSale::transfersSQL(const std::function<bool(const Vdok_1&)>& take,
                            const std::function<void(double, TDateTime)>& line) {
  // The transfers taken, then all their lines in one statement of the same
  // transaction. Each one taken is between two names, so two accounts.
  TDmReports& dm = DataModReports();
  forEachKeptHeadLine<TDateTime>(
      dm.SelectRepVnkAllNoBuf(), QStringLiteral("VZ_ID"),
      [&](const fb::Query& z) -> std::optional<TDateTime> {
        const Vdok_1 h = TDmDocs::FieldsToZagVnk(z);
        if (!counts(h) || !take(h)) return std::nullopt;
        return EncodeDateSafe(h.d(), h.m(), h.g());
      },
      hitLineColumns(),
      [&](fb::Transaction& T, const TlColumnSet& c) { return dm.SelectRepVnkTlAllTrans(T, false, c); },
      [&](int32_t, const TDateTime& d, const Prihod_2& t) { line(t.nn(), d); });
}

}  // namespace lmw::reports
