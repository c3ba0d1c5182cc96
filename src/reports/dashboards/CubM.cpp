/*
 * Sums sold quantities per goods code and sale date and lays them out as a grid of goods against
 * dates. Work checks the price file, clears the last run and hands RunTwin two loaders, one over
 * document files and one over a query; both feed AddLine. StGRep owns the cells, cellAt_ finds
 * them by a hashed key, and each ListD entry becomes a date column. DopWork must follow the
 * loading, and PrintGrid must follow DopWork.
 */
#include "reports/dashboards/CubM.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <cstring>

#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlCondOnce.h"
#include "clients/KlientDir.h"
#include "common/AccessChecks.h"
#include "db/dm/Docs.h"
#include "db/dm/Reports.h"
#include "goods/price/PriceSetFiles.h"
#include "model/RowHelpers.h"
#include "model/journals/OperList.h"
#include "platform/fb/Query.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepStorage.h"
#include "reports/sales/SalesText.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsPrices.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

using namespace salestext;

namespace {
// Puts the code in the upper half and mixes in the date as rounded whole seconds: 45000.0 gives
// 3888000000. Two different pairs can share a key, so a hit has to be checked against the cell's
// own NN and Dat.
uint64_t cellKey(int32_t nn, TDateTime d) {
  int64_t day = int64_t(std::floor(d * 86400.0 + 0.5));
  return (uint64_t(uint32_t(nn)) << 32) ^ uint64_t(day) * 0x9E3779B97F4A7C15ull;
}

bool headerPasses(const TRepCubM& r, const KlCondOnce& klPasses, const Naklad_1& h) {
  if (globals().UserRep && !operList().IsAccessR(KlientDir().RightKl(h.h()), h.h(), false)) return false;
  if (r.SelSh != -1 && h.h() != r.SelSh) return false;
  return TestAccessKl(h.kod()) && klPasses(h.kod());
}
}  // namespace

QStringList TRepCubM::SpecNames() {
  QDir().mkpath(goods::PriceSetDir());
  return QStringList{QStringLiteral("(нет)")} + goods::ListPriceSetNames();
}

QString TRepCubM::SpecPath() const { return goods::PriceSetDir() + QLatin1Char('/') + SpecName + QStringLiteral(".prc"); }

bool TRepCubM::Work() {
  // "(нет)" names no file, and a file may have gone since the list was made.
  if (SpecName == QStringLiteral("(нет)") || !QFileInfo(SpecPath()).isFile()) {
    ShowMessage({QStringLiteral("Ошибка"), QStringLiteral("Отсутствует файл спецификации !"), MsgIcon::Error});
    return false;
  }
  // ListD and cellAt_ hold bare pointers to the cells freed here, so all are emptied together
  // before anything is looked up.
  StGRep.clear();
  cellAt_.clear();
  ListT.clear();
  ListTF.clear();
  ListD.clear();
  const TParamRec& p = ParamRec();
  SelCode = p.k;
  SelSet = p.k_set;
  SelSh = p.h;
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  ProgressHide hide{progress};
  if (progress) progress(1, 0);
  repStorage().RunTwin(
      [&] {
        RepCopySwitch copy;
        copy.UseCopy();
        // Held over both steps, so the price list and the documents are read under one lock;
        // declared after copy, it is released before copy ends.
        FlatStoreLocker lock(FlatLockRead);
        LoadPr();
        SetNkFile();
      },
      [&] {
        {
          FlatStoreLocker lock(FlatLockRead);
          LoadPr();
        }
        SetNkSQL();
      });
  DopWork();
  PrintGrid();
  return true;
}

void TRepCubM::LoadPr() {
  TypedFile<TPrice> f(SpecPath());
  f.open();
  const qint64 n = f.count();
  for (const TPrice& r : f.readMany(0, n)) {
    // ListT keeps repeats and file order for the grid's rows; ListTF answers whether a sold code
    // belongs to the list.
    ListT.push_back(TPriceRec::Create01(r));
    ListTF.insert(TruncInt32(r.NN()));
  }
  f.close();
}

void TRepCubM::AddLine(TDateTime d, double nn, double kol) {
  const int32_t code = TruncInt32(nn);
  // emplace either reserves the key with a null pointer or returns the cell already there. Lines
  // of 3 and 2.5 for one code and date take both ways: the first makes a cell, the second adds to
  // it, giving 5.5.
  auto [it, fresh] = cellAt_.emplace(cellKey(code, d), nullptr);
  if (fresh || it->second->NN != code || it->second->Dat != d) {
    TRecCubM* found = nullptr;
    // The key belongs to another pair, so this cell can exist only in StGRep and is looked for
    // there; a new one made now stays out of the map.
    if (!fresh)
      for (auto& c : StGRep)
        if (c->NN == code && c->Dat == d) found = c.get();
    if (!found) {
      auto c = std::make_unique<TRecCubM>();
      c->NN = code;
      c->Dat = d;
      found = c.get();
      StGRep.push_back(std::move(c));
      if (fresh) it->second = found;
    }
    found->Kol = R48(found->Kol + static_cast<long double>(kol));
    return;
  }
  it->second->Kol = R48(it->second->Kol + static_cast<long double>(kol));
}

void TRepCubM::SetNkFile() {
  HeaderGauge gauge(progress, fileTable().nz_a.path, Naklad_1::kSize);
  const KlCondOnce klPasses(SelCode, SelSet);
  forEachDocument<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path, [&](const Naklad_1& h, auto lines) {
    gauge.next();
    if (!counts(h)) return;
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    // datb is included and date is not: a range from 1 to 5 March takes the 1st to the 4th. Lines
    // are asked for only after the header passes.
    if (!(datb <= d && d < date) || !headerPasses(*this, klPasses, h)) return;
    for (const Prihod_2& t : lines())
      if (IsGrupRight(t.s()) && ListTF.count(TruncInt32(t.nn()))) AddLine(d, t.nn(), t.kol());
  });
}

void TRepCubM::SetNkSQL() {
  const std::set<int> none;
  fb::Query* z = opened(DataModReports().SelectRepNklNoBuf(datb, date, -1, 1000, -1, -1, QString(), QString(),
                                                           groupBits(none), groupBits(none), true, false, nullptr,
                                                           false, false));
  if (!z) return;
  if (progress) progress(1, 10);
  const KlCondOnce klPasses(SelCode, SelSet);  // the rows are lines: a buyer's comes many times
  while (!z->eof()) {
    const Naklad_1 h = TDmDocs::FieldsToZagNkl(*z);
    if (headerPasses(*this, klPasses, h)) {
      const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(*z);
      if (ListTF.count(TruncInt32(t.nn()))) AddLine(EncodeDateSafe(h.d(), h.m(), h.g()), t.nn(), t.kol());
    }
    z->next();
  }
  z->close();
}

void TRepCubM::DopWork() {
  ListD.clear();
  // Year-first text sorts as dates do: 20240131 comes before 20240201. Any cell of the day will
  // serve, as PrintGrid reads just its Dat.
  for (const auto& c : StGRep) ListD.add(FormatDateTimeSettings(QStringLiteral("yyyyMMdd"), c->Dat, DefaultFormatSettings()), c.get());
}

QString TRepCubM::GetInfo(int32_t FindNN, TDateTime FindDat) const {
  const auto f = cellAt_.find(cellKey(FindNN, FindDat));
  if (f == cellAt_.end()) return QString();  // every cell made is under its key: none sold that day
  const TRecCubM* c = f->second->NN == FindNN && f->second->Dat == FindDat ? f->second : nullptr;
  if (!c) {
    // Another cell's key: the cells are looked through.
    ++cellsWalks_;
    for (const auto& x : StGRep)
      if (x->NN == FindNN && x->Dat == FindDat) c = x.get();
  }
  return c ? FmtKolType(10, 2, QStringLiteral("f"), c->Kol) : QString();
}

void TRepCubM::PrintGrid() {
  std::vector<const TRecCubM*> dates;
  for (const auto& [key, c] : ListD) dates.push_back(c);
  // Two leading columns and two heading rows are added: 3 dates and 10 goods make 5 columns and 12
  // rows. resize takes rows first, while cell takes the column first.
  const int cols = int(dates.size()) + 2, rows = int(ListT.size()) + 2;
  StGrid = RepGrid{};
  StGrid.resize(rows, cols);
  StGrid.widthsPx.assign(size_t(cols), 65);
  StGrid.setWidth(0, 20);
  StGrid.setWidth(1, 170);
  StGrid.fixedRows = 2;
  StGrid.fixedCols = 1;
  RowObj.assign(size_t(rows), 0);
  StGrid.cell(1, 0) = QStringLiteral("Дата продажи");
  StGrid.cell(1, 1) = QStringLiteral("Наименование товара");
  const TFormatSettings& fs = DefaultFormatSettings();
  for (size_t c = 0; c < dates.size(); ++c)
    StGrid.cell(int(c) + 2, 0) = FormatDateTimeSettings(fs.ShortDateFormat, dates[c]->Dat, fs);
  for (size_t r = 0; r < ListT.size(); ++r) {
    const int32_t code = TruncInt32(ListT[r].Rec.NN());
    RowObj[r + 2] = code;
    StGrid.cell(1, int(r) + 2) = TrimStrMode(ListT[r].Rec.Name(), 5);
    // The lookup goes by code, so goods listed twice show the same total in both rows.
    for (size_t c = 0; c < dates.size(); ++c) StGrid.cell(int(c) + 2, int(r) + 2) = GetInfo(code, dates[c]->Dat);
  }
}

}  // namespace lmw::reports
