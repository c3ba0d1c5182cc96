// The SQL side of the accounting export: the data module's queries. The
// headers of a kind are read whole before their documents are written, so
// that the line queries never run inside the header query.
#include <memory>
#include <vector>

#include "base/Globals.h"
#include "db/dm/Clients.h"
#include "db/dm/Docs.h"
#include "db/dm/Journals.h"
#include "db/dm/Money.h"
#include "db/dm/Reports.h"
#include "db/dm/Trade.h"
#include "db/QueryWalk.h"
#include "db/docs/DocLinesAhead.h"
#include "exchange/files/accounting/BuhExportStorage.h"
#include "exchange/files/accounting/ExpBuh.h"
#include "model/RecStr.h"
#include "model/clients/KlElem.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::exchange {

// Declared here so that buhExportStorage can hand out this storage when FlagSQL is off.
BuhExportStorage& fileBuhExportStorage();

namespace {

// Empties q through walkRows into memory before it returns. The caller is then free to run further
// queries for each element, and the result keeps the order in which the query gave its rows.
template <class R, class Map>
std::vector<R> rows(fb::Query* q, Map map) {
  std::vector<R> out;
  walkRows(q, true, [&](fb::Query& r) { out.push_back(map(r)); });
  return out;
}

std::vector<Prihod_2> lines(fb::Query* q) {
  return rows<Prihod_2>(q, [](fb::Query& r) { return TDmDocs::FieldsToRecTl(r); });
}

// The database storage of the export. Work drives a whole run, while MoveTemp writes a single
// document. Both hand headers to the TExpBuh7 they are given, and line requests come back through
// NklLines, PrhLines and VnkLines.
class SqlBuhExportStorage final : public BuhExportStorage {
  // Set only while moveWithLines is writing that kind, and null otherwise. The line methods use
  // this to tell a run from a single document. The object is shared by every caller of
  // buhExportStorage, so two runs at once would share these slots as well.
  std::unique_ptr<DocLinesAhead> nkl_, prh_, vnk_;

  // One kind's documents that pass written in their order, their lines read
  // ahead while they are (the reads gone with the loop, an error too).
  template <class H, class Pass, class Move>
  static void moveWithLines(std::unique_ptr<DocLinesAhead>& slot, const std::vector<H>& hs, const char* column,
                            fb::Query* (TDmDocs::*range)(int32_t, int32_t), fb::Query* (TDmDocs::*one)(int32_t),
                            Pass pass, Move move) {
    // These point into hs, so hs must neither change nor go away before the last move. All headers
    // are tested by pass before the first document is written.
    std::vector<const H*> moved;
    std::vector<int32_t> numbers;
    // The comma keeps both pushes under the one condition, so moved and numbers always name the
    // same documents in the same order.
    for (const H& h : hs)
      if (pass(h)) moved.push_back(&h), numbers.push_back(h.n());
    // The destructor empties the slot on a normal end and on an exception alike. A slot left
    // filled would make a later single-document request go to the finished run's numbers instead
    // of its own query.
    struct Reset {
      std::unique_ptr<DocLinesAhead>& slot;
      ~Reset() { slot.reset(); }
    } reset{slot};
    // Filled before the first move, so that a line request made during a move already finds it.
    // The two member pointers choose the kind's queries: one for a range of numbers, one for a
    // single number.
    slot = std::make_unique<DocLinesAhead>(
        numbers, column, [range](int32_t lo, int32_t hi) { return (DataModDocs().*range)(lo, hi); },
        [one](int32_t n) { return (DataModDocs().*one)(n); });
    for (const H* h : moved) move(*h);
  }

 public:
  // Writes the chosen kinds in a fixed order: invoices, receipts, internal documents, accounts.
  // Progress is reported after a chosen kind only, so a run with receipts alone goes straight to
  // 20.
  void Work(TExpBuh7& e) override {
    e.OpenFiles(e.cond.Dir, true);
    TDmReports& dm = DataModReports();
    const TIECond& c = e.cond;
    auto step = [&](int percent) {
      if (e.progress) e.progress(percent, 100, 1, 1);
    };
    if (c.UseNkl) {
      std::vector<Naklad_1> hs = rows<Naklad_1>(dm.SelectRepNklSumNoBuf(c.DtB, c.DtE, -1, 1000, -1, -1),
                                                [](fb::Query& r) { return TDmDocs::FieldsToZagNkl(r); });
      // The map orders by text, so numbers are padded to ten digits, enough for any int32_t: 7
      // becomes "0000000007" and comes before "0000000012", where plain "12" would come before
      // "7". This branch also drops numbers below 1 and keeps only the first header of a repeated
      // number.
      if (e.opt.Sort) {
        std::map<QString, Naklad_1> sorted;
        for (const Naklad_1& h : hs)
          if (h.n() > 0) sorted.try_emplace(QString::number(h.n()).rightJustified(10, QLatin1Char('0')), h);
        hs.clear();
        for (const auto& [key, h] : sorted) hs.push_back(h);
      }
      // The last argument of MoveNkl comes from the UC option here, while MoveTemp passes on its
      // caller's CodeCen.
      moveWithLines(nkl_, hs, "NZ_N", &TDmDocs::SelectNklItemsRange, &TDmDocs::SelectNklItems,
                    [&](const Naklad_1& h) { return e.IsMoveNkl(h); },
                    [&](const Naklad_1& h) { e.MoveNkl(h, e.opt.UC ? 1 : 0); });
      step(10);
    }
    if (c.UsePrh) {
      const std::vector<Prihod_1> hs = rows<Prihod_1>(dm.SelectRepPrhSum(c.DtB, c.DtE, -1, 1000, -1, -1),
                                                      [](fb::Query& r) { return TDmDocs::FieldsToZagPrh(r); });
      moveWithLines(prh_, hs, "PZ_N", &TDmDocs::SelectPrhItemsRange, &TDmDocs::SelectPrhItems,
                    [&](const Prihod_1& h) { return e.IsMovePrh(h); }, [&](const Prihod_1& h) { e.MovePrh(h); });
      step(20);
    }
    if (c.UseVnk) {
      const std::vector<Vdok_1> hs = rows<Vdok_1>(dm.SelectRepVnkSumNoBuf(c.DtB, c.DtE, -1, 1000, -1, -1),
                                                  [](fb::Query& r) { return TDmDocs::FieldsToZagVnk(r); });
      moveWithLines(vnk_, hs, "VZ_N", &TDmDocs::SelectVnkItemsRange, &TDmDocs::SelectVnkItems,
                    [&](const Vdok_1& h) { return e.IsMoveVnk(h); }, [&](const Vdok_1& h) { e.MoveVnk(h); });
      step(30);
    }
    // Revaluation acts pass no condition (40 %); production acts are not
    // exported from the database.
    if (c.UseAc) {
      // Accounts have no line queries here, so no read-ahead is set up. The vector made in the
      // loop header lives until the loop ends, and the query is already finished when the first
      // MoveAc runs.
      for (const TAccountRec& r : rows<TAccountRec>(dm.SelectRepBalansNoBuf(c.DtB, c.DtE, 1000, -1, -1), [](fb::Query& q) {
             TAccountRec a;
             TDmMoney::FieldsToBalans(q, a);
             return a;
           }))
        if (e.IsMoveAc(r)) e.MoveAc(r);
      step(50);
    }
  }

  // Within a run, from the lines read ahead for its documents; alone, one
  // document's read.
  void NklLines(const Naklad_1& h, std::vector<Prihod_2>& out) override {
    if (nkl_) return nkl_->Lines(h.n(), out);
    out = lines(DataModDocs().SelectNklItems(h.n()));
  }
  void PrhLines(const Prihod_1& h, std::vector<Prihod_2>& out) override {
    if (prh_) return prh_->Lines(h.n(), out);
    out = lines(DataModDocs().SelectPrhItems(h.n()));
  }
  void VnkLines(const Vdok_1& h, std::vector<Prihod_2>& out) override {
    if (vnk_) return vnk_->Lines(h.n(), out);
    out = lines(DataModDocs().SelectVnkItems(h.n()));
  }
  // Emptied so that lines of an earlier document in the caller's vector are not taken for this
  // one's.
  void WorkLines(const Work_1&, std::vector<Prihod_2>& out) override { out.clear(); }
  bool InvoiceByNumber(int32_t n, Naklad_1& h) override {
    DataModDocs().SelectNkl(n, h);
    return h.n() >= 1;
  }

  // The key is the invoice number as plain decimal text, without the padding used for sorting in
  // Work. An entry already in the list stays, and of repeated numbers the first row counts.
  void LoadInfoSF(std::map<QString, int32_t>& list) override {
    walkRows(DataModJournals().SelectRepNklListSF(), true, [&](fb::Query& q) {
      list.try_emplace(QString::number(q.asInt(QStringLiteral("NZ_N"))), q.asInt(QStringLiteral("NZ_DOP_SF_N")));
    });
  }

  // Writes one document outside a run and opens no files itself, as Work does. The record is made
  // fresh for each call, so a number still below 1 after the select means that there is no such
  // document: nothing is written and the result is false.
  bool MoveTemp(TExpBuh7& e, BuhDoc kind, int32_t n, int CodeCen) override {
    // Taken before the select and held until the function returns by whichever path, so the read
    // and the write happen under one lock.
    FlatStoreLocker lock(FlatLockWrite);  // the lock decides whether it is needed
    TDmDocs& dm = DataModDocs();
    switch (kind) {
      case BuhDoc::Nkl: {
        Naklad_1 h;
        dm.SelectNkl(n, h);
        if (h.n() < 1) return false;
        e.MoveNkl(h, CodeCen);
        return true;
      }
      case BuhDoc::Prh: {
        Prihod_1 h;
        dm.SelectPrh(n, h);
        if (h.n() < 1) return false;
        e.MovePrh(h);
        return true;
      }
      case BuhDoc::Vnk: {
        Vdok_1 h;
        dm.SelectVnk(n, h);
        if (h.n() < 1) return false;
        e.MoveVnk(h);
        return true;
      }
    }
    return false;
  }

  void LoadReplaceNames(std::map<QString, QString>& names) override { names = LoadName1C(); }
  // Turns the text-keyed client list into one keyed by the numeric code. Only codes above 1000 are
  // taken, so 1000 itself gets no card.
  void ClientCards(std::unordered_map<int32_t, Pk>& cards) override {
    std::map<QString, TKlElem> all;
    DataModClients().SelectListKlient(2, all);
    cards.reserve(all.size());
    for (const auto& [key, e] : all)
      if (e.kl.kod() > 1000) cards.emplace(e.kl.kod(), e.kl);
  }
  bool MakesConsolidatedInvoice() const override { return true; }

  // Varnet books receipts at their book price wherever one is stored.
  void ApplyBookPrice(Prihod_2& t, bool optionOn) const override {
    // With Varnet the option is ignored and a zero book price leaves the price alone: cz 100 and
    // cbut 0 stay at 100. In other configurations the option alone decides, and a zero cbut is
    // copied too.
    if (globals().ConfigCode == QStringLiteral("Varnet") ? t.cbut() != 0 : optionOn) t.setCz(t.cbut());
  }
};

}  // namespace

BuhExportStorage& buhExportStorage() {
  // Built once at the first call, whereas FlagSQL is read at every call, so the choice follows the
  // flag's current value.
  static SqlBuhExportStorage sqlOne;
  return globals().FlagSQL ? static_cast<BuhExportStorage&>(sqlOne) : fileBuhExportStorage();
}

// The keys are the code texts as the query gives them. LoadName1CRows looks them up by the plain
// decimal code. The first name of a repeated code wins.
std::map<QString, QString> LoadName1C() {
  std::vector<std::pair<QString, TRecStr>> l;
  DataModTrade().SelectListName1C(l);
  std::map<QString, QString> out;
  for (auto& [code, rec] : l) out.try_emplace(code, rec.Str);
  return out;
}

void SaveName1C(int32_t code, const QString& name) { DataModTrade().UpdateName1C(code, name); }

}  // namespace lmw::exchange
