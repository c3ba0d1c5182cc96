#include "reports/stock/orders/ZakMin.h"

#include <QDate>
#include <QByteArray>
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <utility>

#include "base/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "common/GoodsNames.h"
#include "common/Utilities.h"
#include "db/dm/Goods.h"
#include "db/QueryWalk.h"
#include "platform/sys/Clock.h"
#include "reports/stock/StockNowText.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"

namespace lmw::reports {

bool TRepMinKl::InSetSh(int j) const {
  const bool any = std::any_of(SetSh.begin(), SetSh.end(), [](uint8_t b) { return b != 0; });
  return !any || (j >= 0 && j <= 103 && (SetSh[size_t(j / 8)] >> (j % 8)) & 1);
}

size_t TRepMinKl::row(const Baz& b, int32_t size) {
  // -0 and +0 are one code, as a comparison of the reals takes them.
  const double nn = b.model() + 0.0;
  uint64_t bits;
  std::memcpy(&bits, &nn, sizeof bits);
  const auto [at, isNew] = rowOf_.emplace(RowKey{bits, size}, rows_.size());
  if (!isNew) return *at;
  Acc a;
  a.nn = nn;
  a.size = size;
  a.minOst = b.min_kl();
  a.keyAt = uint32_t(keys_.size());
  if (size == 0) {
    // The card's own name, cut to the row's 80 characters: its bytes are
    // the row's sort key, and the name is decoded only for a row kept.
    const std::string_view name = b.nameView().substr(0, 80);
    keys_.append(name);
    a.keyLen = uint32_t(name.size());
  } else {
    a.name = int32_t(names_.size());
    names_.push_back(TovNameOfBaz(b).left(80));
    const QByteArray key = cp::toCp1251(names_.back());
    keys_.append(key.constData(), size_t(key.size()));
    a.keyLen = uint32_t(key.size());
  }
  rows_.push_back(a);
  return rows_.size() - 1;
}

void TRepMinKl::add(const Baz& b, double q, bool takeMin) {
  if (SetSelGr.any() && (b.s() > 207 || !SetSelGr.test(size_t(b.s())))) return;
  {
    Acc& t = rows_[row(b, 0)];
    t.ost += q;
    if (takeMin) t.minOst = b.min_kl();
  }
  // A card without a size has only its total row; counting it again as a
  // size row would double its stock.
  if (Size && b.size_code() != 0) {
    Acc& s = rows_[row(b, b.size_code())];
    s.ost += q;
    if (takeMin) s.minOst = b.min_kl();
  }
}

void TRepMinKl::RunWorkFile() {
  FlatStoreLocker lock(FlatLockRead);
  const FileTable& ft = fileTable();
  const int top = globals().KSMax;
  // The admitted accounts once, not asked again for each card's block.
  std::array<bool, 256> admitted{};
  for (int j = 0; j <= top && j < int(admitted.size()); ++j) admitted[size_t(j)] = InSetSh(j);
  bool first = true;
  double q = 0;
  forEachStock(ft.baza.path, ft.b_kcc.path, [&](const Baz& b, int j, const Kcc& k) {
    if (first) {  // the first record of the goods file is not a goods card
      if (j == top) first = false;
      return j < top;
    }
    if (j == 0) q = 0;
    if (size_t(j) < admitted.size() ? admitted[size_t(j)] : InSetSh(j)) q += k.kol();
    if (j == top) add(b, q);
    return true;
  });
}

void TRepMinKl::RunWorkSQL() {
  if (progress) progress(10);
  // The database keeps no stock rows for accounts a batch never held, so
  // the rows of the goods and their minimums come from the whole stock
  // first, as the data folder lists every card; the chosen accounts then
  // add their stock only (a card missing there would otherwise not be the
  // last one read).
  forEachRow(DataModGoods().SelectBazaFromRepWithCount(-1, KccSet{}, false), nullptr,
             [&](const fb::Query& q) { add(TDmGoods::FieldsToBaz(q), 0); });
  forEachRow(DataModGoods().SelectBazaFromRepWithCount(-1, SetSh, false), nullptr,
             [&](const fb::Query& q) { add(TDmGoods::FieldsToBaz(q), TDmGoods::FieldsToBazaKol(q), false); });
}

void TRepMinKl::Work(bool sql) {
  StGRep.clear();
  rows_.clear();
  names_.clear();
  keys_.clear();
  rowOf_.reset();
  {
    ScopedVideo shown(video);
    if (sql) RunWorkSQL();
    else RunWorkFile();
  }
  // The rows short of their minimum, ordered by their names' Windows-1251
  // bytes; only those get a row object and a decoded name.
  std::vector<uint32_t> kept;
  for (size_t i = 0; i < rows_.size(); ++i) {
    const Acc& a = rows_[i];
    if (a.minOst > 0 && a.minOst - a.ost > 0) kept.push_back(uint32_t(i));
  }
  const auto keyOf = [&](uint32_t i) {
    return std::string_view(keys_.data() + rows_[i].keyAt, rows_[i].keyLen);
  };
  std::stable_sort(kept.begin(), kept.end(), [&](uint32_t x, uint32_t y) { return keyOf(x) < keyOf(y); });
  StGRep.reserve(kept.size());
  for (uint32_t i : kept) {
    const Acc& a = rows_[i];
    auto r = std::make_unique<TRecMin>();
    r->NN = a.nn;
    r->SizeCode = a.size;
    r->Name = a.name >= 0 ? names_[size_t(a.name)] : cp::fromCp1251(keys_.data() + a.keyAt, a.keyLen);
    r->Ost = a.ost;
    r->MinOst = a.minOst;
    StGRep.push_back(std::move(r));
  }
  rows_.clear();
  names_.clear();
  VideoGrid();
  Print();
}

namespace {

// FmtKolZero(0, d, "- ", x), the text before its padding, into one kept
// buffer; the padded forms are taken from it.
struct KolText {
  char16_t buf[160];
  int n = -1;
  int d = 0;
  double x = 0;
  void set(double v) {
    x = v;
    n = KolZeroInto(buf, 0, d, u"- ", v);
  }
  // Right-justified to w, as FmtKolZero(w, ...) gives it.
  QString padded(int w) const {
    if (n < 0) return FmtKolZero(w, d, QStringLiteral("- "), x);
    QString s(std::max(n, w), Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(s.data());
    const int pad = std::max(0, w - n);
    std::fill(p, p + pad, u' ');
    std::copy(buf, buf + n, p + pad);
    return s;
  }
  // Right-justified to w at p (room for w or 160 units), its length; -1
  // where the exact formatter gave no text.
  int padInto(char16_t* p, int w) const {
    if (n < 0) return -1;
    const int pad = std::max(0, w - n);
    std::fill(p, p + pad, u' ');
    std::copy(buf, buf + n, p + pad);
    return pad + n;
  }
};

}  // namespace

void TRepMinKl::VideoGrid() {
  StGrid.clear();
  StGrid.resize(int(StGRep.size()) + 1, 4);
  StGrid.fixedRows = StGRep.empty() ? 0 : 1;
  StGrid.widthsPx = {250, 64, 64, 64};
  StGrid.cell(0, 0) = QStringLiteral("   Наименование");
  StGrid.cell(1, 0) = QStringLiteral("Остаток");
  StGrid.cell(2, 0) = QStringLiteral("Мин.ост.");
  StGrid.cell(3, 0) = QStringLiteral("Разница");
  KolText t;
  t.d = globals().DigitsKol;
  int r = 0;
  for (const auto& p : StGRep) {
    ++r;
    StGrid.cell(0, r) = p->Name;
    t.set(p->Ost);
    StGrid.cell(1, r) = t.padded(10);
    t.set(p->MinOst);
    StGrid.cell(2, r) = t.padded(10);
    t.set(p->MinOst - p->Ost);
    StGrid.cell(3, r) = t.padded(10);
  }
}

void TRepMinKl::Print() {
  PrintFN = QStringLiteral("zminkl-") + ComponentName + QStringLiteral(".txt");
  QStringList out;
  out << LogStampOperator(StartTime) << QString()
      << QStringLiteral(" Заказ по минимальному остатку ") + DateToShortStr(fromQDate(sys::clock().today()));
  if (SetSelGr.any()) {
    out << QStringLiteral(" только товары из групп");
    for (int i = 1; i <= 200; ++i)
      if (SetSelGr.test(size_t(i)) && namedLists().GrupNames[size_t(i - 1)].Nom() > 0)
        out << QStringLiteral("  ") + namedLists().GrupNames[size_t(i - 1)].Name() + QStringLiteral(" /") +
                   QString::number(i) + QLatin1Char('/');
  }
  out << QString()
      << QStringLiteral("Наименование          ").rightJustified(50) + QStringLiteral("Остаток").rightJustified(12) +
             QStringLiteral("Мин.ост.").rightJustified(12) + QStringLiteral("Разница").rightJustified(12);
  KolText t;
  t.d = globals().DigitsKol;
  out.reserve(out.size() + qsizetype(StGRep.size()) + 2);
  // A line: the name cut or padded to 50, then the three figures at 12.
  char16_t line[50 + 3 * 160];
  for (const auto& p : StGRep) {
    const int name = int(std::min<qsizetype>(p->Name.size(), 50));
    std::copy_n(reinterpret_cast<const char16_t*>(p->Name.utf16()), name, line);
    std::fill(line + name, line + 50, u' ');
    int at = 50;
    for (const double v : {p->Ost, p->MinOst, p->MinOst - p->Ost}) {
      t.set(v);
      const int n = t.padInto(line + at, 12);
      if (n < 0) {
        at = -1;
        break;
      }
      at += n;
    }
    if (at >= 0) {
      out << QString(reinterpret_cast<const QChar*>(line), at);
    } else {
      const QString dash = QStringLiteral("- ");
      out << p->Name.leftJustified(50, QLatin1Char(' '), true) + FmtKolZero(12, t.d, dash, p->Ost) +
                 FmtKolZero(12, t.d, dash, p->MinOst) + FmtKolZero(12, t.d, dash, p->MinOst - p->Ost);
    }
  }
  out << QString() << QString();
  WriteStockText(PrintFN, out);
  MemoPrint = out;
}

}  // namespace lmw::reports
