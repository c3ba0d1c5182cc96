#include "reports/analytics/misc/ChCen.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <optional>

#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "db/dm/Docs.h"
#include "db/dm/Reports.h"
#include "db/docs/KeptHeadLines.h"
#include "model/clients/KlientLookup.h"
#include "reports/analytics/AnalyticsStorage.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"

namespace lmw::reports {

void TRepChCen::FindRePr(const QString& text) {
  Rows.clear();
  Search = text.trimmed().toUpper();
  if (Search.isEmpty()) return;
  analyticsStorage().RevaluationSearch(*this);
}

bool TRepChCen::Qualifies(const Vdok_1& h) const { return h.n() >= 1 && h.f1() && h.hi() == h.hp(); }

double TRepChCen::SumOf(const std::vector<Prihod_2>& lines) const {
  double sum = 0;
  for (const Prihod_2& t : lines)
    if (TrimStrMode(t.name(), 5).toUpper().contains(Search)) sum += (t.czg() - t.cen()) * t.kol();
  return sum;
}

void TRepChCen::AddAct(const Vdok_1& h, int32_t pos, double sum) {
  if (std::fabs(sum) <= 0.01) return;
  const QString name = NameKl(h.hp(), false).left(50);
  TZagVnk r = TZagVnk::CreateNew(h, pos, sum, name, NameKl(h.hi(), false).left(50));
  // By date; an act of the same date goes after the ones found before.
  const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
  auto it = std::upper_bound(Rows.begin(), Rows.end(), d, [](TDateTime x, const TZagVnk& e) {
    return x < EncodeDateSafe(e.Rec.d(), e.Rec.m(), e.Rec.g());
  });
  Rows.insert(it, r);
}

QString TRepChCen::CellText(const TZagVnk& r, int row, int col) {
  switch (col) {
    case 0:
      return QString::number(row + 1);
    case 1:
      return QString::number(r.Rec.n());
    case 2:
      return FormatDateTimeSettings(globals().ShortDateFormat, EncodeDateSafe(r.Rec.d(), r.Rec.m(), r.Rec.g()),
                                    DefaultFormatSettings());
    case 3:
      return FmtNumDash(1, 2, r.Sum).trimmed();
    case 4:
      return r.StPl;
    default:
      return {};
  }
}

template <>
void AnalyticsStorageSide<StoreSide::File>::RevaluationSearch(TRepChCen& r) {
  // The lock is given back on every way out.
  FlatStoreLocker lock(FlatLockRead);
  const FileTable& ft = fileTable();
  const qint64 n = QFileInfo(ft.vz_a.path).size() / Vdok_1::kSize;
  int32_t i = 0;
  forEachDocument<Vdok_1>(ft.vz_a.path, ft.vt_a.path, [&](const Vdok_1& h, auto lines) {
    if (r.progress) r.progress(int(i), int(n));
    const int32_t pos = i++;
    if (!r.Qualifies(h)) return;
    r.AddAct(h, pos, r.SumOf(lines()));
  });
}

template <>
void AnalyticsStorageSide<StoreSide::Sql>::RevaluationSearch(TRepChCen& r) {
  TDmReports& dm = DataModReports();
  if (r.progress) r.progress(30, 100);
  // The acts, then the lines of every act in one statement of the same
  // transaction rather than one an act. They come act by act in the acts'
  // table order, each act's in stored order: an act is summed and placed
  // when the next one's lines begin, so sums and the order of acts of one
  // date are as a walk act by act gives them. An act without lines sums to
  // 0 and is not listed either way.
  std::optional<int32_t> id;
  Vdok_1 act;
  std::vector<Prihod_2> lines;
  auto hand = [&] {
    if (id) r.AddAct(act, *id, r.SumOf(lines));
    lines.clear();
  };
  // What SumOf reads of a line.
  static const TlColumnSet kSummed = {"NAME", "KOL", "CEN", "CZG"};
  forEachKeptHeadLine<Vdok_1>(
      dm.SelectRepVnkAllNoBuf(), QStringLiteral("VZ_ID"),
      [&](const fb::Query& z) -> std::optional<Vdok_1> {
        Vdok_1 h = TDmDocs::FieldsToZagVnk(z);
        if (!r.Qualifies(h)) return std::nullopt;
        return h;
      },
      kSummed, [&](fb::Transaction& T, const TlColumnSet& c) { return dm.SelectRepVnkTlAllTrans(T, true, c); },
      [&](int32_t lineId, const Vdok_1& h, const Prihod_2& t) {
        if (id != lineId) {
          hand();
          id = lineId;
          act = h;
        }
        lines.push_back(t);
      });
  hand();
}

}  // namespace lmw::reports
