#include "db/BazColumns.h"

#include "db/ColumnConv.h"

namespace lmw {

const std::vector<DocColumn<Baz>>& bazColumns() {
  using R = Baz;
  using C = DocConv;
  static const std::vector<DocColumn<R>> cols = {
      LMW_NUM("PS", C::Int, ps, setPs),
      LMW_NUM("MODEL", C::GoodsCode, model, setModel),
      LMW_NUM("P_C", C::Real, p_c, setP_c),
      LMW_NUM("KL", C::Real, kl, setKl),
      LMW_NUM("Z_C", C::Real, z_c, setZ_c),
      LMW_NUM("MIP", C::Real, mip, setMip),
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
      LMW_NUM("DAT_R", C::Packed, dat_r, setDat_r),
      LMW_NUM("S", C::Byte, s, setS),
      LMW_NUM("PRV", C::Byte, prv, setPrv),
      LMW_NUM("H", C::Short, h, setH),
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
      LMW_NUM("MIP2", C::Real, mip2, setMip2),
      // Never kept: written as 0 and cleared on reading.
      DocColumn<R>{"VZC", C::Real, 0, [](const R&) { return 0.0; }, [](R& r, double) { r.set_vzc(0); }, nullptr,
                   nullptr},
      DocColumn<R>{"VC", C::Real, 0, [](const R&) { return 0.0; }, [](R& r, double) { r.set_vc(0); }, nullptr,
                   nullptr},
      LMW_NUM("OPT", C::Real, opt, setOpt),
      LMW_NUM("OPT2", C::Real, opt2, setOpt2),
      LMW_NUM("PPNDS", C::Real, ppnds, setPpnds),
      LMW_NUM("PPAKC", C::Real, ppakc, setPpakc),
      LMW_NUM("PPNSP", C::Real, ppnsp, setPpnsp),
      LMW_NUM("SN", C::Int, sn, setSn),
      LMW_NUM("ART1", C::Flag, art1, setArt1),
      LMW_NUM("ART2", C::Byte, art2, setArt2),
      LMW_NUM("ART3", C::Byte, art3, setArt3),
      LMW_NUM("SUB_GR", C::Byte, sub_gr, setSub_gr),
      LMW_NUM("DAT_LP", C::Packed, dat_lp, setDat_lp),
      LMW_NUM("TVUID", C::Int, tvUID, setTvUID),
      LMW_TXT("NAME5", 30, name5, setName5),
      LMW_TXT("NAME6", 30, name6, setName6),
      LMW_TXT("NAME7", 10, name7, setName7),
      LMW_NUM("ORG_CODE", C::Int, org_code, setOrg_code),
      LMW_NUM("SIZE_CODE", C::Int, size_code, setSize_code),
      LMW_NUM("COLOR_CODE", C::Int, color_code, setColor_code),
      LMW_NUM("FLAG_PRICE", C::Flag, flag_price, setFlag_price),
      LMW_NUM("OPT3", C::Real, opt3, setOpt3),
      LMW_NUM("OPT4", C::Real, opt4, setOpt4),
      LMW_NUM("MIN_KL", C::Real, min_kl, setMin_kl),
      LMW_NUM("LX", C::Real, Lx, setLx),
      LMW_NUM("LY", C::Real, Ly, setLy),
      LMW_NUM("LZ", C::Real, Lz, setLz),
      LMW_NUM("DAT_REAL", C::Date, dat_real, setDat_real),
      LMW_TXT("NAME", 120, name, setName),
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

const QStringList& bazKeyColumns() {
  static const QStringList k = {"MODEL", "PS",   "Z_C",  "P_C",      "DAT_R",     "CBUT",       "DT_PR", "SEK", "OPT",
                                "OPT2",  "OPT3", "OPT4", "ORG_CODE", "SIZE_CODE", "COLOR_CODE", "LX",    "LY",  "LZ"};
  return k;
}

const QStringList& bazDescriptiveColumns() {
  static const QStringList d = {
      "MIP",     "NAME8",   "VOL",     "DSERT",   "SNAC2_1", "SNAC2_2", "SNAC2_3", "SNAC2_4", "SNAC2_5", "SNAC2_6",
      "SNAC2_7", "NAME2",   "S",       "PRV",     "SNAC1_1", "SNAC1_2", "SNAC1_3", "SNAC1_4", "SNAC1_5", "SNAC1_6",
      "SNAC1_7", "PNDS",    "PAKC",    "FBOX",    "NAME3",   "NAME4",   "PNSP",    "MIP2",    "PPNDS",   "PPAKC",
      "PPNSP",   "SN",      "DAT_LP",  "NAME5",   "NAME6",   "NAME7",   "MIN_KL",  "DAT_REAL", "NAME",   "NAME_FS",
      "NAME61",  "NAME62",  "MIP61",   "MIP62",   "VB",      "NAME51"};
  return d;
}

}  // namespace lmw
