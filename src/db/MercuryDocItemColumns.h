#pragma once
// The columns of a veterinary document's line in the local file, in the
// table's order, each with the line's field it holds and how that field is
// kept there: the table is made, written and read by this one list.
#include <cstdint>
#include <string_view>

#include "base/dates/DateTime.h"
#include "model/exchange/RecMercuryOst.h"

namespace lmw {

// A document line with its texts already in their stored form (UTF-8,
// TDataModSQLite::QuoteLocalUtf8's bytes), seen where the caller keeps
// them until the line is written: a build writes lines of texts it read
// from the cache itself, with no text made for them.
struct TLocalDocItem {
  int32_t DocNom = 0;
  std::string_view TovGUID, TovName, TovMeraGUID;
  TDateTime TovProdDat = 0, TovExpDat = 0;
  double TovKf = 1, Kol = 0;
  int32_t LocalCode = 0;
  std::string_view LocalName, LocalBarCode;
  TDateTime LocalDatR = 0;
  std::string_view DocGUID;
  int32_t InfoTST = 0, InfoCE = 0;
  std::string_view InfoMark, InfoPack, InfoGUID, SubProductGUID;
};

// A date is kept as its text, a quantity or a factor as a real at three
// decimals.
enum class LocalKind { Int, Text, Date, Real3 };

// f(name, kind, field) for each column; field is the line's member (an
// int32_t, a text or a double), const where the line is; the line is a
// TRecMercuryDocItem or a TLocalDocItem.
template <class Line, class F>
void ForEachDocItemColumn(Line& r, F&& f) {
  f("DOC_NOM", LocalKind::Int, r.DocNom);
  f("TOV_GUID", LocalKind::Text, r.TovGUID);
  f("TOV_NAME", LocalKind::Text, r.TovName);
  f("TOV_MERA_GUID", LocalKind::Text, r.TovMeraGUID);
  f("TOV_PROD_DAT", LocalKind::Date, r.TovProdDat);
  f("TOV_EXP_DAT", LocalKind::Date, r.TovExpDat);
  f("TOV_KF", LocalKind::Real3, r.TovKf);
  f("KOL", LocalKind::Real3, r.Kol);
  f("LOCAL_CODE", LocalKind::Int, r.LocalCode);
  f("LOCAL_NAME", LocalKind::Text, r.LocalName);
  f("LOCAL_BAR_CODE", LocalKind::Text, r.LocalBarCode);
  f("LOCAL_DAT_R", LocalKind::Date, r.LocalDatR);
  f("DOC_GUID", LocalKind::Text, r.DocGUID);
  f("INFO_TST", LocalKind::Int, r.InfoTST);
  f("INFO_CE", LocalKind::Int, r.InfoCE);
  f("INFO_MARK", LocalKind::Text, r.InfoMark);
  f("INFO_PACK", LocalKind::Text, r.InfoPack);
  f("INFO_GUID", LocalKind::Text, r.InfoGUID);
  f("SUBPRODUCT_GUID", LocalKind::Text, r.SubProductGUID);
}

}  // namespace lmw
