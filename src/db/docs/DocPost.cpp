// The document-save transaction: header re-read and rewrite, the batch and
// stock operations of posting, and the posting protocol itself. Every
// statement here runs prepared once per attachment (its values are
// parameters) on the no-wait TransDocSave, and raises.
#include "db/docs/DocPost.h"

#include <QRandomGenerator>
#include <cmath>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/records/Real48.h"
#include "db/BazColumns.h"
#include "db/DataMod.h"
#include "model/goods/BzElem.h"
#include "platform/fb/Error.h"
#include "platform/sys/Clock.h"

namespace lmw {

namespace {

// The table and prefix are put into the text and the number stays a parameter, so each table has
// one text to prepare: "NZ" with "NZ_" gives a select from NZ where z.NZ_N = :_N.
QString selectHeaderText(const char* table, const char* prefix) {
  return QStringLiteral("SELECT * FROM %1 z \nWHERE (z.%2N = :_N)").arg(QLatin1String(table), QLatin1String(prefix));
}

// bazDescriptiveColumns() gives names without the BAZA_ prefix, and one name makes both sides of
// the assignment: X becomes BAZA_X = :_X. BazToParamsForDoc has to bind parameters of the same
// names. The static builds the text on the first call and hands the query cache that same text
// afterwards.
const QString& batchRefreshText() {
  static const QString text = [] {
    QStringList sets;
    for (const QString& c : bazDescriptiveColumns()) sets << QStringLiteral("BAZA_%1 = :_%1").arg(c);
    return QStringLiteral("UPDATE BAZA SET ") + sets.join(QStringLiteral(", \n")) +
           QStringLiteral("\nWHERE (BAZA_ID = :_ID) ;");
  }();
  return text;
}

// The search: every row read, the last (newest) wins.
int32_t searchBatch(fb::Query& q, Baz* into) {
  // Gives -1 when no row matches and then leaves `into` as it was, so test the id before using the
  // record. A null `into` asks for the id alone.
  q.open();
  int32_t id = -1;
  for (; !q.eof(); q.next()) {
    id = q.asInt(QStringLiteral("BAZA_ID"));
    // The id and the record are overwritten together on each row, so both end up from the same
    // last row.
    if (into) *into = TDmGoods::FieldsToBaz(q);
  }
  q.close(false);
  return id;
}

}  // namespace

namespace {
// One reader for the four header tables: the caller supplies the table, its prefix and the mapper
// of its record type. Number 0 in the result means that no such document is stored, and
// postDocument treats n() <= 0 that way.
template <class Rec>
Rec selectHeader(TDataModCore& dm, const char* table, const char* prefix, int32_t DocN, Rec (*read)(const fb::Query&)) {
  fb::Query& q = dm.cachedQuery(dm.TransDocSave, selectHeaderText(table, prefix));
  q.setInt(QStringLiteral("_N"), DocN);
  q.open();
  Rec r;
  r.setN(0);
  // The mapper takes its values from the current row, so the record is filled before the query is
  // closed.
  if (!q.eof()) r = read(q);
  q.close(false);
  return r;
}
}  // namespace

Naklad_1 TDmDocs::SelectDocNkl(int32_t DocN) { return selectHeader(*this, "NZ", "NZ_", DocN, &FieldsToZagNkl); }
Vdok_1 TDmDocs::SelectDocVnk(int32_t DocN) { return selectHeader(*this, "VZ", "VZ_", DocN, &FieldsToZagVnk); }
Prihod_1 TDmDocs::SelectDocPrh(int32_t DocN) { return selectHeader(*this, "PZ", "PZ_", DocN, &FieldsToZagPrh); }
// Revaluation acts are stored in AZ under the same PZ_ column prefix as receipts, which is why the
// receipt mapper reads them.
Prihod_1 TDmDocs::SelectDocRePr(int32_t DocN) { return selectHeader(*this, "AZ", "PZ_", DocN, &FieldsToZagPrh); }
namespace {

// The posting writes what it owns: the posted flag and the stamp of the
// change. The rest of the header is the saved document's, and what other
// windows store meanwhile (a picking stage, a print mark, a car, a note)
// stays; the editor's copy, read when it opened, would take it back. The
// update holds only while the row still has the other posted state: none
// changed means another workstation won, a conflict for the caller.
template <class Rec>
void updatePostedState(TDataModCore& dm, const char* table, const char* prefix, const Rec& RecZ, const QString& what) {
  // The parameter _F1 is both the new flag and the test. Posting binds 1 and matches a row whose
  // flag is 0; if the row already holds 1, the condition 1 <> 1 fails and no row changes.
  // Cancelling binds 0 and works the other way round.
  const QString text = QStringLiteral(
                           "UPDATE %1 SET %2F1 = :_F1, %2LASTOPER = :_LASTOPER, %2LASTWORK = :_LASTWORK, "
                           "%2LASTTIME = :_LASTTIME \n"
                           "WHERE (%2N = :_N)AND(%2F1 <> :_F1) ;")
                           .arg(QLatin1String(table), QLatin1String(prefix));
  fb::Query& q = dm.cachedQuery(dm.TransDocSave, text);
  q.setInt(QStringLiteral("_F1"), RecZ.f1() ? 1 : 0);
  q.setInt(QStringLiteral("_LASTOPER"), RecZ.LastOper());
  q.setInt(QStringLiteral("_LASTWORK"), RecZ.LastWork());
  q.setTimestamp(QStringLiteral("_LASTTIME"), RecZ.LastTime());
  q.setInt(QStringLiteral("_N"), RecZ.n());
  q.execute();
  // `what` carries a %1 for the document number. A document that has been deleted ends here too,
  // since no row has its number. The throw makes postDocument roll back the stock moves the lines
  // have already made.
  if (q.rowsAffected() < 1) throw DocStateChanged(what.arg(RecZ.n()));
}

}  // namespace

// RecZ must arrive with the new flag and stamp already set, as the update copies them and tests
// against the flag; postDocument stamps its working copy before it calls this.
void TDmDocs::UpdateDocNkl(const Naklad_1& RecZ) {
  updatePostedState(*this, "NZ", "NZ_", RecZ, QStringLiteral("Накладная %1 изменена на другом рабочем месте"));
}

void TDmDocs::UpdateDocVnk(const Vdok_1& RecZ) {
  updatePostedState(*this, "VZ", "VZ_", RecZ,
                    QStringLiteral("Внутренняя накладная %1 изменена на другом рабочем месте"));
}

void TDmDocs::UpdateDocPrh(const Prihod_1& RecZ) {
  updatePostedState(*this, "PZ", "PZ_", RecZ,
                    QStringLiteral("Приходная накладная %1 изменена на другом рабочем месте"));
}

void TDmDocs::UpdateDocRePr(const Prihod_1& RecZ) {
  updatePostedState(*this, "AZ", "PZ_", RecZ, QStringLiteral("Акт переоценки %1 изменен на другом рабочем месте"));
}

// The search runs in the save transaction, so it also sees batches that InsertBazaForDoc added for
// earlier lines of the same posting.
int32_t TDmGoods::GetBazaRecForDoc(const Prihod_2& RecTl, Baz& BRec) {
  fb::Query& q = cachedQuery(TransDocSave, batchSearchText());
  TlToParamsKey(RecTl, q);
  return searchBatch(q, &BRec);
}

// Looks for the line's batch at other prices or in another section: TlToParamsKey binds the whole
// key from the line first, then three of its parameters are replaced. Binding in the other order
// would put the line's own values back.
int32_t TDmGoods::GetBazaRecForDoc(const Prihod_2& RecTl, double UCen, int32_t Sek, double Opt2) {
  fb::Query& q = cachedQuery(TransDocSave, batchSearchText());
  TlToParamsKey(RecTl, q);
  q.setText(QStringLiteral("_P_C"), decimalText(UCen));
  q.setInt(QStringLiteral("_SEK"), Sek);
  q.setText(QStringLiteral("_OPT2"), decimalText(Opt2));
  return searchBatch(q, nullptr);
}

int32_t TDmGoods::GetBazaRecForDoc(const Prihod_2& RecTl, double ZCen, double UCen, double OptCen1, double OptCen2,
                                   double OptCen3, double OptCen4) {
  fb::Query& q = cachedQuery(TransDocSave, batchSearchText());
  TlToParamsKey(RecTl, q);
  // As above, this has to follow TlToParamsKey, so that the revalued prices replace those of the
  // line.
  bindRevaluedPrices(q, ZCen, UCen, OptCen1, OptCen2, OptCen3, OptCen4);
  return searchBatch(q, nullptr);
}

// The id is drawn from the generator first and written explicitly, so the caller gets it without
// reading the row back. 0 means that no id was obtained, which MoveLineStock turns into an error.
// A rollback removes the row but does not turn the generator back, so gaps in the ids are normal.
int32_t TDmGoods::InsertBazaForDoc(const Baz& RecBz) {
  fb::Query& g =
      cachedQuery(TransDocSave, QStringLiteral("SELECT GEN_ID(BAZA_GEN, 1) AS ID FROM RDB$DATABASE ;"));
  g.open();
  const int64_t id = g.eof() ? 0 : g.asInt64(QStringLiteral("ID"));
  g.close(false);
  if (id <= 0) return 0;
  static const QString text = batchInsertText(QStringLiteral("BAZA"));
  fb::Query& q = cachedQuery(TransDocSave, text);
  q.setInt(QStringLiteral("_ID"), id);
  BazToParams(RecBz, q);
  q.execute();
  return static_cast<int32_t>(id);
}

// A batch without a KCC row for this account has stock 0, so MoveLineStock needs no special case
// for the first move.
double TDmGoods::GetBazaKolForDoc(int32_t ID, int32_t H) {
  fb::Query& q = cachedQuery(TransDocSave, QStringLiteral("SELECT KCC_KOL AS KOL \nFROM KCC \n"
                                                          "WHERE (KCC_ID = :_ID)AND(KCC_H = :_H)"));
  q.setInt(QStringLiteral("_ID"), ID);
  q.setInt(QStringLiteral("_H"), H);
  q.open();
  double kol = 0;
  for (; !q.eof(); q.next()) kol = q.asDouble(QStringLiteral("KOL"));
  q.close(false);
  // Held as the records hold quantities.
  unsigned char r48[6];
  // The trip through the six-byte real drops the digits that format cannot hold. Without it the
  // stock could differ in its last digits from the same quantity kept in a record.
  doubleToReal48(kol, r48);
  return real48ToDouble(r48);
}

// Stores the new stock itself, not a difference, so the old stock must be read in the same
// transaction first. The row is matched on batch and account and is created when absent; KCC_R_KOL
// is set to 0 in both cases.
void TDmGoods::UpdateOrInsertBazaKolForDoc(int32_t ID, int32_t H, double NewKol) {
  fb::Query& q = cachedQuery(TransDocSave, QStringLiteral("UPDATE OR INSERT INTO KCC ( KCC_ID, KCC_H, KCC_KOL, "
                                                          "KCC_R_KOL )\nVALUES ( :_ID, :_H, :_KOL, :_R_KOL ) \n"
                                                          "MATCHING ( KCC_ID,KCC_H ) ;"));
  q.setInt(QStringLiteral("_ID"), ID);
  q.setInt(QStringLiteral("_H"), H);
  q.setText(QStringLiteral("_KOL"), decimalText(NewKol));
  q.setInt(QStringLiteral("_R_KOL"), 0);
  q.execute();
}

// A negative id is the search's "not found" and does nothing here, so a search result can be
// passed on untested.
void TDmGoods::UpdateBazaForDoc(int32_t ID, const Baz& BRec) {
  if (ID < 0) return;
  fb::Query& q = cachedQuery(TransDocSave, batchRefreshText());
  q.setInt(QStringLiteral("_ID"), ID);
  BazToParamsForDoc(BRec, q);
  q.execute();
}

// The same search outside a posting, in a read transaction that is committed right after the
// lookup rather than left open.
int32_t TDmGoods::GetBazaRecForEdit(const Prihod_2& RecTl, Baz& BRec) {
  ConnectDB();
  fb::Query& q = cachedQuery(TransR10, batchSearchText());
  TlToParamsKey(RecTl, q);
  const int32_t id = searchBatch(q, &BRec);
  if (TransR10.active()) TransR10.commit();
  return id;
}

// Unlike UpdateBazaForDoc this commits its own work. The commit stands inside the try, so a failed
// commit is rolled back just as a failed update is, and the caller still gets the error.
void TDmGoods::UpdateBazaForEdit(int32_t ID, const Baz& BRec) {
  if (ID < 0) return;
  ConnectDB();
  fb::Query& q = cachedQuery(TransW, batchRefreshText());
  q.setInt(QStringLiteral("_ID"), ID);
  BazToParamsForDoc(BRec, q);
  try {
    q.execute();
    TransW.commit();
  } catch (const std::exception&) {
    if (TransW.active()) TransW.rollback();
    throw;
  }
}

// isc_update_conflict: what a write that lost to another transaction meets.
DocStateChanged::DocStateChanged(const QString& text) : fb::Error(text, 335544451L) {}

static QString connectionLostPostText() {
  return fb::Error::connectionLostText() + QStringLiteral(" Документ не проведен.");
}

void ShowPostFailure(const std::exception& e) {
  if (IsConnectionLost(e))
    ShowMessage({QStringLiteral("Ошибка"), connectionLostPostText(), MsgIcon::Error, MsgButtons::Ok, MsgResult::Ok});
  else
    ShowMessCode(221);
}

// A failure to get a batch id is thrown, not returned, so the posting stops and rolls back instead
// of skipping the line's stock.
double MoveLineStock(TDataMod& dm, const Prihod_2& line, int32_t h, double delta) {
  Baz found;
  int32_t id = dm.GetBazaRecForDoc(line, found);
  if (id < 0) id = dm.InsertBazaForDoc(TBzElem::Create03(line).b);
  if (id <= 0) throw fb::Error(QStringLiteral("Не получен код новой партии товара"));
  // With stock 5 and delta -7 the row gets -2, and -2 is returned. Stock below zero is not refused
  // here: the line routine has to judge the returned value and add its text to `problems`.
  dm.UpdateOrInsertBazaKolForDoc(id, h, dm.GetBazaKolForDoc(id, h) + delta);
  return dm.GetBazaKolForDoc(id, h);
}

namespace {

// The kind's re-read and rewrite of a header record.
template <class Rec>
struct HeaderOps {
  Rec (TDataMod::*select)(int32_t);
  void (TDataMod::*update)(const Rec&);
};

void showFailure(const QString& text) {
  ShowMessage({QStringLiteral("Ошибка"), text, MsgIcon::Error, MsgButtons::Ok, MsgResult::Ok});
}

// Runs while another error is being handled. A failing rollback, as after a lost connection, must
// not replace the error that is to be reported.
void rollBackQuietly(TDataModCore& dm) {
  try {
    if (dm.TransDocSave.active()) dm.RollBackTDocSave();
  } catch (const std::exception&) {
  }
}

template <class Rec>
DocPostResult postDocument(TDataMod& dm, HeaderOps<Rec> ops, Rec& header, bool state, const DocLineRoutine& lines,
                           const DocPostOptions& opt) {
  DocPostResult res;
  // Sets the target flag and raises the change counter by one: lastWork 7 becomes 8. The base is
  // passed in because the full form counts from the stored header and the short form from the
  // editor's.
  const auto stamp = [&](Rec& r, int32_t lastWork) {
    r.setF1(state);
    r.setLastOper(globals().CurOperCode);
    r.setLastWork(lastWork + 1);
    r.setLastTime(fromQDateTime(sys::clock().now()));
  };
  Rec shortStamped = header;
  if (opt.shortForm) stamp(shortStamped, header.LastWork());
  for (;;) {
    ++res.attempts;
    // Each attempt starts from a fresh copy, so nothing from a failed attempt is carried over and
    // `header` stays untouched until the commit.
    Rec work = opt.shortForm ? shortStamped : header;
    try {
      dm.StartTDocSave();
      if (!opt.shortForm) {
        const Rec stored = (dm.*ops.select)(header.n());
        // The editor's flag must still equal the stored one. If the editor holds "not posted" and
        // the row is already posted, moving the lines would count the stock twice.
        if (stored.n() <= 0 || stored.f1() != header.f1()) {
          dm.RollBackTDocSave();
          ShowMessCode(23);
          res.status = DocPostResult::Conflict;
          return res;
        }
        stamp(work, stored.LastWork());
      }
      QStringList problems;
      // The routine runs again on each retry. The rollback undoes its database work, but anything
      // it keeps in memory must stand being run more than once.
      lines(dm, problems);
      if (!opt.shortForm && !problems.isEmpty()) {
        dm.RollBackTDocSave();
        ShowMessage({QStringLiteral("Ошибка !"), problems.join(QLatin1Char('\n')), MsgIcon::Error, MsgButtons::Ok,
                     MsgResult::Ok});
        if (opt.reload) opt.reload();
        res.status = DocPostResult::Problems;
        res.problems = problems;
        return res;
      }
      (dm.*ops.update)(work);
      dm.CommitTDocSave();
      // Only after the commit does the editor's header take the new flag and stamp.
      header = work;
      res.status = DocPostResult::Posted;
      return res;
    } catch (const std::exception& e) {
      // The rollback comes before anything is shown or waited for, so no row locks are held
      // meanwhile.
      rollBackQuietly(dm);
      dm.noteError("PostDocumentSQL", e);
      if (opt.shortForm && dynamic_cast<const DocStateChanged*>(&e)) {
        // Without a re-read the state is learnt here: another workstation
        // posted or cancelled it before this transaction began, and every
        // retry would see the same.
        res.status = DocPostResult::Conflict;
        return res;
      }
      const bool conflict = IsWriteConflict(e);
      // With the default bound of 100 the hundredth conflict ends the posting, after 99 pauses of
      // 1000 to 2999 ms, which is between about 99 and 297 seconds.
      if (!conflict || res.attempts >= opt.maxAttempts) {
        // Only a conflict with another workstation ends by waiting; any other
        // error, or conflicts past the bound, stop the posting here.
        res.status = DocPostResult::Failed;
        res.error = QString::fromUtf8(e.what());
        res.connectionLost = IsConnectionLost(e);
        showFailure(res.connectionLost ? connectionLostPostText() : QStringLiteral("Документ не проведен: ") + res.error);
        return res;
      }
      // Apart at random, so two workstations do not retry in step.
      sys::sleeper().sleepMs(1000 + QRandomGenerator::global()->bounded(2000));
    }
  }
}

}  // namespace

DocPostResult PostDocumentSQL(TDataMod& dm, DocPostKind, Naklad_1& header, bool state, const DocLineRoutine& lines,
                              const DocPostOptions& opt) {
  return postDocument<Naklad_1>(dm, {&TDmDocs::SelectDocNkl, &TDmDocs::UpdateDocNkl}, header, state, lines, opt);
}

DocPostResult PostDocumentSQL(TDataMod& dm, DocPostKind, Vdok_1& header, bool state, const DocLineRoutine& lines,
                              const DocPostOptions& opt) {
  return postDocument<Vdok_1>(dm, {&TDmDocs::SelectDocVnk, &TDmDocs::UpdateDocVnk}, header, state, lines, opt);
}

// Receipts and revaluation acts share one record type, so here the kind picks the table; in the
// other two overloads the record type alone does.
DocPostResult PostDocumentSQL(TDataMod& dm, DocPostKind kind, Prihod_1& header, bool state,
                              const DocLineRoutine& lines, const DocPostOptions& opt) {
  HeaderOps<Prihod_1> ops{&TDmDocs::SelectDocPrh, &TDmDocs::UpdateDocPrh};
  DocPostOptions o = opt;
  if (kind == DocPostKind::RePr)
    ops = {&TDmDocs::SelectDocRePr, &TDmDocs::UpdateDocRePr};
  else
    o.shortForm = false;  // receipts always re-read their header
  return postDocument<Prihod_1>(dm, ops, header, state, lines, o);
}

}  // namespace lmw
