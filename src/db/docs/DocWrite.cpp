// Writing new documents: headers with their ids and totals, lines, archives,
// and the saving of a whole new document.
#include <cstdlib>

#include "base/Dates.h"
#include "base/messages/MessageCatalog.h"
#include "db/DataMod.h"
#include "db/docs/DocReplace.h"
#include "db/docs/DocMappers.h"
#include "platform/fb/Error.h"

namespace lmw {

namespace {

constexpr DocTable kDocWritePrh{"PZ", "PZ_", "PZ_GEN", "PZ_ARH"};
// An act has no archive table, so this entry must not reach insertHeader with toArchive set: the
// statement would have no table name.
constexpr DocTable kAkt{"AZ", "PZ_", "AZ_GEN", ""};
constexpr DocTable kDocWriteNkl{"NZ", "NZ_", "NZ_GEN", "NZ_ARH"};
constexpr DocTable kDocWriteVnk{"VZ", "VZ_", "VZ_GEN", "VZ_ARH"};

// headerInsertText joins these names after the columns and lists their parameters by hand in the
// same order. Change both together, and setTotals with them. The names carry no table prefix.
const QStringList kTotals = {"DOCS_CEN", "DOCS_SUM", "DOCS_CZ", "DOCS_CZG"};

// "INSERT INTO T ( T_ID, T_A, ... DOCS_CZG ) VALUES ( :_ID, :_A, ... :_DOCS_CZG ) ;"
// The id is a parameter: one text per table, prepared once per attachment.
template <class Rec>
QString headerInsertText(const QString& table, const QString& prefix, const std::vector<DocColumn<Rec>>& cols) {
  // The columns take the prefix and the parameters do not: column N of NZ appears as NZ_N in the
  // first list and as :_N in the second. That lets one parameter mapper serve a live table and its
  // archive. Both loops walk `cols` in the same order, which keeps names and values paired.
  QString t = QStringLiteral("INSERT INTO %1 ( \n").arg(table) + prefix + QStringLiteral("ID, \n");
  for (const auto& c : cols) t += prefix + QLatin1String(c.name) + QStringLiteral(", \n");
  t += kTotals.join(QStringLiteral(", ")) + QStringLiteral(" )\nVALUES ( \n :_ID, \n");
  for (const auto& c : cols) t += QStringLiteral(" :_") + QLatin1String(c.name) + QStringLiteral(", \n");
  return t + QStringLiteral(" :_DOCS_CEN, :_DOCS_SUM, :_DOCS_CZ, :_DOCS_CZG \n ) ;");
}

void setTotals(fb::Query& q, const TRecItogSum& t) {
  q.setDouble(QStringLiteral("_DOCS_CEN"), t.Itog_cen);
  q.setDouble(QStringLiteral("_DOCS_SUM"), t.Itog_sum);
  q.setDouble(QStringLiteral("_DOCS_CZ"), t.Itog_cz);
  q.setDouble(QStringLiteral("_DOCS_CZG"), t.Itog_czg);
}

// The document code picks the line table, and an archive has the live code plus 100: 4 is NT and
// 104 is NT_ARH. Acts have no archive, so 102 is not listed. An unlisted code gives an empty name,
// so callers must pass a listed one.
QString lineTable(int32_t DocCode) {
  switch (DocCode) {
    case 1: return QStringLiteral("PT");
    case 2: return QStringLiteral("ATL");
    case 3: return QStringLiteral("VT");
    case 4: return QStringLiteral("NT");
    case 101: return QStringLiteral("PT_ARH");
    case 103: return QStringLiteral("VT_ARH");
    case 104: return QStringLiteral("NT_ARH");
    default: return {};
  }
}

// One line table's insert, the header id a parameter.
QString lineInsertText(const QString& table) {
  // Names and parameters grow in the same loop, so the two lists cannot fall out of step when a
  // column is added to the table of columns.
  const auto& cols = tlColumns();
  QStringList names, params;
  for (const auto& c : cols) {
    names << QLatin1String(c.name);
    params << QStringLiteral(":_") + QLatin1String(c.name);
  }
  return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" ( \nID, ") + names.join(QStringLiteral(", ")) +
         QStringLiteral(" )\nVALUES ( \n :_ID, ") + params.join(QStringLiteral(", ")) + QStringLiteral(" ) ;");
}

}  // namespace

// Shared by the live and archive inserts of every header kind. It returns the new id, or 0 when
// nothing was stored: an error, no id from the generator, or a document already in the archive.
// With FlagCommit false the row stays pending in TransW, and the caller must commit it or roll it
// back.
template <class Rec>
int32_t TDmDocs::insertHeader(const char* method, const DocTable& t, const std::vector<DocColumn<Rec>>& cols,
                               void (*toParams)(const Rec&, fb::Query&), Rec& RecZ, const TRecItogSum& totals,
                               bool FlagCommit, bool toArchive) {
  // Tells a failure after the insert from one before it. An id of 0 with this set means that the
  // read-back or the commit failed, and only then is there a pending row to roll back. When the
  // caller does the commit, the rollback is left to the caller as well.
  bool wrote = false;
  const int32_t id = guarded(method, int32_t(0), [&]() -> int32_t {
    ConnectDB();
    const QString table = QLatin1String(toArchive ? t.archive : t.table);
    const QString prefix = QLatin1String(t.prefix);
    if (toArchive) {
      // A document is archived once: its number and date tell it.
      fb::Query& test = cachedQuery(TransR2, QStringLiteral("SELECT * FROM %1 WHERE (%2N = :_N)AND(%2DAT = :_DAT) ;")
                                                 .arg(table, prefix));
      test.setInt(QStringLiteral("_N"), RecZ.n());
      test.setDate(QStringLiteral("_DAT"), EncodeDateSafe(RecZ.d(), RecZ.m(), RecZ.g()));
      test.open();
      const bool archived = !test.eof();
      test.close(true);
      if (archived) return 0;
    }
    // The archive draws from the same generator as the live table, so an archived document gets an
    // id of its own. Its lines must be written under that returned id, not under the live one.
    const int64_t newId = nextGenValue(QueryLoad2, QLatin1String(t.generator));
    if (newId <= 0) return 0;
    fb::Query& q = cachedQuery(TransW, headerInsertText(table, prefix, cols));
    q.setInt(QStringLiteral("_ID"), newId);
    toParams(RecZ, q);
    setTotals(q, totals);
    q.execute();
    wrote = true;
    // An archived document keeps the number it had; only a live insert reads it back. If 120 is
    // asked for but taken, and the highest is 134, the row gets 135 and this becomes 135.
    int32_t n = RecZ.n();
    if (!toArchive) {
      // The number the table gave the document (a taken one is replaced by
      // the next above the highest), read in the writer's own transaction
      // so it is seen before the commit and cannot fail after it.
      fb::Query& rb = cachedQuery(TransW, QStringLiteral("SELECT %1N FROM %2 WHERE (%1ID = :_ID) ;").arg(prefix, table));
      rb.setInt(QStringLiteral("_ID"), newId);
      rb.open();
      if (!rb.eof()) n = rb.asInt(prefix + QStringLiteral("N"));
      rb.close(false);
    }
    if (FlagCommit) TransW.commit();
    // Set after the commit, so a failure leaves the caller's record with the number it came with.
    RecZ.setN(n);
    return static_cast<int32_t>(newId);
  });
  // A header that failed half way is not left for a later commit to store.
  if (id == 0 && wrote && FlagCommit) RollBackW();
  return id;
}

int32_t TDmDocs::InsertPrh(Prihod_1& RecZ, double docs_cen, double docs_sum, double docs_cz, double docs_czg,
                            bool FlagCommit) {
  return insertHeader("InsertPrh", kDocWritePrh, prhColumns(), &TDmDocs::PrhZagToParams, RecZ,
                      {docs_cen, docs_sum, docs_cz, docs_czg}, FlagCommit, false);
}

int32_t TDmDocs::InsertAkt(Prihod_1& RecZ, double docs_cen, double docs_sum, double docs_cz, double docs_czg,
                            bool FlagCommit) {
  return insertHeader("InsertAkt", kAkt, prhColumns(), &TDmDocs::PrhZagToParams, RecZ,
                      {docs_cen, docs_sum, docs_cz, docs_czg}, FlagCommit, false);
}

namespace {
// NklZagToParams takes a third argument, so it does not fit the two-argument pointer that
// insertHeader expects. This wrapper fixes that argument to false for the live and the archive
// insert alike.
void nklParams(const Naklad_1& r, fb::Query& q) { TDmDocs::NklZagToParams(r, q, false); }
}  // namespace

int32_t TDmDocs::InsertNkl(Naklad_1& RecZ, double docs_cen, double docs_sum, double docs_cz, double docs_czg,
                            bool FlagCommit) {
  return insertHeader("InsertNkl", kDocWriteNkl, nklColumns(), &nklParams, RecZ, {docs_cen, docs_sum, docs_cz, docs_czg},
                      FlagCommit, false);
}

int32_t TDmDocs::InsertVnk(Vdok_1& RecZ, double docs_cen, double docs_sum, double docs_cz, double docs_czg,
                            bool FlagCommit) {
  return insertHeader("InsertVnk", kDocWriteVnk, vnkColumns(), &TDmDocs::VnkZagToParams, RecZ,
                      {docs_cen, docs_sum, docs_cz, docs_czg}, FlagCommit, false);
}

int32_t TDmDocs::InsertArhPrh(const Prihod_1& RecZ, double docs_cen, double docs_sum, double docs_cz, double docs_czg,
                               bool FlagCommit) {
  // insertHeader takes a record it may change, while an archived document is const here; the copy
  // takes the setN in its place.
  auto copy = RecZ;
  return insertHeader("InsertArhPrh", kDocWritePrh, prhColumns(), &TDmDocs::PrhZagToParams, copy,
                      {docs_cen, docs_sum, docs_cz, docs_czg}, FlagCommit, true);
}

int32_t TDmDocs::InsertArhNkl(const Naklad_1& RecZ, double docs_cen, double docs_sum, double docs_cz, double docs_czg,
                               bool FlagCommit) {
  auto copy = RecZ;
  return insertHeader("InsertArhNkl", kDocWriteNkl, nklColumns(), &nklParams, copy, {docs_cen, docs_sum, docs_cz, docs_czg},
                      FlagCommit, true);
}

int32_t TDmDocs::InsertArhVnk(const Vdok_1& RecZ, double docs_cen, double docs_sum, double docs_cz, double docs_czg,
                               bool FlagCommit) {
  auto copy = RecZ;
  return insertHeader("InsertArhVnk", kDocWriteVnk, vnkColumns(), &TDmDocs::VnkZagToParams, copy,
                      {docs_cen, docs_sum, docs_cz, docs_czg}, FlagCommit, true);
}

// NewID is the id insertHeader returned. While that header is uncommitted, the line must go
// through the same TransW to belong to it. Errors are noted, shown to the operator and returned as
// false, not raised. Nothing is rolled back here: replaceDocument and saveNewDocument do that when
// they see false.
bool TDmDocs::InsertTl(int32_t DocCode, int32_t NewID, const Prihod_2& RecT, bool FlagCommit) {
  try {
    ConnectDB();
    fb::Query& q = cachedQuery(TransW, lineInsertText(lineTable(DocCode)));
    q.setInt(QStringLiteral("_ID"), NewID);
    TlToParams(RecT, q);
    q.execute();
    if (FlagCommit) TransW.commit();
    return true;
  } catch (const std::exception& e) {
    noteError("InsertTl", e);
    MesQuestion(QString::fromUtf8(e.what()).left(255));
    return false;
  }
}

namespace {

// Each price is multiplied by the line's quantity and added up unrounded. Two lines with cen 10
// and kol 3, and cen 4.5 and kol 2, give Itog_cen 30 + 9 = 39. A document without lines gives
// zeros.
TRecItogSum lineTotals(const std::vector<Prihod_2>& lines) {
  TRecItogSum t;
  for (const Prihod_2& l : lines) {
    t.Itog_cen += l.cen() * l.kol();
    t.Itog_sum += l.sum() * l.kol();
    t.Itog_cz += l.cz() * l.kol();
    t.Itog_czg += l.czg() * l.kol();
  }
  return t;
}

// A stored document that is not posted replaced by a new copy: the old one
// deleted and the new header and lines inserted in one transaction, so that
// any failure keeps the stored copy. The new id, or 0 when nothing changed
// (also when the stored one was posted meanwhile).
template <class Rec, class Insert>
int32_t replaceDocument(TDmDocs& dm, const char* method, const char* header, const char* lineTable, const char* prefix,
                        int32_t OldNom, Rec& RecZ, const std::vector<Prihod_2>& lines, int32_t lineCode, Insert insert) {
  // Nothing an earlier writer left open may ride on this transaction.
  dm.CommitW();
  // Stays 0 if the deletion fails before its last step, and so reads as "nothing replaced" below.
  int removed = 0;
  const QString h = QLatin1String(header), p = QLatin1String(prefix);
  const bool deleted = dm.guardedVoid(method, [&] {
    dm.ConnectDB();
    fb::Query& q = dm.QuerySave;
    TDataModCore::resetQuery(q);
    // Lines go first, because they are found through the header's id; once the header was deleted
    // the subselect would find nothing and the lines would remain. The F1 = 0 test keeps a posted
    // document out of both deletes.
    q.addLine(QStringLiteral("DELETE FROM %1 WHERE ID IN (SELECT %2ID FROM %3 WHERE (%2N = :_N)AND(%2F1 = 0))")
                  .arg(QLatin1String(lineTable), p, h));
    // The sign of the number is dropped, so -57 and 57 name the same stored document.
    q.setInt(QStringLiteral("_N"), std::abs(OldNom));
    q.execute();
    TDataModCore::resetQuery(q);
    q.addLine(QStringLiteral("DELETE FROM %1 WHERE (%2N = :_N)AND(%2F1 = 0)").arg(h, p));
    q.setInt(QStringLiteral("_N"), std::abs(OldNom));
    q.execute();
    // Counts the header delete, not the lines. A document with no lines still counts as 1, while
    // one that is posted or gone gives 0.
    removed = q.rowsAffected();
  });
  // Without a deleted header there is nothing to replace. Going on would add a second document
  // beside the one that was posted meanwhile.
  if (!deleted || removed < 1) {
    dm.RollBackW();
    return 0;
  }
  Rec work = RecZ;
  // `insert` must leave the transaction open (the callers pass false for FlagCommit). A commit
  // here would make the deletion final before the new lines are in.
  const int32_t id = insert(work, lineTotals(lines));
  bool ok = id > 0;
  // Stops at the first line that fails, so the operator sees one message and not one for each
  // remaining line.
  for (size_t i = 0; ok && i < lines.size(); ++i) ok = dm.InsertTl(lineCode, id, lines[i], false);
  if (ok) ok = dm.guardedVoid(method, [&] { dm.TransW.commit(); });
  if (!ok) {
    dm.RollBackW();
    return 0;
  }
  // RecZ changes only once all is committed; it then carries the number the table gave the new
  // copy.
  RecZ = work;
  return id;
}

}  // namespace

// Saves header and lines in one transaction and returns the new id, or 0. `insert` writes the
// header without committing, `lineCode` picks the line table, and `maxNom` reads the highest
// number in use for this kind. Only number clashes are retried; other errors end at once.
template <class Rec, class Insert>
int32_t TDmDocs::saveNewDocument(Rec& RecZ, const std::vector<Prihod_2>& lines, int32_t lineCode, Insert insert,
                                  int32_t (TDmDocs::*maxNom)()) {
  // Workstations that save at once clash on the number: the second insert
  // waits for the first and then meets the unique number. Each retry goes
  // under the next number free then; the bound keeps a save that keeps
  // losing from running on, and it is then refused like any other failure.
  constexpr int kNumberAttempts = 30;
  const TRecItogSum t = lineTotals(lines);
  for (int attempt = 1;; ++attempt) {
    // Whatever an earlier writer left uncommitted is its own; it is committed
    // first so that a failure below rolls back this document alone.
    CommitW();
    // Cleared before each attempt, so that the test after the rollback speaks of this attempt and
    // not of an earlier error.
    lastErrorConflict_ = false;
    Rec work = RecZ;
    int32_t id = insert(work, t);
    bool ok = id > 0;
    for (size_t i = 0; ok && i < lines.size(); ++i) ok = InsertTl(lineCode, id, lines[i], false);
    if (ok) ok = guardedVoid("SaveNewDocument", [&] { TransW.commit(); });
    if (ok) {
      RecZ = work;
      // An earlier attempt may have left its error text behind; a save that succeeded in the end
      // must not report it.
      lastError_.clear();
      return id;
    }
    RollBackW();
    // For an error that is not a conflict a new number would not help, so lastError_ is left as it
    // is for the caller.
    if (!lastErrorConflict_) return 0;
    // The thirtieth lost attempt ends the save, so the number is moved on at most 29 times.
    if (attempt >= kNumberAttempts) {
      lastError_ = QStringLiteral("Номер документа занимают другие рабочие места: попыток записи ") +
                   QString::number(attempt);
      return 0;
    }
    // Runs after the rollback, so this document's own failed row is gone. If RecZ holds 120 and
    // the highest is 125, the next try uses 126. If the highest is 110, then 111 is not above 120
    // and the number stays: it is never lowered.
    const int32_t next = (this->*maxNom)() + 1;
    if (next > RecZ.n()) RecZ.setN(next);
  }
}

// The lambda passes false for FlagCommit, as saveNewDocument commits the header together with its
// lines. Code 1 sends the lines to PT; it has to match the header table, since a line holds just
// the header's id.
int32_t TDmDocs::SaveNewPrh(Prihod_1& RecZ, const std::vector<Prihod_2>& lines) {
  return saveNewDocument(RecZ, lines, 1, [&](Prihod_1& r, const TRecItogSum& t) {
    return InsertPrh(r, t.Itog_cen, t.Itog_sum, t.Itog_cz, t.Itog_czg, false);
  }, &TDmDocs::SelectMaxNomPrh);
}

// OldNom finds the document to delete, while the new copy asks for the number in RecZ. The table
// names, the prefix and line code 1 must all speak of the same kind: PZ with PT.
int32_t TDmDocs::ReplacePrh(int32_t OldNom, Prihod_1& RecZ, const std::vector<Prihod_2>& lines) {
  return replaceDocument(*this, "ReplacePrh", "PZ", "PT", "PZ_", OldNom, RecZ, lines, 1,
                         [&](Prihod_1& r, const TRecItogSum& t) {
                           return InsertPrh(r, t.Itog_cen, t.Itog_sum, t.Itog_cz, t.Itog_czg, false);
                         });
}

// Acts have their own numbering: the next free number comes from SelectMaxNomRePr, not from the
// receipts that share the record type.
int32_t TDmDocs::SaveNewAkt(Prihod_1& RecZ, const std::vector<Prihod_2>& lines) {
  return saveNewDocument(RecZ, lines, 2, [&](Prihod_1& r, const TRecItogSum& t) {
    return InsertAkt(r, t.Itog_cen, t.Itog_sum, t.Itog_cz, t.Itog_czg, false);
  }, &TDmDocs::SelectMaxNomRePr);
}

int32_t TDmDocs::SaveNewNkl(Naklad_1& RecZ, const std::vector<Prihod_2>& lines) {
  return saveNewDocument(RecZ, lines, 4, [&](Naklad_1& r, const TRecItogSum& t) {
    return InsertNkl(r, t.Itog_cen, t.Itog_sum, t.Itog_cz, t.Itog_czg, false);
  }, &TDmDocs::SelectMaxNomNkl);
}

int32_t TDmDocs::SaveNewVnk(Vdok_1& RecZ, const std::vector<Prihod_2>& lines) {
  return saveNewDocument(RecZ, lines, 3, [&](Vdok_1& r, const TRecItogSum& t) {
    return InsertVnk(r, t.Itog_cen, t.Itog_sum, t.Itog_cz, t.Itog_czg, false);
  }, &TDmDocs::SelectMaxNomVnk);
}

int32_t TDmDocs::ReplaceNkl(int32_t OldNom, Naklad_1& RecZ, const std::vector<Prihod_2>& lines) {
  return replaceDocument(*this, "ReplaceNkl", "NZ", "NT", "NZ_", OldNom, RecZ, lines, 4,
                         [&](Naklad_1& r, const TRecItogSum& t) {
                           return InsertNkl(r, t.Itog_cen, t.Itog_sum, t.Itog_cz, t.Itog_czg, false);
                         });
}

// Stores a whole invoice inside the document-save transaction. Unlike SaveNewNkl it neither
// commits nor retries, and errors raise. The caller must have started TransDocSave and ends it, so
// the invoice is kept or dropped with the rest of that transaction.
int32_t TDmDocs::InsertNklForDoc(Naklad_1& RecZ, const std::vector<Prihod_2>& lines) {
  fb::Query& g = cachedQuery(TransDocSave, QStringLiteral("SELECT GEN_ID(NZ_GEN, 1) AS ID FROM RDB$DATABASE ;"));
  g.open();
  const int64_t id = g.eof() ? 0 : g.asInt64(QStringLiteral("ID"));
  g.close(false);
  if (id <= 0) throw fb::Error(QStringLiteral("Не получен код новой накладной"));
  static const QString text = headerInsertText(QStringLiteral("NZ"), QStringLiteral("NZ_"), nklColumns());
  fb::Query& q = cachedQuery(TransDocSave, text);
  q.setInt(QStringLiteral("_ID"), id);
  nklParams(RecZ, q);
  // The totals come from the same lines that are written below, so header and lines agree.
  setTotals(q, lineTotals(lines));
  q.execute();
  // The number the table gave it (a taken one moves above the highest).
  fb::Query& rb = cachedQuery(TransDocSave, QStringLiteral("SELECT NZ_N FROM NZ WHERE (NZ_ID = :_ID) ;"));
  rb.setInt(QStringLiteral("_ID"), id);
  rb.open();
  const int32_t n = rb.eof() ? RecZ.n() : rb.asInt(QStringLiteral("NZ_N"));
  rb.close(false);
  static const QString lineText = lineInsertText(lineTable(4));
  for (const Prihod_2& line : lines) {
    fb::Query& l = cachedQuery(TransDocSave, lineText);
    l.setInt(QStringLiteral("_ID"), id);
    TlToParams(line, l);
    l.execute();
  }
  // Last, after all the lines, so that a throw on the way leaves RecZ with its old number.
  RecZ.setN(n);
  return static_cast<int32_t>(id);
}

// `dm` serves both the deletion and the insert in the lambda; both must run in its TransW for a
// failure to bring the old copy back.
int32_t ReplaceVnkDoc(TDataMod& dm, int32_t OldNom, Vdok_1& RecZ, const std::vector<Prihod_2>& lines) {
  return replaceDocument(dm, "ReplaceVnk", "VZ", "VT", "VZ_", OldNom, RecZ, lines, 3,
                         [&](Vdok_1& r, const TRecItogSum& t) {
                           return dm.InsertVnk(r, t.Itog_cen, t.Itog_sum, t.Itog_cz, t.Itog_czg, false);
                         });
}

// Acts combine their own tables, AZ and ATL, with the receipts' PZ_ prefix; an AZ_ prefix would
// name columns the table does not have.
int32_t ReplaceRePrDoc(TDataMod& dm, int32_t OldNom, Prihod_1& RecZ, const std::vector<Prihod_2>& lines) {
  return replaceDocument(dm, "ReplaceRePr", "AZ", "ATL", "PZ_", OldNom, RecZ, lines, 2,
                         [&](Prihod_1& r, const TRecItogSum& t) {
                           return dm.InsertAkt(r, t.Itog_cen, t.Itog_sum, t.Itog_cz, t.Itog_czg, false);
                         });
}

}  // namespace lmw
