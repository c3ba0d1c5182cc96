// The processing journal's picking on the database: pickers set by the
// goods groups' marks, the pickers dialog's result, the goods-group text.
#include <exception>

#include "db/QueryWalk.h"
#include "db/dm/Docs.h"
#include "db/dm/SalesForce.h"
#include "logistics/LogisticsStorageImpl.h"
#include "logistics/NStep.h"
#include "platform/fb/Query.h"
#include "store/NamedLists.h"

namespace lmw {

// A failed query gives three zeros, which SetNab12 reads as "no group to pick", so the invoice
// gets no picker.
void SqlLogisticsStorage::nab12Counts(int32_t id, int& all, int& mark1, int& mark2) {
  all = mark1 = mark2 = 0;
  try {
    forEachRow(DataModDocs().SelectNklGrSet12(id), nullptr, [&](fb::Query& q) {
      all = q.asInt(QStringLiteral("RCOUNT"));
      mark1 = q.asInt(QStringLiteral("RCOUNT_1"));
      mark2 = q.asInt(QStringLiteral("RCOUNT_2"));
    });
  } catch (const std::exception&) {
    all = mark1 = mark2 = 0;
  }
}

void SqlLogisticsStorage::setNabor(int32_t doc, int32_t stage, int32_t picker) {
  DataModSalesForce().InsertNabor(doc, stage, picker, 1);
}

QString SqlLogisticsStorage::groupText(int32_t id) {
  const TDataModCore::TGrSet set = DataModDocs().SelectNklGrSet(id);
  QString s;
  // Group g is bit g % 8 of byte g / 8: group 10 is bit 2 of byte 1.
  for (int g = 1; g <= 200; ++g)
    if (set[size_t(g / 8)] >> (g % 8) & 1) s += GrupNameStr(g) + QStringLiteral(" / ");
  return s.left(100);
}

// Fills only invoices without any picker and gives the number filled. A picker is set when all
// groups of the invoice carry his mark: with 3 groups, 3 marks give the code and 2 marks give
// none.
int TNStep::SetNab12(int nab1, int nab2, TDateTime now) {
  LogisticsStorage& st = logisticsStorage();
  int given = 0;
  for (size_t i = 0; i < Rows.size(); ++i) {
    TRecNCar& r = Rows[i];
    if (!r.StNab.isEmpty() || r.Rec.st_1() != 0) continue;
    int all = 0, m1 = 0, m2 = 0;
    st.nab12Counts(r.Pos, all, m1, m2);
    int code = 0;
    if (all > 0 && m1 == all && nab1 >= 1 && nab1 <= 200) code = nab1;
    if (all > 0 && m2 == all && nab2 >= 1 && nab2 <= 200) code = nab2;  // it wins when both apply
    if (code == 0) continue;
    r.Rec.setSt_1(uint8_t(code));
    r.Rec.setTst_1(now);
    // The stages are written only after the invoice itself is stored, so a failed save leaves none
    // behind.
    if (!SaveRec(i, QStringLiteral("st_1"), QStringLiteral("tst_1"))) continue;
    st.setNabor(r.Rec.n(), 1, code);
    // Stage 1 got the picker above; the other three are written with picker 0.
    for (int stage : {2, 3, 4}) st.setNabor(r.Rec.n(), stage, 0);
    ++given;
  }
  return given;
}

// Reads the pickers' names again after the dialog, at most 100 characters, and stores the row.
bool TNStep::PickersChosen(size_t row) {
  if (row >= Rows.size()) return false;
  Rows[row].StNab = logisticsStorage().pickersOf(Rows[row].Rec.n()).left(100);
  return SaveRec(row, QStringLiteral("st_1"), QStringLiteral("tst_1"));
}

const QString& TNStep::GroupText(size_t row) {
  static const QString none;
  if (row >= Rows.size()) return none;
  TRecNCar& r = Rows[row];
  // Read on first use and then kept in the row; an empty text is asked for again at each call. The
  // result refers to the row's own string, so it lasts only as long as the row does.
  if (SqlMode && r.StTovGrup.trimmed().isEmpty()) r.StTovGrup = logisticsStorage().groupText(r.Pos);
  return r.StTovGrup;
}

}  // namespace lmw
