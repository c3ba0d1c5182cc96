// Buyers' bonus accounts, bonus settlements with suppliers and the buyers'
// discount percents by goods group.
#include "base/Globals.h"
#include "db/dm/Trade.h"
#include "model/clients/RecGrupDolg.h"
#include "platform/sys/Clock.h"

namespace lmw {

// Keeps three kinds of record in the database: a bonus row for a client's document, planned and
// actual bonus settlements by date, and discount percents by client and goods group. Writers bind
// a full row into an UPDATE OR INSERT whose MATCHING list acts as the row's key, so saving twice
// replaces instead of adding. Readers share QueryLoad10, so a result handed back as a query should
// be read to its end before another reader is called. Single-value readers fall back to 0.0 when
// nothing is found.
void TDmTrade::UpdateBonusInfo(int32_t DocN, int32_t CodeKl, TDateTime DocDat, bool FlagMinus, double BonusSum,
                               double Oborot, double OldDolg) {
  writeCommit("UpdateBonusInfo", QuerySaveDop, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO BONUS_INFO ( CODE_KL, DOC_N, DOC_DAT, BONUS_SUM, OBOROT, OLD_DOLG, "
                             "FLAG_MINUS )"));
    q.addLine(QStringLiteral("VALUES ( :_CODE_KL, :_DOC_N, :_DOC_DAT, :_BONUS_SUM, :_OBOROT, :_OLD_DOLG, :_FLAG_MINUS ) "));
    // The client is not part of the key: saving the same number and date under another CodeKl
    // moves the existing row to that client. DOC_DAT is bound as a timestamp, so the time of day
    // has to agree as well.
    q.addLine(QStringLiteral("MATCHING ( DOC_N,DOC_DAT ) ;"));
    q.setInt(QStringLiteral("_CODE_KL"), CodeKl);
    q.setInt(QStringLiteral("_DOC_N"), DocN);
    q.setTimestamp(QStringLiteral("_DOC_DAT"), DocDat);
    q.setDouble(QStringLiteral("_BONUS_SUM"), BonusSum);
    q.setDouble(QStringLiteral("_OBOROT"), Oborot);
    q.setDouble(QStringLiteral("_OLD_DOLG"), OldDolg);
    q.setInt(QStringLiteral("_FLAG_MINUS"), FlagMinus ? 1 : 0);
  });
}

// ABS makes one call remove both signs of a number: DocN 15 deletes the rows stored as 15 and as
// -15. Pass the positive number, since -15 can equal no absolute value.
void TDmTrade::DeleteBonusInfo(int32_t DocN, TDateTime DocDat) {
  writeCommit("DeleteBonusInfo", QuerySaveDop, [&](fb::Query& q) {
    q.addLine(QStringLiteral("DELETE FROM BONUS_INFO WHERE (ABS(DOC_N) = :_DOC_N)AND(DOC_DAT = :_DOC_DAT) "));
    q.setInt(QStringLiteral("_DOC_N"), DocN);
    q.setTimestamp(QStringLiteral("_DOC_DAT"), DocDat);
  });
}

fb::Query* TDmTrade::SelectBonusInfo(int32_t CodeKl) {
  return prepared("SelectBonusInfo", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM BONUS_INFO WHERE CODE_KL = :_CODE_KL "));
    q.setInt(QStringLiteral("_CODE_KL"), CodeKl);
  });
}

// Returns BONUS_SUM and hands back the other two figures through the references. Those are
// assigned while a row is being read and are not cleared beforehand, so give them starting values
// before the call.
double TDmTrade::SelectBonusSum(int32_t DocN, TDateTime DocDat, double& Oborot, double& OldDolg) {
  return readValue("SelectBonusSum", QueryLoad10, 0.0, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM BONUS_INFO WHERE (DOC_N = :_DOC_N)AND(DOC_DAT = :_DOC_DAT) "));
    q.setInt(QStringLiteral("_DOC_N"), DocN);
    q.setTimestamp(QStringLiteral("_DOC_DAT"), DocDat);
  }, [&](fb::Query& q) {
    Oborot = q.asDouble(QStringLiteral("OBOROT"));
    OldDolg = q.asDouble(QStringLiteral("OLD_DOLG"));
    return q.asDouble(QStringLiteral("BONUS_SUM"));
  });
}

double TDmTrade::SelectBonusSumItog(int32_t CodeKl) {
  return readValue("SelectBonusSumItog", QueryLoad10, 0.0, [&](fb::Query& q) {
    // With GROUP BY a client without bonus rows yields no row, and the 0.0 default is returned.
    // Without it SUM would give one row holding NULL.
    q.addLine(QStringLiteral("SELECT SUM(BONUS_SUM) AS BONUS_SUM FROM BONUS_INFO WHERE CODE_KL = :_CODE_KL GROUP BY "
                             "CODE_KL "));
    q.setInt(QStringLiteral("_CODE_KL"), CodeKl);
  }, [](fb::Query& q) { return q.asDouble(QStringLiteral("BONUS_SUM")); });
}

// A negative ID marks a record not yet stored. It is given a number here, and that number stays in
// Rec, so saving the same object again updates its row.
void TDmTrade::UpdatePostBonus(TRecPostBonus& Rec) {
  if (Rec.ID < 0) {
    const int32_t id = readValue("UpdatePostBonus", QueryLoad3, int32_t(0), [](fb::Query& q) {
      // RDB$DATABASE holds a single row, so the generator steps once. Generators stand outside
      // transactions: a number drawn for a save that then fails is not handed out again.
      q.addLine(QStringLiteral("SELECT GEN_ID(POST_BONUS_GEN, 1) AS ID FROM RDB$DATABASE ;"));
    }, [](fb::Query& q) { return q.asInt(QStringLiteral("ID")); });
    // Zero is the default for a failed read. Going on with it would write the settlement under ID
    // 0, so nothing is saved and Rec keeps its negative ID.
    if (id <= 0) return;
    Rec.ID = id;
  }
  writeCommit("UpdatePostBonus", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO POST_BONUS ( ID, DAT, CODE_KL, INFO, SUM_PLAN_PLUS, SUM_PLAN_MINUS, "
                             "SUM_FACT_PLUS, SUM_FACT_MINUS, OPER_CODE, SAVE_TIME )"));
    q.addLine(QStringLiteral("VALUES ( :_ID, :_DAT, :_CODE_KL, :_INFO, :_SUM_PLAN_PLUS, :_SUM_PLAN_MINUS, "
                             ":_SUM_FACT_PLUS, :_SUM_FACT_MINUS, :_OPER_CODE, :_SAVE_TIME ) "));
    q.addLine(QStringLiteral("MATCHING ( ID ) ;"));
    q.setInt(QStringLiteral("_ID"), Rec.ID);
    q.setTimestamp(QStringLiteral("_DAT"), Rec.Dat);
    q.setInt(QStringLiteral("_CODE_KL"), Rec.CodeKl);
    q.setText(QStringLiteral("_INFO"), Rec.Info);
    q.setDouble(QStringLiteral("_SUM_PLAN_PLUS"), Rec.SumPlanPlus);
    q.setDouble(QStringLiteral("_SUM_PLAN_MINUS"), Rec.SumPlanMinus);
    q.setDouble(QStringLiteral("_SUM_FACT_PLUS"), Rec.SumFactPlus);
    q.setDouble(QStringLiteral("_SUM_FACT_MINUS"), Rec.SumFactMinus);
    // Operator and time are taken at the moment of saving, not from Rec, so an update replaces
    // whoever saved the row before.
    q.setInt(QStringLiteral("_OPER_CODE"), globals().CurOperCode);
    q.setTimestamp(QStringLiteral("_SAVE_TIME"), fromQDateTime(sys::clock().now()));
  });
}

void TDmTrade::DeletePostBonus(const TRecPostBonus& Rec) {
  writeCommit("DeletePostBonus", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("DELETE FROM POST_BONUS WHERE (ID = :_ID) ;"));
    q.setInt(QStringLiteral("_ID"), Rec.ID);
  });
}

fb::Query* TDmTrade::SelectPostBonus(TDateTime DtB, TDateTime DtE, int32_t SelCodeKl) {
  return prepared("SelectPostBonus", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM POST_BONUS "));
    // The period is half-open: DtB is included, DtE is not. For the whole of March pass 1 March
    // and 1 April; adjoining periods then neither overlap nor miss a row.
    q.addLine(QStringLiteral("WHERE (DAT < :_DATE)AND(DAT >= :_DATB)AND(CODE_KL = :_CODE_KL) "));
    q.setTimestamp(QStringLiteral("_DATB"), DtB);
    q.setTimestamp(QStringLiteral("_DATE"), DtE);
    q.setInt(QStringLiteral("_CODE_KL"), SelCodeKl);
  });
}

// Totals run from the first settlement up to, but not including, DtE. Passing the DtB of
// SelectPostBonus therefore gives the totals standing before that period. There is no GROUP BY, so
// one row comes back even when nothing matches, with NULL in its sums.
fb::Query* TDmTrade::SelectPostBonusSum(TDateTime DtE, int32_t SelCodeKl) {
  return prepared("SelectPostBonusSum", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT SUM(a.SUM_PLAN_PLUS) AS SUM_PLAN_PLUS, SUM(a.SUM_PLAN_MINUS) AS SUM_PLAN_MINUS, "));
    q.addLine(QStringLiteral("       SUM(a.SUM_FACT_PLUS) AS SUM_FACT_PLUS, SUM(a.SUM_FACT_MINUS) AS SUM_FACT_MINUS "));
    q.addLine(QStringLiteral("FROM POST_BONUS a "));
    q.addLine(QStringLiteral("WHERE (a.DAT < :_DATE)AND(a.CODE_KL = :_CODE_KL) "));
    q.setTimestamp(QStringLiteral("_DATE"), DtE);
    q.setInt(QStringLiteral("_CODE_KL"), SelCodeKl);
  });
}

void TDmTrade::UpdateProcSale(int32_t CodeKl, int32_t CodeGr, double Proc) {
  writeCommit("UpdateProcSale", QuerySaveDop, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO PROC_SALE ( CODE_KL, CODE_GR, PROC )"));
    q.addLine(QStringLiteral("VALUES ( :_CODE_KL, :_CODE_GR, :_PROC ) "));
    // One percent is kept for a client and group pair. A Proc of 0 is stored as a row like any
    // other value.
    q.addLine(QStringLiteral("MATCHING ( CODE_KL,CODE_GR ) ;"));
    q.setInt(QStringLiteral("_CODE_KL"), CodeKl);
    q.setInt(QStringLiteral("_CODE_GR"), CodeGr);
    q.setDouble(QStringLiteral("_PROC"), Proc);
  });
}

fb::Query* TDmTrade::SelectProcSale(int32_t CodeKl) {
  return prepared("SelectProcSale", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * "));
    q.addLine(QStringLiteral("FROM PROC_SALE "));
    q.addLine(QStringLiteral("WHERE CODE_KL = :_CODE_KL "));
    q.setInt(QStringLiteral("_CODE_KL"), CodeKl);
  });
}

// A result of 0.0 can mean a stored zero or no row for the pair; the overload that returns the
// query lets a caller tell them apart.
double TDmTrade::SelectProcSale(int32_t CodeKl, int32_t CodeGr) {
  return readValue("SelectProcSale", QueryLoad10, 0.0, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * "));
    q.addLine(QStringLiteral("FROM PROC_SALE "));
    q.addLine(QStringLiteral("WHERE (CODE_KL = :_CODE_KL)AND(CODE_GR = :_CODE_GR) "));
    q.setInt(QStringLiteral("_CODE_KL"), CodeKl);
    q.setInt(QStringLiteral("_CODE_GR"), CodeGr);
  }, [](fb::Query& q) { return q.asDouble(QStringLiteral("PROC")); });
}

}  // namespace lmw
