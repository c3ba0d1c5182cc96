#include "exchange/makers/familyc/StoreSaleSets.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/StoreSide.h"
#include "base/text/StrUtils.h"
#include "common/office/ReportFrame.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/familyb/KvirtSaleSet.h"
#include "model/RowHelpers.h"
#include "model/ShortText.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/KeptThreads.h"
#include "reports/framework/AmountTexts.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepGrid.h"
#include "shell/ParamRec.h"
#include "store/NamedLists.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::maker {

namespace store_sale_sets {
namespace {

QString piece(const QString& s, int w) { return s.left(w).leftJustified(w); }

void setPeriod(MakerRun& run) {
  const TParamRec& p = CurParamRec();
  run.datb = EncodeDateSafe(p.db, p.mb, p.gb);
  run.date = ConditionsEndDate();
}

// The store's sales invoices of the run under its read lock, in every mode.
void forEachStoreSale(MakerRun& run, const SaleHeadLineFn& fn) {
  FlatStoreLocker lock(1);
  if (run.progress) run.progress(0, 1, 1, 1);
  MakerRepStorageSide<StoreSide::File> file;
  file.ForEachSaleHeadLine(run, fn);
}

// A text's first w characters, padded with blanks to w, in Windows-1251
// (the code page gives each character one byte of its own, so the line's
// bytes are its pieces' bytes one after another).
void appendPiece(std::string& out, const QString& s, int w) {
  const qsizetype k = std::min<qsizetype>(s.size(), w);
  const size_t at = out.size();
  out.resize(at + size_t(w), ' ');
  cp::toCp1251(QStringView(s).left(k), out.data() + at);
}

struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
};

// The window's grid of Filvan's rows: the buyer's four fields, the goods
// name and the two figures' texts of each.
void fillFilvanGrid(reports::RepGrid& g, const FilvanRows& rows, const std::vector<QString>& kols,
                    const std::vector<QString>& sums) {
  const int n = static_cast<int>(rows.rows.size());
  g.resize(n + 1, 8);
  g.fixedCols = 1;
  g.fixedRows = 1;
  g.widthsPx = {20, 150, 150, 100, 100, 200, 70, 70};
  const char* heads[] = {"",
                         "Наименование контрагента",
                         "Точка доставки(адрес)",
                         "Район точки доставки",
                         "Тип точки доставки",
                         "Наименование номеннклатуры",
                         "Кол-во,шт",
                         "Выручка,руб"};
  for (int c = 0; c < 8; ++c) g.cell(c, 0) = QString::fromUtf8(heads[c]);
  for (int i = 0; i < n; ++i) {
    const FilvanRows::Row& r = rows.rows[size_t(i)];
    const TRecSaleR& c = rows.clients[r.client];
    g.cell(1, i + 1) = c.Name;
    g.cell(2, i + 1) = c.Adres;
    g.cell(3, i + 1) = c.Cell;
    g.cell(4, i + 1) = c.Vid;
    g.cell(5, i + 1) = rows.names[r.name];
    g.cell(6, i + 1) = kols[size_t(i)];
    g.cell(7, i + 1) = sums[size_t(i)];
  }
}

}  // namespace
}  // namespace store_sale_sets

FilvanRows ReadFilvanRows(MakerRun& run) {
  using namespace store_sale_sets;
  FilvanRows out;
  KlCardCache cards;
  // Each buyer's fields are read from its card once for all its lines, and
  // each goods name decoded once for all the lines that bear its bytes.
  std::unordered_map<int32_t, uint32_t> clients;
  std::unordered_map<std::string, uint32_t, NameHash, std::equal_to<>> names;
  int32_t lastKod = 0;
  uint32_t lastClient = ~0u;
  forEachStoreSale(run, [&](TDateTime, const Naklad_1& z, const Prihod_2& t) {
    if (lastClient == ~0u || z.kod() != lastKod) {
      auto [it, added] = clients.try_emplace(z.kod(), uint32_t(out.clients.size()));
      if (added) {
        const TRecSaleR& c = out.clients.emplace_back(TRecSaleR::OfClient(cards.card(z.kod())));
        std::string& b = out.clientBytes.emplace_back();
        appendPiece(b, c.Name, 50), b += ' ';
        appendPiece(b, c.Adres, 50), b += ' ';
        appendPiece(b, c.Cell, 20), b += ' ';
        appendPiece(b, c.Vid, 20), b += ' ';
      }
      lastKod = z.kod();
      lastClient = it->second;
    }
    const std::string_view bytes = t.nameView();
    auto name = names.find(bytes);
    if (name == names.end()) {
      name = names.emplace(std::string(bytes), uint32_t(out.names.size())).first;
      appendPiece(out.nameBytes.emplace_back(), out.names.emplace_back(t.name()), 50);
    }
    // The figures as TRecSaleR::SetLine makes them.
    out.rows.push_back({lastClient, name->second, t.kol(), R48(static_cast<long double>(t.kol()) * t.czg())});
  });
  return out;
}

void WriteFilvanSet(MakerRun& run) {
  using namespace store_sale_sets;
  setPeriod(run);
  FilvanRows rows;
  {
    // In file mode a kept copy of the data may be read instead, when the
    // operator says so; back to the working folders before the print file.
    reports::RepCopySwitch copy;
    if (!run.FlagAutoRep) copy.UseCopy();
    rows = ReadFilvanRows(run);
  }
  BeginSalesPrint(run, QStringLiteral(" Отчет по продажам"), 0);
  TextReportFile& f = RepTextFile();
  RepTextLine();
  RepTextLine(QStringLiteral("Наименование контрагента").rightJustified(51) +
              QStringLiteral("Точка доставки(адрес)").rightJustified(51) +
              QStringLiteral("Район точки доставки").rightJustified(21) +
              QStringLiteral("Тип точки доставки").rightJustified(21) +
              QStringLiteral("Наименование номеннклатуры").rightJustified(51) +
              QStringLiteral("Кол-во,шт").rightJustified(12) + QStringLiteral("Выручка,руб").rightJustified(12));
  RepTextLine();
  auto kol = [](double x) { return FmtKolType(12, 2, QStringLiteral("f"), x); };
  auto sum = [](double x) { return FmtNumDash(12, 2, x); };
  // Each row's two figures are made once for the print and the grid, and
  // each value's text once for all the rows that bear it (quantities and
  // sums repeat).
  const size_t n = rows.rows.size();
  std::vector<QString> kols(n), sums(n);
  {
    reports::AmountTexts<QString> kolTexts, sumTexts;
    for (size_t i = 0; i < n; ++i) {
      kols[i] = kolTexts.of(rows.rows[i].Kol, kol);
      sums[i] = sumTexts.of(rows.rows[i].Sum, sum);
    }
  }
  // The grid is made beside the print, into a grid of its own: a print that
  // cannot be written leaves the window's last grid.
  reports::RepGrid grid;
  {
    sys::Beside beside = sys::Beside::orHere([&] { fillFilvanGrid(grid, rows, kols, sums); });  // its error raised once the print is written
    // A line is its buyer's bytes, its name's and its figures', put together
    // in one kept buffer and written a megabyte at a time.
    std::string bytes;
    bytes.reserve((1 << 20) + 1024);
    for (size_t i = 0; i < n; ++i) {
      const FilvanRows::Row& r = rows.rows[i];
      bytes += rows.clientBytes[r.client];
      bytes += rows.nameBytes[r.name];
      for (const QString* v : {&kols[i], &sums[i]}) {
        const size_t at = bytes.size();
        bytes.resize(at + size_t(v->size()));
        cp::toCp1251(*v, bytes.data() + at);
      }
      bytes += "\r\n";
      if (bytes.size() >= (1 << 20) || i + 1 == n) {
        f.writeBytes(bytes.data(), qsizetype(bytes.size()));
        bytes.clear();
      }
    }
    f.close();
    beside.join();
  }
  run.ownPrintFile = true;
  run.grid = std::move(grid);
}

std::vector<TRecNorvelSale> ReadNorvelRows(MakerRun& run) {
  bool ok = false;
  int32_t kodPst = run.settings.value("KodPst").trimmed().toInt(&ok);
  if (!ok) kodPst = -1;
  // The catalogue: the last card of a code in the file wins.
  std::map<QString, Baz> cards;
  KlCardCache kl;
  // Ordered by manager, client, goods; the totals' -10 put them first.
  std::map<std::tuple<int32_t, int32_t, int32_t>, TRecNorvelSale> rows;
  {
    FlatStoreLocker lock(1);
    if (run.progress) run.progress(0, 1, 1, 1);
    MakerRepStorageSide<StoreSide::File> file;
    file.NewestCards([&](const QString& code, const Baz& b) { cards.emplace(code, b); });
    file.ForEachSaleHeadLine(run, [&](TDateTime, const Naklad_1& z, const Prihod_2& line) {
      if (!GroupPasses(run.GrSet, line.s())) return;
      if (kodPst != -1 && line.pst() != kodPst) return;
      Prihod_2 t = line;
      const int32_t code = TruncCode(t.nn());
      auto card = cards.find(QString::number(code));
      if (card != cards.end()) {
        t.setName(card->second.name());
        t.setKmp2(card->second.mip2());
      }
      const int32_t M = kl.card(z.kod()).MCode();
      for (const auto& key :
           {std::make_tuple(M, z.kod(), code), std::make_tuple(M, z.kod(), -10), std::make_tuple(M, -10, -10)}) {
        auto it = rows.find(key);
        if (it == rows.end())
          it = rows.emplace(key, TRecNorvelSale::CreateNew(std::get<0>(key), std::get<1>(key), std::get<2>(key), t))
                   .first;
        it->second.ItKol += t.kol();
        it->second.ItSum += t.kol() * t.czg();
        it->second.ItVes += t.kol() * t.kmp2();
      }
    });
  }
  std::vector<TRecNorvelSale> out;
  const NamedLists& nl = namedLists();
  for (auto& [key, r] : rows) {
    if (r.CodeT != -10) {
      auto card = cards.find(QString::number(r.CodeT));
      if (card != cards.end()) r.NameT = ShortText(card->second.name(), 100);
    } else if (r.CodeKl == -10) {
      r.NameT = QStringLiteral("Менеджер : ") +
                (r.CodeMg >= 1 && r.CodeMg <= 200 ? ListEntryName(nl.ManagerNames, r.CodeMg) : QStringLiteral("(нет)"));
    } else if (r.CodeKl > 1000) {
      r.NameT = ShortText(NameKl(r.CodeKl, false), 100);
    }
    out.push_back(r);
  }
  return out;
}

void WriteNorvelSet(MakerRun& run) {
  using namespace store_sale_sets;
  setPeriod(run);
  const std::vector<TRecNorvelSale> rows = ReadNorvelRows(run);
  BeginSalesPrint(run, QStringLiteral(" Отчет по продажам"), 0);
  TextReportFile& f = RepTextFile();
  if (run.settings.value("CBoxSelKl") == QLatin1String("1")) {
    const int32_t pst = run.settings.value("KodPst").trimmed().toInt();
    Pk card;
    AttrKS(pst, card);
    RepTextLine(QStringLiteral(" только товары поставщика ") + card.name() + QLatin1Char('/') + QString::number(pst) +
                QLatin1Char('/'));
  }
  RepTextLine();
  RepTextLine(QStringLiteral("Наименование").rightJustified(51) + QStringLiteral("Кол-во").rightJustified(12) +
              QStringLiteral("Вес,кг").rightJustified(12) + QStringLiteral("Сумма").rightJustified(12));
  RepTextLine();
  for (const TRecNorvelSale& r : rows)
    RepTextLine(piece(r.NameT, 50) + QLatin1Char(' ') + FmtNumDash(12, 2, r.ItKol) + FmtNumDash(12, 2, r.ItVes) +
                FmtNumDash(12, 2, r.ItSum));
  f.close();
  run.ownPrintFile = true;
  reports::RepGrid& g = run.grid;
  g.clear();
  const int n = static_cast<int>(rows.size());
  g.resize(n + 1, 5);
  g.fixedCols = 1;
  g.fixedRows = n > 0 ? 1 : 0;
  g.widthsPx = {20, 250, 70, 70, 70};
  const char* heads[] = {"", "Наименование", "Кол-во", "Вес,кг", "Сумма"};
  for (int c = 0; c < 5; ++c) g.cell(c, 0) = QString::fromUtf8(heads[c]);
  for (int i = 0; i < n; ++i) {
    const TRecNorvelSale& r = rows[size_t(i)];
    g.cell(1, i + 1) = TrimStrMode(r.NameT, 5);
    g.cell(2, i + 1) = FmtNumDash(12, 2, r.ItKol);
    g.cell(3, i + 1) = FmtNumDash(12, 2, r.ItVes);
    g.cell(4, i + 1) = FmtNumDash(12, 2, r.ItSum);
  }
}

}  // namespace lmw::maker
