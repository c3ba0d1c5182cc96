// Marking codes scanned for document lines, and batch serial numbers with
// the cache the goods names read them through.
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "base/Dates.h"
#include "db/dm/Trade.h"
#include "platform/sys/Clock.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

namespace {
// The caller's head must hold the statement up to its WHERE. The condition is left open, without a
// closing semicolon, so that a caller can add further AND lines, as the deletion of a single code
// does. DocDat is bound as it comes, with no time of day cut off here.
void byDocument(fb::Query& q, const QString& head, int32_t DocType, TDateTime DocDat, int32_t DocNom) {
  q.addLine(head);
  q.addLine(QStringLiteral("WHERE (DOC_TYPE = :_DOC_TYPE)AND(DOC_DAT = :_DOC_DAT)AND(DOC_NOM = :_DOC_NOM)"));
  q.setInt(QStringLiteral("_DOC_TYPE"), DocType);
  q.setTimestamp(QStringLiteral("_DOC_DAT"), DocDat);
  q.setInt(QStringLiteral("_DOC_NOM"), DocNom);
}

// Binds the identifying columns and SN, which the short and the full statement share. Both
// statements must keep these parameter names, since a renamed one would no longer be filled from
// here.
void bindCode(fb::Query& q, int32_t DocType, TDateTime DocDat, int32_t DocNom, const QString& GTIN,
              const QString& MarkCode, int32_t SN) {
  q.setInt(QStringLiteral("_DOC_TYPE"), DocType);
  q.setTimestamp(QStringLiteral("_DOC_DAT"), DocDat);
  q.setInt(QStringLiteral("_DOC_NOM"), DocNom);
  q.setText(QStringLiteral("_GTIN"), GTIN);
  q.setText(QStringLiteral("_MARK_CODE"), MarkCode);
  q.setInt(QStringLiteral("_SN"), SN);
}

// The model number arrives as a double, and its fraction is dropped: 1234.7 gives 1234. The range
// is checked before the cast because converting a double that does not fit into int32_t is
// undefined in C++; 3000000000 throws instead.
int32_t modelOf(const Prihod_2& RecT) {
  const double nn = std::trunc(RecT.nn());
  // Written as a negated "inside the range" test so that NaN, which fails both comparisons, throws
  // as well.
  if (!(nn >= std::numeric_limits<int32_t>::min() && nn <= std::numeric_limits<int32_t>::max()))
    throw std::range_error("goods model outside 32 bits");
  return static_cast<int32_t>(nn);
}

// The full row of a code: the identifying columns and the line's goods data.
void fullCode(fb::Query& q, int32_t DocType, TDateTime DocDat, int32_t DocNom, const QString& GTIN,
              const QString& MarkCode, int32_t SN, const Prihod_2& RecT, int32_t MarkType) {
  q.addLine(QStringLiteral("UPDATE OR INSERT INTO TOBACCO ( DOC_TYPE, DOC_DAT, DOC_NOM, GTIN, SN, MARK_CODE, NN, PST, "
                           "CEN, CZ, DT_R, DT_PR, CBUT, SEK, OPT, OPT2, OPT3, OPT4, ORG_CODE, SIZE_CODE, COLOR_CODE, "
                           "LX, LY, LZ, MARK_TYPE )"));
  q.addLine(QStringLiteral("VALUES ( :_DOC_TYPE, :_DOC_DAT, :_DOC_NOM, :_GTIN, :_SN, :_MARK_CODE, :_NN, :_PST, :_CEN, "
                           ":_CZ, :_DT_R, :_DT_PR, :_CBUT, :_SEK, :_OPT, :_OPT2, :_OPT3, :_OPT4, :_ORG_CODE, "
                           ":_SIZE_CODE, :_COLOR_CODE, :_LX, :_LY, :_LZ, :_MARK_TYPE ) "));
  // SN is left out of the match. The same code scanned again in the same document with another SN
  // therefore updates its row and does not add a second one.
  q.addLine(QStringLiteral("MATCHING ( DOC_TYPE, DOC_DAT, DOC_NOM, GTIN, MARK_CODE ) ;"));
  bindCode(q, DocType, DocDat, DocNom, GTIN, MarkCode, SN);
  q.setInt(QStringLiteral("_NN"), modelOf(RecT));
  q.setInt(QStringLiteral("_PST"), RecT.pst());
  q.setDouble(QStringLiteral("_CEN"), RecT.cen());
  q.setDouble(QStringLiteral("_CZ"), RecT.cz());
  // The record keeps its dates packed, so both are unpacked before they are bound as timestamps.
  q.setTimestamp(QStringLiteral("_DT_R"), PackDateToDate(RecT.dt_r()));
  q.setTimestamp(QStringLiteral("_DT_PR"), PackDateToDate(RecT.dt_pr()));
  q.setDouble(QStringLiteral("_CBUT"), RecT.cbut());
  q.setInt(QStringLiteral("_SEK"), RecT.sek());
  q.setDouble(QStringLiteral("_OPT"), RecT.opt());
  q.setDouble(QStringLiteral("_OPT2"), RecT.opt2());
  q.setDouble(QStringLiteral("_OPT3"), RecT.opt3());
  q.setDouble(QStringLiteral("_OPT4"), RecT.opt4());
  q.setInt(QStringLiteral("_ORG_CODE"), RecT.org_code());
  q.setInt(QStringLiteral("_SIZE_CODE"), RecT.size_code());
  q.setInt(QStringLiteral("_COLOR_CODE"), RecT.color_code());
  q.setDouble(QStringLiteral("_LX"), RecT.Lx());
  q.setDouble(QStringLiteral("_LY"), RecT.Ly());
  q.setDouble(QStringLiteral("_LZ"), RecT.Lz());
  q.setInt(QStringLiteral("_MARK_TYPE"), MarkType);
}

// Has no WHERE of its own and must go through byDocument, which adds one. Executed alone it would
// delete the codes of every document.
const QString kDeleteCodes = QStringLiteral("DELETE FROM TOBACCO ");
}  // namespace

// Runs the write once, and a second time only if the first run failed and left lastErrorConflict_
// set. The flag is cleared beforehand so that a conflict left by an earlier operation cannot cause
// a repeat. The callable must bear being run twice, which is why the callers build the whole
// statement inside it.
bool TDmTrade::writeCode(const std::function<bool()>& write) {
  // Two stations scanning one code at once: the second insert waits for the
  // first and meets its key. Written again, the row is there and is updated.
  lastErrorConflict_ = false;
  if (write()) return true;
  return lastErrorConflict_ && write();
}

// Stores the code without goods data. If the row is already there, the goods columns written by
// the full form keep their values, because they are not in the column list; in effect only SN
// changes.
void TDmTrade::UpdateTobacco(int32_t DocType, TDateTime DocDat, int32_t DocNom, const QString& GTIN,
                             const QString& MarkCode, int32_t SN) {
  const bool ok = writeCode([&] {
    return writeCommit("UpdateTobacco", QuerySave, [&](fb::Query& q) {
      q.addLine(QStringLiteral("UPDATE OR INSERT INTO TOBACCO ( DOC_TYPE, DOC_DAT, DOC_NOM, GTIN, SN, MARK_CODE )"));
      q.addLine(QStringLiteral("VALUES ( :_DOC_TYPE, :_DOC_DAT, :_DOC_NOM, :_GTIN, :_SN, :_MARK_CODE ) "));
      q.addLine(QStringLiteral("MATCHING ( DOC_TYPE, DOC_DAT, DOC_NOM, GTIN, MARK_CODE ) ;"));
      bindCode(q, DocType, DocDat, DocNom, GTIN, MarkCode, SN);
    });
  });
  if (!ok) ShowLastError();
}

// The full form also overwrites the goods columns and MARK_TYPE of an existing row. It matches on
// the same columns as the short form, so a code saved first without goods data is completed in
// place.
void TDmTrade::UpdateTobacco(int32_t DocType, TDateTime DocDat, int32_t DocNom, const QString& GTIN,
                             const QString& MarkCode, int32_t SN, const Prihod_2& RecT, int32_t MarkType) {
  const bool ok = writeCode([&] {
    return writeCommit("UpdateTobacco", QuerySave, [&](fb::Query& q) {
      fullCode(q, DocType, DocDat, DocNom, GTIN, MarkCode, SN, RecT, MarkType);
    });
  });
  if (!ok) ShowLastError();
}

void TDmTrade::DeleteTobacco(int32_t DocType, TDateTime DocDat, int32_t DocNom) {
  writeCommit("DeleteTobacco", QuerySave,
              [&](fb::Query& q) { byDocument(q, kDeleteCodes, DocType, DocDat, DocNom); });
}

// Matches the code text within the document and does not look at GTIN, so rows holding this code
// under different GTINs are deleted together.
void TDmTrade::DeleteTobacco(int32_t DocType, TDateTime DocDat, int32_t DocNom, const QString& MarkCode) {
  const bool ok = writeCommit("DeleteTobacco", QuerySave, [&](fb::Query& q) {
    byDocument(q, kDeleteCodes, DocType, DocDat, DocNom);
    q.addLine(QStringLiteral("AND(MARK_CODE = :_MARK_CODE)"));
    q.setText(QStringLiteral("_MARK_CODE"), MarkCode);
  });
  if (!ok) ShowLastError();
}

// Replaces the document's whole set of codes in one transaction: the old rows are deleted, the new
// ones written, and a single commit closes the work. An exception on the way skips that commit. An
// empty list simply removes the document's codes. If a GTIN and code pair occurs twice in the
// list, the later entry overwrites the earlier one.
bool TDmTrade::ReplaceTobacco(int32_t DocType, TDateTime DocDat, int32_t DocNom,
                              const std::vector<TobaccoCode>& Codes) {
  fb::Query& q = QuerySave;
  const bool ok = guardedVoid("ReplaceTobacco", [&] {
    ConnectDB();
    resetQuery(q);
    byDocument(q, kDeleteCodes, DocType, DocDat, DocNom);
    q.execute();
    for (const TobaccoCode& c : Codes) {
      // Checked before the line is dereferenced below. The exception also leaves the loop ahead of
      // the commit, so a list with such an entry is not committed in part.
      if (!c.Line) throw std::invalid_argument("marking code without its line");
      resetQuery(q);
      fullCode(q, DocType, DocDat, DocNom, c.GTIN, c.MarkCode, c.SN, *c.Line, 0);
      q.execute();
    }
    q.transaction()->commit();
  }, &q);
  if (!ok) ShowLastError();
  return ok;
}

// The rows are read through QueryLoad10, which SelectSerial and the reload in SelectSerialBuf use
// too. Read them out before calling either of those.
fb::Query* TDmTrade::SelectTobacco(int32_t DocType, TDateTime DocDat, int32_t DocNom) {
  return prepared("SelectTobacco", QueryLoad10, [&](fb::Query& q) {
    byDocument(q, QStringLiteral("SELECT * FROM TOBACCO "), DocType, DocDat, DocNom);
  });
}

// Asks the database directly, past the cache. The fallback of -1 is the same value SelectSerialBuf
// gives for a serial it does not find, so callers can test both alike.
int32_t TDmTrade::SelectSerial(int32_t NN, TDateTime Dat, TDateTime DatPr) {
  return readValue("SelectSerial", QueryLoad10, int32_t(-1), [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM SERIAL WHERE (NN = :_NN)AND(DAT = :_DAT)"));
    q.addLine(QStringLiteral("AND(DAT_PR = :_DAT_PR)"));
    q.setInt(QStringLiteral("_NN"), NN);
    q.setDate(QStringLiteral("_DAT"), Dat);
    q.setDate(QStringLiteral("_DAT_PR"), DatPr);
  }, [](fb::Query& q) { return q.asInt(QStringLiteral("ID")); });
}

// Builds the text key of the cache. The time of day is floored away, so model 12 with 5 March 2024
// 14:30 and 1 March 2024 gives "12-2024-03-05-2024-03-01" at whatever hour. The reload and the
// look-up must both build their keys here, or they would not meet.
QString TDmTrade::serialKey(int32_t NN, TDateTime Dat, TDateTime DatPr) {
  const auto day = [](TDateTime d) { return toQDate(std::floor(d)).toString(QStringLiteral("yyyy-MM-dd")); };
  return QStringLiteral("%1-%2-%3").arg(NN).arg(day(Dat), day(DatPr));
}

// Looks the serial up in a sorted copy of the whole table, which is read again once 61 seconds
// have passed since TimeSerial. The absolute difference makes a clock set back by more than that
// reload as well.
int32_t TDmTrade::SelectSerialBuf(int32_t NN, TDateTime Dat, TDateTime DatPr) {
  const TDateTime now = fromQDateTime(sys::clock().now());
  // Whole seconds, counted in milliseconds so that 61 s is never taken for 60.
  const long long seconds = std::llround(std::fabs(now - TimeSerial) * 86400000.0) / 1000;
  if (seconds > 60) {
    ListSerial.clear();
    const bool ok = readRows("SelectSerialBuf", QueryLoad10,
                             [](fb::Query& q) { q.addLine(QStringLiteral("SELECT * FROM SERIAL ")); },
                             [&](fb::Query& q) {
                               ListSerial.emplace_back(serialKey(q.asInt(QStringLiteral("NN")),
                                                                 q.asDateTime(QStringLiteral("DAT")),
                                                                 q.asDateTime(QStringLiteral("DAT_PR"))),
                                                       q.asInt(QStringLiteral("ID")));
                             });
    // The binary search below depends on this order. Pairs sort by key and then by ID, so of
    // several rows with one key the lowest ID is found.
    std::sort(ListSerial.begin(), ListSerial.end());
    // The time moves on only after a complete read. After a failed one the old time stays, and the
    // next call tries the table again.
    if (ok) TimeSerial = now;
  }
  const QString key = serialKey(NN, Dat, DatPr);
  const auto it = std::lower_bound(ListSerial.begin(), ListSerial.end(), key,
                                   [](const std::pair<QString, int32_t>& e, const QString& k) { return e.first < k; });
  // lower_bound stops at the first key not less than the wanted one, which may be a different key
  // or the end of the list, hence both checks.
  return it != ListSerial.end() && it->first == key ? it->second : -1;
}

// The match is on model and dates, not on ID, so saving a known combination with a new ID changes
// the ID of the existing row.
void TDmTrade::UpdateSerial(int32_t ID, int32_t NN, TDateTime Dat, TDateTime DatPr) {
  const bool ok = writeCommit("UpdateSerial", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO SERIAL ( ID, NN, DAT, DAT_PR )"));
    q.addLine(QStringLiteral("VALUES ( :_ID, :_NN, :_DAT, :_DAT_PR ) "));
    q.addLine(QStringLiteral("MATCHING ( NN, DAT, DAT_PR ) ;"));
    q.setInt(QStringLiteral("_ID"), ID);
    q.setInt(QStringLiteral("_NN"), NN);
    q.setDate(QStringLiteral("_DAT"), Dat);
    q.setDate(QStringLiteral("_DAT_PR"), DatPr);
  });
  if (ok)
    TimeSerial = 0;  // the next look-up reads the new serial
  else
    ShowLastError();
}

}  // namespace lmw
