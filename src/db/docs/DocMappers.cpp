// Document columns, the parameter mappers and the field mappers.
#include "db/docs/DocMappers.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "base/Dates.h"
#include "base/text/StrUtils.h"
#include "db/ColumnConv.h"
#include "db/dm/Docs.h"
#include "platform/fb/Error.h"
#include "platform/fb/Query.h"

namespace lmw {

// The single list of this header's columns, used in both directions: PrhZagToParams walks it to
// fill parameters and FieldsToZagPrh walks it to read fields. A line added here therefore takes
// part in both, so the statements that store the header and those that select it must change
// together with it. The record's accessors mostly repeat the column name in lower case, but
// LASTOPER, LASTWORK and LASTTIME go to mixed-case ones.
const std::vector<DocColumn<Prihod_1>>& prhColumns() {
  using R = Prihod_1;
  using C = DocConv;
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid; C++ makes this first initialisation safe against two threads arriving together.
  static const std::vector<DocColumn<R>> cols = {
      LMW_NUM("K_P", C::Int, k_p, setK_p),
      LMW_DMY("DAT"),
      LMW_TXT("PRIM", 46, prim, setPrim),
      LMW_NUM("KURS_E", C::Real, kurs_e, setKurs_e),
      LMW_NUM("N_D", C::Int, n_d, setN_d),
      LMW_NUM("F1", C::Flag, f1, setF1),
      LMW_NUM("F2", C::Flag, f2, setF2),
      LMW_NUM("F3", C::Flag, f3, setF3),
      LMW_NUM("FR", C::Flag, fr, setFr),
      LMW_NUM("F5", C::Byte, f5, setF5),
      LMW_NUM("S", C::Byte, s, setS),
      LMW_NUM("H", C::Short, h, setH),
      LMW_NUM("PR_NSP", C::Real, pr_nsp, setPr_nsp),
      LMW_NUM("KURS", C::Real, kurs, setKurs),
      LMW_NUM("PROV", C::Byte, prov, setProv),
      LMW_NUM("OPER", C::Byte, oper, setOper),
      LMW_NUM("S_TIME", C::Stamp, s_time, setS_time),
      LMW_NUM("N", C::Int, n, setN),
      LMW_NUM("PR_TRANS", C::Real, pr_trans, setPr_trans),
      LMW_NUM("ORG_CODE", C::Int, org_code, setOrg_code),
      LMW_NUM("PTIME", C::Date, ptime, setPtime),
      LMW_NUM("DOP_SF_N", C::Int, dop_sf_n, setDop_sf_n),
      LMW_NUM("SF_TIME", C::Date, sf_time, setSf_time),
      LMW_NUM("DOP_NK_N", C::Int, dop_nk_n, setDop_nk_n),
      LMW_NUM("LASTOPER", C::Int, LastOper, setLastOper),
      LMW_NUM("LASTWORK", C::Int, LastWork, setLastWork),
      LMW_NUM("LASTTIME", C::Stamp, LastTime, setLastTime),
  };
  return cols;
}

// The invoice header's counterpart of prhColumns, with the difference that two of its columns are
// marked as kept on update. The mark matters only to writing through NklZagToParams with
// FlagUpdate set.
const std::vector<DocColumn<Naklad_1>>& nklColumns() {
  using R = Naklad_1;
  using C = DocConv;
  // A lambda fills the table because the marks have to be set on an ordinary vector before it
  // becomes the const one that is shared.
  static const std::vector<DocColumn<R>> cols = [] {
    std::vector<DocColumn<R>> v = {
        LMW_NUM("CODE_TT", C::Int, code_tt, setCode_tt),
        LMW_NUM("N_DAY", C::Int, n_day, setN_day),
        LMW_NUM("KOD", C::Int, kod, setKod),
        LMW_NUM("DOP_N", C::Int, dop_n, setDop_n),
        LMW_DMY("DAT"),
        LMW_TXT("PL", 25, pl, setPl),
        LMW_TXT("PRIM", 20, prim, setPrim),
        LMW_NUM("DOP_NA", C::Int, dop_na, setDop_na),
        LMW_NUM("FW", C::Flag, fw, setFw),
        LMW_NUM("FNAL", C::Flag, fnal, setFnal),
        LMW_NUM("F1", C::Flag, f1, setF1),
        LMW_NUM("F2", C::Flag, f2, setF2),
        LMW_NUM("F3", C::Flag, f3, setF3),
        LMW_NUM("F4", C::Flag, f4, setF4),
        LMW_NUM("FLAG5", C::Byte, flag5, setFlag5),
        LMW_NUM("CAR_CODE", C::Byte, car_code, setCar_code),
        LMW_NUM("H", C::Short, h, setH),
        LMW_NUM("PROC", C::Real, proc, setProc),
        LMW_NUM("KURS", C::Real, kurs, setKurs),
        LMW_NUM("PROV", C::Byte, prov, setProv),
        LMW_NUM("OPER", C::Byte, oper, setOper),
        LMW_NUM("S_TIME", C::Stamp, s_time, setS_time),
        LMW_NUM("PTIME", C::Date, ptime, setPtime),
        LMW_TXT("PRIM2", 40, prim2, setPrim2),
        LMW_NUM("N", C::Int, n, setN),
        LMW_NUM("ORG_CODE", C::Int, org_code, setOrg_code),
        LMW_NUM("ST_1", C::Byte, st_1, setSt_1),
        LMW_NUM("ST_2", C::Byte, st_2, setSt_2),
        LMW_NUM("ST_3", C::Byte, st_3, setSt_3),
        LMW_NUM("TST_1", C::Stamp, tst_1, setTst_1),
        LMW_NUM("TST_2", C::Stamp, tst_2, setTst_2),
        LMW_NUM("TST_3", C::Stamp, tst_3, setTst_3),
        LMW_NUM("FPRINT", C::Flag, fprint, setFprint),
        LMW_NUM("DOP_DAY_N", C::Int, dop_day_n, setDop_day_n),
        LMW_NUM("DOP_SF_N", C::Int, dop_sf_n, setDop_sf_n),
        LMW_NUM("SF_TIME", C::Date, sf_time, setSf_time),
        LMW_NUM("BOX_COUNT", C::Int, box_count, setBox_count),
        LMW_NUM("CAR_NOM", C::Int, car_nom, setCar_nom),
        LMW_NUM("PPC_TIME", C::Stamp, ppc_time, setPpc_time),
        LMW_TXT("PRIM3", 80, prim3, setPrim3),
        LMW_NUM("PPC_TIME2", C::Stamp, ppc_time2, setPpc_time2),
        LMW_NUM("LASTOPER", C::Int, LastOper, setLastOper),
        LMW_NUM("LASTWORK", C::Int, LastWork, setLastWork),
        LMW_NUM("LASTTIME", C::Stamp, LastTime, setLastTime),
        LMW_NUM("STATUSR", C::Int, StatusR, setStatusR),
        LMW_NUM("DATR", C::Date, DatR, setDatR),
        LMW_NUM("STATUSD", C::Int, StatusD, setStatusD),
        LMW_NUM("ICAR1", C::Int, ICar1, setICar1),
        LMW_NUM("ICAR2", C::Int, ICar2, setICar2),
        LMW_NUM("CELLCODE", C::Int, CellCode, setCellCode),
        LMW_NUM("LASTPRINTTIME", C::Stamp, LastPrintTime, setLastPrintTime),
    };
    // The two print columns are found by their text, so their place in the list is free, but
    // renaming one above without renaming it here would silently lose its mark, and updates would
    // then write it. QLatin1String makes the comparison go by characters.
    for (auto& c : v)
      if (QLatin1String(c.name) == QLatin1String("FPRINT") || QLatin1String(c.name) == QLatin1String("LASTPRINTTIME"))
        c.keptOnUpdate = true;
    return v;
  }();
  return cols;
}

// The column list for VnkZagToParams and FieldsToZagVnk, where the names are again bare: the "_"
// of a parameter and the "VZ_" of a result column are added by those methods.
const std::vector<DocColumn<Vdok_1>>& vnkColumns() {
  using R = Vdok_1;
  using C = DocConv;
  // Column FR is held in the record's f4 here, whereas prhColumns puts its own FR in fr. Do not go
  // by the column name alone when looking for the field.
  static const std::vector<DocColumn<R>> cols = {
      LMW_DMY("DAT"),
      LMW_NUM("F1", C::Flag, f1, setF1),
      LMW_NUM("F2", C::Flag, f2, setF2),
      LMW_NUM("F3", C::Flag, f3, setF3),
      LMW_NUM("FR", C::Flag, f4, setF4),
      LMW_NUM("F5", C::Byte, f5, setF5),
      LMW_TXT("PRIM", 41, prim, setPrim),
      LMW_NUM("HI", C::Short, hi, setHi),
      LMW_NUM("HP", C::Short, hp, setHp),
      LMW_NUM("S", C::Byte, s, setS),
      LMW_NUM("P", C::Real, p, setP),
      LMW_NUM("SUM2", C::Real, sum2, setSum2),
      LMW_NUM("PROC", C::Real, proc, setProc),
      LMW_NUM("KURS", C::Real, kurs, setKurs),
      LMW_NUM("PROV", C::Byte, prov, setProv),
      LMW_NUM("OPER", C::Byte, oper, setOper),
      LMW_NUM("S_TIME", C::Stamp, s_time, setS_time),
      LMW_NUM("N", C::Int, n, setN),
      LMW_NUM("LASTOPER", C::Int, LastOper, setLastOper),
      LMW_NUM("LASTWORK", C::Int, LastWork, setLastWork),
      LMW_NUM("LASTTIME", C::Stamp, LastTime, setLastTime),
  };
  return cols;
}

// The stored columns of a document line, shared by the writer TlToParams, by the line readers
// below and by TlColumnSet, which checks names against it. The readers differ only in which of
// these columns they take and in what they do to the record beforehand. A few names differ between
// the two sides, for example column SUMM is the record's sum.
const std::vector<DocColumn<Prihod_2>>& tlColumns() {
  using R = Prihod_2;
  using C = DocConv;
  // The numbered columns are elements of two arrays: SNAC2_1 to SNAC2_7 are elements 1 to 7 of
  // snac2, and SNAC1_1 to SNAC1_7 are those of snac, without the 1. The plan in FieldsToRecTl
  // keeps addresses of these entries, so the vector must stay as it is once built.
  static const std::vector<DocColumn<R>> cols = {
      LMW_TXT("NAME8", 24, name8, setName8),
      LMW_NUM("VOL", C::Real, vol, setVol),
      LMW_NUM("DSERT", C::Date, dsert, setDsert),
      LMW_ARR("SNAC2_1", snac2, setSnac2, 1),
      LMW_ARR("SNAC2_2", snac2, setSnac2, 2),
      LMW_ARR("SNAC2_3", snac2, setSnac2, 3),
      LMW_ARR("SNAC2_4", snac2, setSnac2, 4),
      LMW_ARR("SNAC2_5", snac2, setSnac2, 5),
      LMW_ARR("SNAC2_6", snac2, setSnac2, 6),
      LMW_ARR("SNAC2_7", snac2, setSnac2, 7),
      LMW_TXT("NAME2", 156, name2, setName2),
      LMW_NUM("DT_R", C::Packed, dt_r, setDt_r),
      LMW_NUM("NN", C::GoodsCode, nn, setNn),
      LMW_NUM("S", C::Byte, s, setS),
      LMW_NUM("PST", C::Int, pst, setPst),
      LMW_NUM("KOL", C::Real, kol, setKol),
      LMW_NUM("KMP", C::Real, kmp, setKmp),
      LMW_NUM("CEN", C::Real, cen, setCen),
      LMW_NUM("SUMM", C::Real, sum, setSum),
      LMW_NUM("CZ", C::Real, cz, setCz),
      LMW_NUM("CZG", C::Real, czg, setCzg),
      LMW_NUM("BOX1", C::Int, box1, setBox1),
      LMW_NUM("BOX2", C::Int, box2, setBox2),
      LMW_NUM("BOX3", C::Int, box3, setBox3),
      LMW_NUM("CBUT", C::Real, cbut, setCbut),
      LMW_ARR("SNAC1_1", snac, setSnac, 1),
      LMW_ARR("SNAC1_2", snac, setSnac, 2),
      LMW_ARR("SNAC1_3", snac, setSnac, 3),
      LMW_ARR("SNAC1_4", snac, setSnac, 4),
      LMW_ARR("SNAC1_5", snac, setSnac, 5),
      LMW_ARR("SNAC1_6", snac, setSnac, 6),
      LMW_ARR("SNAC1_7", snac, setSnac, 7),
      LMW_NUM("DT_PR", C::Packed, dt_pr, setDt_pr),
      LMW_NUM("PNDS", C::Real, pnds, setPnds),
      LMW_NUM("PAKC", C::Real, pakc, setPakc),
      LMW_NUM("FBOX", C::Flag, fbox, setFbox),
      LMW_NUM("SEK", C::Byte, sek, setSek),
      LMW_TXT("NAME3", 30, name3, setName3),
      LMW_TXT("NAME4", 30, name4, setName4),
      LMW_NUM("PNSP", C::Real, pnsp, setPnsp),
      LMW_NUM("KMP2", C::Real, kmp2, setKmp2),
      LMW_NUM("OPT", C::Real, opt, setOpt),
      LMW_NUM("OPT2", C::Real, opt2, setOpt2),
      LMW_NUM("OPT_N", C::Real, opt_n, setOpt_n),
      LMW_NUM("OPT2_N", C::Real, opt2_n, setOpt2_n),
      LMW_NUM("PPNDS", C::Real, ppnds, setPpnds),
      LMW_NUM("PPAKC", C::Real, ppakc, setPpakc),
      LMW_NUM("PPNSP", C::Real, ppnsp, setPpnsp),
      LMW_NUM("SN", C::Int, sn, setSn),
      LMW_NUM("SEK_N", C::Byte, sek_n, setSek_n),
      LMW_NUM("PRV", C::Byte, prv, setPrv),
      LMW_NUM("ART1", C::Flag, art1, setArt1),
      LMW_NUM("ART2", C::Byte, art2, setArt2),
      LMW_NUM("ART3", C::Byte, art3, setArt3),
      LMW_NUM("SUB_GR", C::Byte, sub_gr, setSub_gr),
      LMW_NUM("TVUID", C::Int, tvUID, setTvUID),
      LMW_TXT("NAME5", 30, name5, setName5),
      LMW_TXT("NAME6", 30, name6, setName6),
      LMW_TXT("NAME7", 10, name7, setName7),
      LMW_NUM("ORG_CODE", C::Int, org_code, setOrg_code),
      LMW_NUM("SIZE_CODE", C::Int, size_code, setSize_code),
      LMW_NUM("COLOR_CODE", C::Int, color_code, setColor_code),
      LMW_NUM("OPT3", C::Real, opt3, setOpt3),
      LMW_NUM("OPT4", C::Real, opt4, setOpt4),
      LMW_NUM("OPT3_N", C::Real, opt3_n, setOpt3_n),
      LMW_NUM("OPT4_N", C::Real, opt4_n, setOpt4_n),
      LMW_NUM("MIN_KL", C::Real, min_kl, setMin_kl),
      LMW_NUM("LX", C::Real, Lx, setLx),
      LMW_NUM("LY", C::Real, Ly, setLy),
      LMW_NUM("LZ", C::Real, Lz, setLz),
      LMW_NUM("DAT_REAL", C::Date, dat_real, setDat_real),
      LMW_TXT("NAME", 120, name, setName),
      LMW_TXT("PRIM", 250, prim, setPrim),
      LMW_TXT("NAME_FS", 100, name_fs, setName_fs),
      LMW_TXT("NAME61", 30, name61, setName61),
      LMW_TXT("NAME62", 30, name62, setName62),
      LMW_NUM("MIP61", C::Real, mip61, setMip61),
      LMW_NUM("MIP62", C::Real, mip62, setMip62),
      LMW_NUM("VB", C::Real, vb, setVb),
      LMW_TXT("NAME51", 20, name51, setName51),
  };
  return cols;
}

// Checks the names when the set is made, so a misspelt column stops at once with logic_error,
// before a statement is built from it. The match is exact, case included: "KOL" is accepted and
// "kol" throws.
TlColumnSet::TlColumnSet(std::initializer_list<const char*> names) {
  for (const char* n : names) {
    const QString name = QLatin1String(n);
    const auto& cols = tlColumns();
    if (std::none_of(cols.begin(), cols.end(), [&](const auto& c) { return name == QLatin1String(c.name); }))
      throw std::logic_error("no line column " + std::string(n));
    // Reached only by a name the table has. If a later name throws, the names gathered so far go
    // with the unfinished object.
    names_ << name;
  }
}

// Gives the column list of a SELECT for the set, to be read back by the FieldsToRecTl that takes
// the same set. With alias T and the names NN and KOL the result is "T.ID, T.NN, T.KOL". ID comes
// first even for an empty set, and is added here because it is not among tlColumns. The alias goes
// in as given, so it must not be empty: that would leave ".ID".
QString TlColumnSet::selectList(const QString& alias) const {
  QString s = alias + QStringLiteral(".ID");
  for (const QString& n : names_) s += QStringLiteral(", ") + alias + QLatin1Char('.') + n;
  return s;
}

// Works on the value as a whole number of millionths. 1.5 becomes 1500000, which splits into 1 and
// 500000 and gives "1.500000"; -0.25 becomes -250000, which splits into 0 and 250000 and gives
// "-0.250000".
QString decimalText(double v) {
  // DECIMAL(18,6): six decimals rounded half away from zero (llround), as
  // text the engine takes exactly, so a value stored from a record matches
  // the same record's value when compared.
  // Beyond what the column holds the text is plain, for the engine to refuse.
  if (!(std::fabs(v) < 9e12)) return QString::number(v, 'f', 6);
  // The bound above keeps this in range: 9e12 times 1e6 is 9e18, just under the largest long long
  // of about 9.22e18. NaN does not get here either, because the test is written as a negated "less
  // than", which NaN fails.
  const long long scaled = std::llround(v * 1e6);
  const long long whole = scaled / 1000000;
  // In C++ the remainder takes the sign of the dividend, so for -1500000 it is -500000; without
  // llabs a second minus would land after the point.
  const long long frac = std::llabs(scaled % 1000000);
  // The whole part prints its own minus except when it is 0, so only values between -1 and 0 need
  // one added. The test looks at the rounded number: -0.0000001 rounds to 0 and comes out as
  // "0.000000", with no minus.
  const QString sign = scaled < 0 && whole == 0 ? QStringLiteral("-") : QString();
  // The fraction is padded to six digits with zeros on the left. For 1.000005 the fraction is 5
  // and must print as "000005"; unpadded, the text would read 1.5.
  return sign + QString::number(whole) + QLatin1Char('.') + QStringLiteral("%1").arg(frac, 6, 10, QLatin1Char('0'));
}

namespace {

// The writing half shared by the header and line mappers: it goes through a column table and hands
// the record's values to the query one parameter at a time. It does not run the query; that is
// left to the caller.
template <class Rec>
void docMappersToParams(const std::vector<DocColumn<Rec>>& cols, const Rec& r, fb::Query& q, bool forUpdate = false) {
  for (const auto& c : cols) {
    // Nothing is set for a skipped column, so the statement used with forUpdate should not rely on
    // this call for such a parameter.
    if (forUpdate && c.keptOnUpdate) continue;
    // The parameter is the column name behind an underscore, KOD becoming _KOD. The table's own
    // prefix plays no part, so header and line statements both use names such as _PRIM and
    // _ORG_CODE.
    putColumn(c, r, q, QStringLiteral("_") + QLatin1String(c.name));
  }
}

// The reading half: the prefix is what the query puts before the column names, and only, when not
// null, narrows the table to the listed names. Columns outside the list leave the record as the
// caller prepared it, which several readers below use to supply their own values.
template <class Rec>
void fromFields(const std::vector<DocColumn<Rec>>& cols, const QString& prefix, Rec& r, const fb::Query& q,
                const QStringList* only = nullptr) {
  fieldPlan(cols, prefix, only).read(r, q);
}

}  // namespace

// Uses the default forUpdate, so the whole table is written; the same call serves an insert and an
// update.
void TDmDocs::PrhZagToParams(const Prihod_1& RecZ, fb::Query& Q) { docMappersToParams(prhColumns(), RecZ, Q); }
// With FlagUpdate true, FPRINT and LASTPRINTTIME are left out, so saving an edited header does not
// carry the record's possibly outdated print state to the query. With false they are written like
// the rest, as a new row needs.
void TDmDocs::NklZagToParams(const Naklad_1& RecZ, fb::Query& Q, bool FlagUpdate) {
  docMappersToParams(nklColumns(), RecZ, Q, FlagUpdate);
}
void TDmDocs::VnkZagToParams(const Vdok_1& RecZ, fb::Query& Q) { docMappersToParams(vnkColumns(), RecZ, Q); }
// Writes the full set of line columns whatever reader filled the record. A line read by one of the
// shorter readers below has defaults in the fields it did not read, and those defaults would be
// written as values.
void TDmDocs::TlToParams(const Prihod_2& RecTl, fb::Query& Q) { docMappersToParams(tlColumns(), RecTl, Q); }

// The PZ_ prefix keeps header columns apart from line columns in a joined row: PZ_PRIM is the
// header's note, while plain PRIM is the line's.
Prihod_1 TDmDocs::FieldsToZagPrh(const fb::Query& Q) {
  Prihod_1 r;
  fromFields(prhColumns(), QStringLiteral("PZ_"), r, Q);
  return r;
}

Naklad_1 TDmDocs::FieldsToZagNkl(const fb::Query& Q) {
  Naklad_1 r;
  fromFields(nklColumns(), QStringLiteral("NZ_"), r, Q);
  return r;
}

// A short header of ten columns for queries that do not select the rest. The other fields keep the
// values of a fresh record, except the rate set below, so the result is not fit for storing as a
// full header.
Naklad_1 TDmDocs::FieldsToZagNklDadez(const fb::Query& Q) {
  static const QStringList only = {"KOD", "DAT", "F1", "F2", "F3", "F4", "FLAG5", "H", "S_TIME", "N"};
  Naklad_1 r;
  // KURS is not in the list, so this 1 survives the read. Should KURS be added to the list, the
  // query's value would replace it.
  r.setKurs(1);
  fromFields(nklColumns(), QStringLiteral("NZ_"), r, Q, &only);
  return r;
}

Vdok_1 TDmDocs::FieldsToZagVnk(const fb::Query& Q) {
  Vdok_1 r;
  fromFields(vnkColumns(), QStringLiteral("VZ_"), r, Q);
  return r;
}

// The report queries return the 59 line columns (and the note); the
// further stored columns are read where the query has them (SELECT *).
void TDmDocs::FieldsToRecTl(const fb::Query& Q, Prihod_2& RecTl) {
  // The names picked with the flag true; the table's other columns, such as SNAC2_1, BOX1, LX and
  // PRIM, get false. Of the two arrays only SNAC1_3 is in the set. A column that the report
  // queries start or stop returning has to be moved in or out here.
  static const QSet<QString> reportSet = {
      "NAME8",  "VOL",    "DSERT",    "DT_R",      "NN",         "S",      "PST",    "KOL",    "KMP",    "CEN",
      "SUMM",   "CZ",     "CZG",      "CBUT",      "DT_PR",      "PNDS",   "PAKC",   "FBOX",   "SEK",    "NAME3",
      "NAME4",  "PNSP",   "KMP2",     "OPT",       "OPT2",       "OPT_N",  "OPT2_N", "PPNDS",  "PPAKC",  "PPNSP",
      "SN",     "SEK_N",  "PRV",      "ART1",      "ART2",       "ART3",   "SUB_GR", "TVUID",  "NAME5",  "NAME6",
      "NAME7",  "ORG_CODE", "SIZE_CODE", "COLOR_CODE", "OPT3",     "OPT4",   "OPT3_N", "OPT4_N", "MIN_KL", "DAT_REAL",
      "NAME",   "NAME61", "NAME62",   "MIP61",     "MIP62",      "VB",     "NAME51", "SNAC1_3"};
  // Kept between rows so that the picks are not built anew for each line read. The plan is not
  // const, and thread_local gives each thread its own, so threads reading at the same time do not
  // share one.
  static thread_local FieldPlan<Prihod_2> plan = [] {
    std::vector<FieldPlan<Prihod_2>::Pick> picks;
    // The loop variable must be a reference: the pick stores its address, and that of a copy would
    // dangle after the iteration.
    for (const auto& c : tlColumns()) {
      const QString name = QLatin1String(c.name);
      picks.push_back({&c, name, reportSet.contains(name)});
    }
    return FieldPlan<Prihod_2>(std::move(picks));
  }();
  // The record is not cleared first, unlike in FieldsToRecTlDadez. A caller reusing one record
  // over rows of differing shape should start from a fresh one, as the overload below does.
  plan.read(RecTl, Q);
}

Prihod_2 TDmDocs::FieldsToRecTl(const fb::Query& Q) {
  Prihod_2 r;
  FieldsToRecTl(Q, r);
  return r;
}

// For queries whose columns came from Cols.selectList. The alias there only qualifies the column
// in the SELECT, and the result column is still plain NN or KOL, hence the empty prefix. Fields
// outside the set keep a fresh record's values.
Prihod_2 TDmDocs::FieldsToRecTl(const fb::Query& Q, const TlColumnSet& Cols) {
  Prihod_2 r;
  fieldPlan(tlColumns(), QString(), &Cols.names()).read(r, Q);
  return r;
}

namespace {

// Clears every field of a line but the two that no table stores.
void clearLineKeepingUnstored(Prihod_2& r) {
  // Both values must be taken before the assignment below, which overwrites the whole record.
  const int16_t row = r.rowNum();
  // These bytes are reached by their offset in the record's raw data. The offset and length here
  // and in the setShortBytes call that puts them back must agree, and must follow the record's
  // layout if it changes.
  const QByteArray mera = rec::getShortBytes(r.data(), 263, 3);
  r = Prihod_2{};
  r.setRowNum(row);
  rec::setShortBytes(r.data(), 263, 3, mera);
}

}  // namespace

// Made for one record reused from row to row: clearing first keeps the previous line's values from
// showing through in columns this reader does not take, while the row number and the saved bytes
// carry over.
void TDmDocs::FieldsToRecTlDadez(const fb::Query& Q, Prihod_2& RecTl) {
  // PRIM is left out on purpose of the list, because not every query has it; it is handled after
  // the read. When it is absent or NULL the note stays as cleared, and otherwise it is cut to 250
  // characters, the length tlColumns gives it.
  static const QStringList only = {
      "NAME8", "VOL",    "DSERT",  "DT_R",   "NN",       "S",     "PST",      "KOL",       "KMP",        "CEN",
      "SUMM",  "CZ",     "CZG",    "CBUT",   "SNAC1_3",  "DT_PR", "PNDS",     "SEK",       "PNSP",       "KMP2",
      "OPT",   "OPT2",   "OPT_N",  "OPT2_N", "PPNDS",    "PPNSP", "SN",       "SEK_N",     "PRV",        "ART1",
      "ART2",  "ART3",   "SUB_GR", "TVUID",  "NAME5",    "NAME7", "ORG_CODE", "SIZE_CODE", "COLOR_CODE", "OPT3",
      "OPT4",  "OPT3_N", "OPT4_N", "MIN_KL", "DAT_REAL", "NAME",  "MIP61",    "MIP62",     "VB",         "NAME51"};
  // Has to come before the read, or it would wipe what was just read.
  clearLineKeepingUnstored(RecTl);
  fromFields(tlColumns(), QString(), RecTl, Q, &only);
  // The note is read only where the query has it.
  if (Q.hasField(QStringLiteral("PRIM")) && !Q.isNull(QStringLiteral("PRIM")))
    RecTl.setPrim(Q.asText(QStringLiteral("PRIM")).left(250));
}

Prihod_2 TDmDocs::FieldsToRecTlDadez(const fb::Query& Q) {
  Prihod_2 r;
  FieldsToRecTlDadez(Q, r);
  return r;
}

// A still shorter line than FieldsToRecTlDadez gives, also for a reused record. It takes no dates
// and does not look for the note, so the note is left cleared.
void TDmDocs::FieldsToRecTlSuperDadez(const fb::Query& Q, Prihod_2& RecTl) {
  static const QStringList only = {"VOL",    "NN",     "S",     "PST",   "KOL",   "KMP",      "CEN",   "SUMM",
                                   "CZ",     "CZG",    "SEK",   "KMP2",  "OPT",   "OPT2",     "OPT_N", "OPT2_N",
                                   "SEK_N",  "SUB_GR", "TVUID", "NAME5", "NAME7", "ORG_CODE", "OPT3",  "OPT4",
                                   "OPT3_N", "OPT4_N", "NAME",  "MIP61", "MIP62", "VB",       "NAME51"};
  clearLineKeepingUnstored(RecTl);
  // The four dates are not in the list, so they are set to the program's empty values here, after
  // the clearing that would undo them. DT_R and DT_PR are packed dates in tlColumns and take
  // EmptyPackDate, the other two EmptyDate. Adding a date to the list would let the query's value
  // replace its empty one.
  RecTl.setDsert(EmptyDate);
  RecTl.setDat_real(EmptyDate);
  RecTl.setDt_r(EmptyPackDate);
  RecTl.setDt_pr(EmptyPackDate);
  fromFields(tlColumns(), QString(), RecTl, Q, &only);
}

// Takes just the goods code, S, the quantity and CZG, and does not clear the record, so the
// caller's other fields stay. The query need not select more than these four.
void TDmDocs::FieldsToRecTlSale(const fb::Query& Q, Prihod_2& RecTl) {
  static const QStringList only = {"NN", "S", "KOL", "CZG"};
  fieldPlan(tlColumns(), QString(), &only).read(RecTl, Q);
}

// Reads a totals row by fixed names, so the query must alias its sums as SUM_CEN, SUM_SUM, SUM_CZ
// and SUM_CZG. Note that the second is SUM_SUM, although the line column itself is SUMM.
TRecItogSum TDmDocs::FieldsToRecItogSum(const fb::Query& Q) {
  TRecItogSum r;
  r.Itog_cen = Q.asDouble(QStringLiteral("SUM_CEN"));
  r.Itog_sum = Q.asDouble(QStringLiteral("SUM_SUM"));
  r.Itog_cz = Q.asDouble(QStringLiteral("SUM_CZ"));
  r.Itog_czg = Q.asDouble(QStringLiteral("SUM_CZG"));
  return r;
}

// From here on, readers of a single value for callers that need no record. They ask the query
// directly, without the column tables, so a renamed column must be changed here as well.
double TDmDocs::FieldsToTlCen(const fb::Query& Q) { return Q.asDouble(QStringLiteral("CEN")); }
double TDmDocs::FieldsToTlSum(const fb::Query& Q) { return Q.asDouble(QStringLiteral("SUMM")); }
double TDmDocs::FieldsToTlCz(const fb::Query& Q) { return Q.asDouble(QStringLiteral("CZ")); }
double TDmDocs::FieldsToTlCzg(const fb::Query& Q) { return Q.asDouble(QStringLiteral("CZG")); }
double TDmDocs::FieldsToTlKol(const fb::Query& Q) { return Q.asDouble(QStringLiteral("KOL")); }
double TDmDocs::FieldsToTlKmp2(const fb::Query& Q) { return Q.asDouble(QStringLiteral("KMP2")); }
int32_t TDmDocs::FieldsToTlS(const fb::Query& Q) { return Q.asInt(QStringLiteral("S")); }
double TDmDocs::FieldsToTlProcNDS(const fb::Query& Q) { return Q.asDouble(QStringLiteral("PNDS")); }
// ID is not among nklColumns, so FieldsToZagNkl does not bring it; a caller that needs the
// invoice's ID takes it from the same row with this.
int32_t TDmDocs::FieldsToNklID(const fb::Query& Q) { return Q.asInt(QStringLiteral("NZ_ID")); }
int32_t TDmDocs::FieldsToZagH(const fb::Query& Q) { return Q.asInt(QStringLiteral("NZ_H")); }
int32_t TDmDocs::FieldsToK_p(const fb::Query& Q) { return Q.asInt(QStringLiteral("PZ_K_P")); }
// The DOCS_ names are separate from the line's CEN and the totals' SUM_CEN, so a row can hold
// these figures beside the others without a clash.
double TDmDocs::FieldsToCen(const fb::Query& Q) { return Q.asDouble(QStringLiteral("DOCS_CEN")); }
double TDmDocs::FieldsToSum(const fb::Query& Q) { return Q.asDouble(QStringLiteral("DOCS_SUM")); }
double TDmDocs::FieldsToCz(const fb::Query& Q) { return Q.asDouble(QStringLiteral("DOCS_CZ")); }
double TDmDocs::FieldsToCzg(const fb::Query& Q) { return Q.asDouble(QStringLiteral("DOCS_CZG")); }

}  // namespace lmw
