// Stock at a date, archived document lines, the daily debt archive, the
// account names and two service copies.
#include "db/dm/Journals.h"
#include "db/docs/DocMappers.h"
#include "db/TableRecords.h"
#include "model/goods/RecGlass.h"

namespace lmw {

// Builds stock per model in L, keyed by the model number as text. An opening 10, receipts of 5 and
// sales of 3 give 12. L is not cleared, so quantities already in it are added to; pass an empty
// map to get plain stock.
void TDmJournals::SelectTovOst(TDateTime Dat, std::map<QString, TRecOst>& L) {
  // Opening stock, then posted complete receipts and sales before the date;
  // group and names come from the last pass that saw the model.
  readRows("SelectTovOst", QueryLoad5,
           [](fb::Query& q) {
             q.addLine(QStringLiteral("SELECT b.INIT_BAZA_MODEL, b.INIT_BAZA_NAME, b.INIT_BAZA_NAME5, b.INIT_BAZA_NAME6, "
                                      "b.INIT_BAZA_S, k.INIT_KCC_KOL "));
             q.addLine(QStringLiteral("FROM INIT_BAZA b, INIT_KCC k "));
             q.addLine(QStringLiteral("WHERE (b.INIT_BAZA_ID = k.INIT_KCC_ID)"));
           },
           [&](fb::Query& q) {
             const int32_t nn = q.asInt(QStringLiteral("INIT_BAZA_MODEL"));
             const double kol = q.asDouble(QStringLiteral("INIT_KCC_KOL"));
             auto it = L.find(QString::number(nn));
             if (it != L.end()) {
               // A model can have several opening rows. The later ones add quantity and keep the
               // group and names of the first.
               it->second.Kol += kol;
               return;
             }
             L[QString::number(nn)] = TRecOst::CreateNew(
                 nn, q.asInt(QStringLiteral("INIT_BAZA_S")), kol, q.asText(QStringLiteral("INIT_BAZA_NAME")),
                 q.asText(QStringLiteral("INIT_BAZA_NAME5")), q.asText(QStringLiteral("INIT_BAZA_NAME6")));
           });
  // The same code handles receipts with sign 1 and sales with sign -1, as the table pairs have
  // parallel column names: PZ yields PZ_ID and PZ_DAT, NZ yields NZ_ID and NZ_DAT. The lambdas
  // copy head, lines and sign by name because C++17 does not let them capture structured bindings
  // directly.
  for (const auto& [head, lines, sign] : {std::tuple{"PZ", "PT", 1.0}, std::tuple{"NZ", "NT", -1.0}}) {
    readRows("SelectTovOst", QueryLoad5,
             [&, head = head, lines = lines](fb::Query& q) {
               // MAX picks one name and one group where the lines of a model differ, so grouping
               // by NN alone still returns a single row per model.
               q.addLine(QStringLiteral("SELECT t.NN, MAX(t.NAME) AS NAME, MAX(t.NAME5) AS NAME5, MAX(t.NAME6) AS NAME6, "
                                        "MAX(t.s) AS S, SUM(t.KOL) AS KOL "));
               q.addLine(QStringLiteral("FROM %1 z, %2 t ").arg(QLatin1String(head), QLatin1String(lines)));
               q.addLine(QStringLiteral("WHERE (z.%1_ID = t.ID)AND(z.%1_F1 = 1)AND(z.%1_F2 = 1)AND(z.%1_DAT < :_DAT) ")
                             .arg(QLatin1String(head)));
               q.addLine(QStringLiteral("GROUP BY t.NN "));
               q.setTimestamp(QStringLiteral("_DAT"), Dat);
             },
             [&, sign = sign](fb::Query& q) {
               const int32_t nn = q.asInt(QStringLiteral("NN"));
               const double kol = sign * q.asDouble(QStringLiteral("KOL"));
               TRecOst fresh = TRecOst::CreateNew(nn, q.asInt(QStringLiteral("S")), kol, q.asText(QStringLiteral("NAME")),
                                                  q.asText(QStringLiteral("NAME5")), q.asText(QStringLiteral("NAME6")));
               auto it = L.find(QString::number(nn));
               // The fresh entry replaces the old one, so the quantity gathered so far has to be
               // carried over first. A model with sales but no opening or receipts starts here and
               // gets a negative quantity.
               if (it != L.end()) fresh.Kol += it->second.Kol;
               L[QString::number(nn)] = fresh;
             });
  }
}

fb::Query* TDmJournals::SelectRepArhPrh() {
  return prepared("SelectRepArhPrh", QueryLoad10, [](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT z.PZ_DAT, t.NAME, t.NN FROM PZ_ARH z, PT_ARH t WHERE z.PZ_ID = t.ID "));
  });
}

// With FlagReCen set, every archived VZ line is returned. Without it, lines stay only where the
// two accounts differ both in code and in name, so a move between two codes of the same name is
// left out.
fb::Query* TDmJournals::SelectRepArhVnk(bool FlagReCen) {
  return prepared("SelectRepArhVnk", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT z.VZ_DAT, z.VZ_HP, z.VZ_HI, t.NAME, t.NN FROM VZ_ARH z, VT_ARH t "));
    if (FlagReCen)
      q.addLine(QStringLiteral("WHERE z.VZ_ID = t.ID "));
    else
      q.addLine(QStringLiteral("WHERE (z.VZ_HP <> z.VZ_HI)AND(z.VZ_ID = t.ID)AND((SELECT NAME FROM SH_NAME_I s WHERE "
                               "s.H_CODE = z.VZ_HI) <> (SELECT NAME FROM SH_NAME_P s WHERE s.H_CODE = z.VZ_HP)) "));
  });
}

// The position in the list is the account code: Names[0] is written under H_CODE 0, Names[1] under
// 1. Existing codes are overwritten, and codes past the end of the list keep their old names. Both
// tables receive the same names, cut to 250 characters.
bool TDmJournals::UpdateShName(const QStringList& Names) {
  // Both tables in one transaction: either every name is written or none.
  return guardedVoid("UpdateShName", [&] {
    ConnectDB();
    if (TransWT.active()) TransWT.rollback();
    TransWT.start();
    fb::Query& q = QuerySaveT;
    for (const char* table : {"SH_NAME_I", "SH_NAME_P"}) {
      // Each table needs its own statement text, so the query is reset once per table; within a
      // table just the two parameters change.
      resetQuery(q);
      q.addLine(QStringLiteral("UPDATE OR INSERT INTO %1 ( H_CODE, NAME ) VALUES ( :_H_CODE, :_NAME ) "
                               "MATCHING ( H_CODE ) ;")
                    .arg(QLatin1String(table)));
      for (int i = 0; i < Names.size(); ++i) {
        q.setInt(QStringLiteral("_H_CODE"), i);
        q.setText(QStringLiteral("_NAME"), Names[i].left(250));
        q.execute();
      }
    }
    TransWT.commit();
  }, &QuerySaveT);
}

// Keeps one sum per date and client code: a repeated call for the same pair replaces the earlier
// sum instead of adding a row.
bool TDmJournals::UpdateOrInsertOldDolg(TDateTime Dat, int32_t Code, double DolgSum) {
  return writeCommit("UpdateOrInsertOldDolg", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO OLD_DOLG ( DAT, CODE, DOLG_SUM ) VALUES ( :_DAT, :_CODE, :_DOLG_SUM ) "));
    q.addLine(QStringLiteral("MATCHING ( DAT,CODE ) ;"));
    q.setDate(QStringLiteral("_DAT"), Dat);
    q.setInt(QStringLiteral("_CODE"), Code);
    // The sum travels as decimal text and the server converts it to the type of the column.
    q.setText(QStringLiteral("_DOLG_SUM"), decimalText(DolgSum));
  });
}

// Fills OldDolgAvg with the mean archived debt over the 30 days up to x, both ends included. The
// mean is over the rows that exist: two archived days of 100 and 200 give 150. Averages are zeroed
// first so that a client without archive rows does not keep a value from an earlier call.
void TDmJournals::SelectOldDolg(std::vector<TDolgInfo>& Items, TDateTime x) {
  for (TDolgInfo& d : Items) d.OldDolgAvg = 0;
  readRows("SelectOldDolg", QueryLoad10,
           [&](fb::Query& q) {
             q.addLine(QStringLiteral("SELECT CODE, AVG(DOLG_SUM) AS DSUM FROM OLD_DOLG "));
             q.addLine(QStringLiteral("WHERE (DAT >= :_DATB)AND(DAT <= :_DATE) "));
             q.addLine(QStringLiteral("GROUP BY CODE "));
             q.setTimestamp(QStringLiteral("_DATB"), x - 30);  // 720 hours
             q.setTimestamp(QStringLiteral("_DATE"), x);
           },
           [&](fb::Query& q) {
             const int32_t code = q.asInt(QStringLiteral("CODE"));
             // The client code is the index into Items, so it must be below the size; codes up to
             // 100 are skipped. With 500 items, codes 101 to 499 are filled.
             if (code > 100 && code < static_cast<int64_t>(Items.size()))
               Items[static_cast<size_t>(code)].OldDolgAvg = q.asDouble(QStringLiteral("DSUM"));
           });
}

// Copies balance rows dated before DatE and leaves BALANS as it is. SELECT * without a column list
// matches columns by position, so both tables must keep the same layout.
bool TDmJournals::CopyBalansToOld(TDateTime DatB, TDateTime DatE) {
  return writeCommit("CopyBalansToOld", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("INSERT INTO BALANS_OLD SELECT * FROM BALANS WHERE "));
    // A zero DatB means no lower limit. Condition and parameter are added under the same test, so
    // the statement has no placeholder without a value.
    if (DatB != 0) {
      q.addLine(QStringLiteral("(BALANS_DAT >= :_DATB)AND "));
      q.setDate(QStringLiteral("_DATB"), DatB);
    }
    q.addLine(QStringLiteral("(BALANS_DAT < :_DATE) "));
    q.setDate(QStringLiteral("_DATE"), DatE);
  });
}

// Refreshes the group in every PT line from the goods table; SelectTovOst reads that column for
// receipts. A model missing from BAZA gets NULL. The progress callback may be empty, and it
// receives 100 on failure too, so rely on the returned value for success.
bool TDmJournals::UpdateGrToDoc(const std::function<void(int)>& progress) {
  if (progress) progress(10);
  const bool ok = writeCommit("UpdateGrToDoc", QuerySave, [](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE PT t SET S = (SELECT MAX(b.BAZA_S) FROM BAZA b WHERE t.NN = b.BAZA_MODEL) "));
  });
  if (progress) progress(100);
  return ok;
}

}  // namespace lmw
