// The route-sheet archive and the quantity-correction protocol. A sheet
// and its invoice rows are stored in one transaction, so a failure leaves
// neither a sheet without its invoices nor a sheet numbered 0.
#include "db/dm/Journals.h"
#include "db/SqlFilter.h"
#include "db/dm/SalesForce.h"
#include "model/journals/RecordsJournal.h"
#include "model/reports/RepItogList.h"

namespace lmw {

namespace {

// The 17 data columns shared by InsertPathArh and UpdatePathArh. Both turn a name such as DAT into
// the placeholder :_DAT, so a column added here also needs its setter in pathToParams and, to be
// read back, a line in FieldsToPathArh. ID and FLAGDEL stay out because the insert sets them by
// hand and the update leaves them alone.
const char* const kPathColumns[] = {"DAT",    "CODEGZ",   "CODECAR",  "SUMR",   "SUMZ",      "PATH",
                                    "COST",   "OPER",     "S_TIME",   "CODECART", "CODETEAM", "SUMVOL",
                                    "CARNUM", "TRENDNAME", "COST2",   "SUMMIP2", "FCODE"};

// Binds one value for each name in kPathColumns. The statement text must already hold the
// placeholders, which is why both callers add their lines first. SUMR takes Sum(), the one pair
// here whose names differ noticeably, and FieldsToPathArh reverses it with setSum.
void pathToParams(const TRecPath& r, fb::Query& q) {
  q.setTimestamp(QStringLiteral("_DAT"), r.Dat());
  q.setTimestamp(QStringLiteral("_S_TIME"), r.s_time());
  q.setInt(QStringLiteral("_CODEGZ"), r.CodeGZ());
  q.setInt(QStringLiteral("_CODECAR"), r.CodeCar());
  q.setInt(QStringLiteral("_CODECART"), r.CodeCarT());
  q.setInt(QStringLiteral("_CODETEAM"), r.CodeTeam());
  q.setInt(QStringLiteral("_FCODE"), r.FCode());
  q.setInt(QStringLiteral("_OPER"), r.oper());
  q.setDouble(QStringLiteral("_SUMR"), r.Sum());
  q.setDouble(QStringLiteral("_SUMZ"), r.SumZ());
  q.setDouble(QStringLiteral("_PATH"), r.Path());
  q.setDouble(QStringLiteral("_COST"), r.Cost());
  q.setDouble(QStringLiteral("_COST2"), r.Cost2());
  q.setDouble(QStringLiteral("_SUMMIP2"), r.SumMip2());
  q.setDouble(QStringLiteral("_SUMVOL"), r.SumVol());
  q.setText(QStringLiteral("_CARNUM"), r.CarNum());
  q.setText(QStringLiteral("_TRENDNAME"), r.TrendName());
}

}  // namespace

// Works in two guarded steps: the number is drawn from the generator through QueryLoad10, then the
// sheet and its invoice rows are written through QuerySave. The number is needed first because
// both tables store it. A failure in either step gives false, and a number already drawn is then
// simply not used.
bool TDmJournals::InsertPathArh(const TRecPath& Rec) {
  int32_t newId = 0;
  if (!guardedVoid("InsertPathArh", [&] {
        ConnectDB();
        newId = static_cast<int32_t>(nextGenValue(QueryLoad10, QStringLiteral("PATHARH_GEN")));
      }, &QueryLoad10))
    return false;
  // A generator result of zero or less is refused before anything is written, and the reason goes
  // to the error log through noteError, since no exception was thrown to report it.
  if (newId <= 0) {
    noteError("InsertPathArh", std::runtime_error("no route sheet id"));
    return false;
  }
  return guardedVoid("InsertPathArh", [&] {
    fb::Query& q = QuerySave;
    resetQuery(q);
    q.addLine(QStringLiteral("INSERT INTO PATHARH ( "));
    q.addLine(QStringLiteral("ID, FLAGDEL, "));
    QStringList cols, params;
    // Column names and placeholders are collected in the same loop, so their positions in the
    // INSERT lists match whatever the order of kPathColumns.
    for (const char* c : kPathColumns) {
      cols << QLatin1String(c);
      params << QStringLiteral(":_") + QLatin1String(c);
    }
    q.addLine(cols.join(QStringLiteral(", ")));
    q.addLine(QStringLiteral(" )"));
    q.addLine(QStringLiteral("VALUES ( "));
    q.addLine(QStringLiteral(":_ID, :_FLAGDEL, ") + params.join(QStringLiteral(", ")));
    q.addLine(QStringLiteral(" ) ;"));
    q.setInt(QStringLiteral("_ID"), newId);
    q.setInt(QStringLiteral("_FLAGDEL"), 0);
    pathToParams(Rec, q);
    q.execute();
    // The same query object carries on with the invoice rows without a commit in between, so the
    // one commit at the end covers both tables.
    resetQuery(q);
    q.addLine(QStringLiteral("INSERT INTO PATHARH_NKL ( ID, NKL_N )"));
    q.addLine(QStringLiteral("VALUES ( :_ID, :_NKL_N )"));
    // Invoice slots are numbered from 1 up to and including kNkItems. A slot holding zero or less
    // is empty and gives no row: slots 15, 0, 27 store two rows, 15 and 27. The statement text
    // stays the same and just the parameters change on each pass.
    for (int i = 1; i <= TRecPath::kNkItems; ++i) {
      const int32_t n = Rec.NkItems(i);
      if (n <= 0) continue;
      q.setInt(QStringLiteral("_ID"), newId);
      q.setInt(QStringLiteral("_NKL_N"), n);
      q.execute();
    }
    // Reached after every insert has succeeded; an exception in any of them leaves the lambda
    // before this line.
    q.transaction()->commit();
  }, &QuerySave);
}

// Overwrites all the kPathColumns values of the sheet whose ID is Rec.Ind(). FLAGDEL and the
// invoice rows in PATHARH_NKL are not touched, so a changed set of invoices is not stored by this
// call.
bool TDmJournals::UpdatePathArh(const TRecPath& Rec) {
  return writeCommit("UpdatePathArh", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE PATHARH SET "));
    QStringList sets;
    // The marker %1 occurs twice and arg replaces both, so DAT becomes " DAT = :_DAT ".
    for (const char* c : kPathColumns) sets << QStringLiteral(" %1 = :_%1 ").arg(QLatin1String(c));
    q.addLine(sets.join(QStringLiteral(", ")));
    q.addLine(QStringLiteral("WHERE (ID = %1) ;").arg(Rec.Ind()));
    pathToParams(Rec, q);
  });
}

bool TDmJournals::DeletePathArh(int32_t ID) {
  return writeCommit("DeletePathArh", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("DELETE FROM PATHARH WHERE (ID = %1) ;").arg(ID));
  });
}

// Prepares the sheets of one FCODE for the caller to open and read. The period includes DtB and
// excludes DtE: 1 March to 1 April covers the whole of 31 March. SelectPathArhItems and
// InsertPathArh use QueryLoad10 too, so finish reading these rows before calling them.
fb::Query* TDmJournals::SelectPathArh(TDateTime DtB, TDateTime DtE, int32_t SelFCode) {
  return prepared("SelectPathArh", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM PATHARH "));
    q.addLine(QStringLiteral("WHERE (DAT >= :DATB)AND(DAT < :DATE)AND(FCODE = :FCODE) "));
    q.setTimestamp(QStringLiteral("DATB"), DtB);
    q.setTimestamp(QStringLiteral("DATE"), DtE);
    q.setInt(QStringLiteral("FCODE"), SelFCode);
  });
}

// Appends each invoice number of the sheet with a semicolon after it, so 15 and 27 add "15;27;".
// StNom is not cleared first, and a sheet without invoices leaves it as it was. The statement asks
// for no order, so the numbers may come in any.
bool TDmJournals::SelectPathArhItems(int32_t ID, QString& StNom) {
  return readRows("SelectPathArhItems", QueryLoad10,
                  [&](fb::Query& q) { q.addLine(QStringLiteral("SELECT NKL_N FROM PATHARH_NKL WHERE ID = %1").arg(ID)); },
                  [&](fb::Query& q) { StNom += QString::number(q.asInt(QStringLiteral("NKL_N"))) + QLatin1Char(';'); });
}

// Maps the current row of an open query and does not move it, so the caller runs the loop. It
// reads columns by name and needs the full set that SelectPathArh returns.
TRecPath TDmJournals::FieldsToPathArh(const fb::Query& Q) {
  TRecPath r;
  r.setInd(Q.asInt(QStringLiteral("ID")));
  r.setFlagDel(false);
  r.setDat(Q.asDateTime(QStringLiteral("DAT")));
  r.setS_time(Q.asDateTime(QStringLiteral("S_TIME")));
  r.setCodeGZ(Q.asInt(QStringLiteral("CODEGZ")));
  r.setCodeCar(Q.asInt(QStringLiteral("CODECAR")));
  r.setCodeCarT(Q.asInt(QStringLiteral("CODECART")));
  r.setCodeTeam(Q.asInt(QStringLiteral("CODETEAM")));
  r.setFCode(Q.asInt(QStringLiteral("FCODE")));
  // The narrowing to uint8_t keeps values from 0 to 255; 256 would come back as 0.
  r.setOper(static_cast<uint8_t>(Q.asInt(QStringLiteral("OPER"))));
  r.setSum(Q.asDouble(QStringLiteral("SUMR")));
  r.setSumZ(Q.asDouble(QStringLiteral("SUMZ")));
  r.setPath(Q.asDouble(QStringLiteral("PATH")));
  r.setCost(Q.asDouble(QStringLiteral("COST")));
  r.setCost2(Q.asDouble(QStringLiteral("COST2")));
  r.setSumMip2(Q.asDouble(QStringLiteral("SUMMIP2")));
  r.setSumVol(static_cast<float>(Q.asDouble(QStringLiteral("SUMVOL"))));
  r.setCarNum(Q.asText(QStringLiteral("CARNUM")).left(50));
  r.setTrendName(Q.asText(QStringLiteral("TRENDNAME")).left(50));
  // Invoice numbers live in PATHARH_NKL and are not part of this row, so the slots are set to 0,
  // the value InsertPathArh treats as empty.
  for (int i = 1; i <= TRecPath::kNkItems; ++i) r.setNkItems(i, 0);
  return r;
}

// Stores one correction and commits it at once, so each call stands on its own. The name is cut to
// 120 characters here and again on reading.
bool TDmJournals::InsertFProtEdC(const TRecEditCountSQL& Rec) {
  return writeCommit("InsertFProtEdC", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("INSERT INTO FPROTEDC ( "));
    q.addLine(QStringLiteral(" D, DOCNOM, CODE1, CODE2, TCODE, NAME, KOL, CEN, CODESEK, EDITD, NN, GR "));
    q.addLine(QStringLiteral(" )"));
    q.addLine(QStringLiteral("VALUES ( "));
    q.addLine(QStringLiteral(" :_D, :_DOCNOM, :_CODE1, :_CODE2, :_TCODE, :_NAME, :_KOL, :_CEN, :_CODESEK, :_EDITD, "
                             ":_NN, :_GR "));
    q.addLine(QStringLiteral(" ) ;"));
    q.setTimestamp(QStringLiteral("_D"), Rec.D);
    q.setTimestamp(QStringLiteral("_EDITD"), Rec.EditD);
    q.setInt(QStringLiteral("_DOCNOM"), Rec.DocNom);
    q.setInt(QStringLiteral("_CODE1"), Rec.Code1);
    q.setInt(QStringLiteral("_CODE2"), Rec.Code2);
    q.setInt(QStringLiteral("_TCODE"), Rec.TCode);
    q.setInt(QStringLiteral("_CODESEK"), Rec.CodeSek);
    q.setInt(QStringLiteral("_NN"), static_cast<int64_t>(Rec.NN));
    q.setInt(QStringLiteral("_GR"), Rec.Gr);
    q.setText(QStringLiteral("_NAME"), Rec.Name.left(120));
    q.setDouble(QStringLiteral("_KOL"), Rec.Kol);
    q.setDouble(QStringLiteral("_CEN"), Rec.Cen);
  });
}

fb::Query* TDmJournals::SelectFProtEdC(TDateTime DtB, TDateTime DtE) {
  return prepared("SelectFProtEdC", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM FPROTEDC "));
    q.addLine(QStringLiteral("WHERE (D >= :DATB)AND(D < :DATE) "));
    q.setTimestamp(QStringLiteral("DATB"), DtB);
    q.setTimestamp(QStringLiteral("DATE"), DtE);
  });
}

// Variant of the selection that joins each correction to the NABOR rows of the same document.
// Corrections without a matching row drop out, and one with two matching rows is returned twice,
// once for each NABCODE.
fb::Query* TDmJournals::SelectFProtEdC(TDateTime DtB, TDateTime DtE, const QString& StGrSet) {
  return prepared("SelectFProtEdC", QueryLoad10, [&](fb::Query& q) {
    // NABCODE is returned under the name CODE1 in place of the stored code. With that alias the
    // list has the same twelve names as the plain selection, so FieldsToRecEditCount can read
    // either result.
    q.addLine(QStringLiteral("SELECT a.D, a.DOCNOM, b.NABCODE AS CODE1, a.CODE2, a.TCODE, a.NAME, a.KOL, a.CEN, "
                             "a.CODESEK, a.EDITD, a.NN, a.GR "));
    q.addLine(QStringLiteral("FROM FPROTEDC a, NABOR b "));
    q.addLine(QStringLiteral("WHERE (a.DOCNOM = b.DOCNOM)AND") + SaleNaborRow(QStringLiteral("b")) +
              QStringLiteral("AND(b.NABCODE > 0)AND(a.D >= :DATB)AND(a.D < :DATE) "));
    SqlFilter f;
    // The group filter works in two halves: andText adds its condition after the WHERE already
    // written, and bind further down supplies the values. Dropping either half would leave text
    // and parameters out of step.
    f.codeList(QStringLiteral("a.GR"), QStringLiteral("GRSET"), StGrSet);
    q.addLine(f.andText());
    q.setTimestamp(QStringLiteral("DATB"), DtB);
    q.setTimestamp(QStringLiteral("DATE"), DtE);
    f.bind(q);
  });
}

TRecEditCountSQL TDmJournals::FieldsToRecEditCount(const fb::Query& Q) {
  TRecEditCountSQL r;
  r.D = Q.asDateTime(QStringLiteral("D"));
  r.EditD = Q.asDateTime(QStringLiteral("EDITD"));
  r.DocNom = Q.asInt(QStringLiteral("DOCNOM"));
  r.Code1 = Q.asInt(QStringLiteral("CODE1"));
  r.Code2 = Q.asInt(QStringLiteral("CODE2"));
  r.TCode = Q.asInt(QStringLiteral("TCODE"));
  r.CodeSek = Q.asInt(QStringLiteral("CODESEK"));
  r.NN = Q.asInt(QStringLiteral("NN"));
  r.Gr = Q.asInt(QStringLiteral("GR"));
  r.Name = Q.asText(QStringLiteral("NAME")).left(120);
  r.Kol = Q.asDouble(QStringLiteral("KOL"));
  r.Cen = Q.asDouble(QStringLiteral("CEN"));
  return r;
}

}  // namespace lmw
