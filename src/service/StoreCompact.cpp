#include "service/StoreCompact.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "base/Dates.h"
#include "base/Globals.h"
#include "service/DocLines.h"
#include "store/FileTable.h"
#include "store/lock/FileSetSwap.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

QString oldCopy(const char* name) { return globals().DirTemp + QLatin1Char('/') + QLatin1String(name); }

bool emptyKcc(const Kcc& r) {
  // Most cells of an empty card were never written: all their bytes zero.
  static constexpr unsigned char kZero[Kcc::kSize] = {};
  if (std::memcmp(r.data(), kZero, Kcc::kSize) == 0) return true;
  return std::fabs(r.kol()) <= 0.000001 && r.box1() == 0 && r.box2() == 0 && r.box3() == 0 &&
         std::fabs(r.r_kol()) <= 0.000001 && r.r_box1() == 0 && r.r_box2() == 0 && r.r_box3() == 0;
}

int compactPercent(qint64 i, qint64 n) { return n - 1 > 0 ? int(std::lround(double(i) * 100.0 / double(n - 1))) : 100; }

// The catalogue and its stock file rewritten without the cards drop(i, card,
// empty) names; record 0 always stays. Returns before and after counts.
template <class Drop>
std::pair<qint64, qint64> rewriteCards(const Drop& drop, const std::function<void(qint64, qint64)>& progress) {
  const FileTable& ft = fileTable();
  const int cellCount = globals().KSMax + 1;
  TypedFile<Baz> b(ft.baza);
  TypedFile<Kcc> k(ft.b_kcc);
  b.open();
  k.open();
  FileSetSwap set;
  TypedFile<Baz> nb(set.add(ft.baza.path, oldCopy("baza.old")));
  TypedFile<Kcc> nk(set.add(ft.b_kcc.path, oldCopy("b_kcc.old")));
  nb.rewrite();
  nk.rewrite();
  RecordAppender<Baz> cardsOut(nb);
  RecordAppender<Kcc> cellsOut(nk);
  const qint64 n = b.count();
  for (qint64 i = 0; i < n; ++i) {
    Baz card = b.read(i);
    // The block where it lies in the stock file's read-ahead window, copied
    // once, into the new file's.
    const auto* cells = reinterpret_cast<const Kcc*>(k.file().view(card.uk(), cellCount));
    const bool empty = std::all_of(cells, cells + cellCount, emptyKcc);
    if (i == 0 || !drop(i, card, empty)) {
      card.setUk(int32_t(cellsOut.count()));
      cardsOut.append(card);
      cellsOut.appendMany(cells, cellCount);
    }
    if (progress) progress(i, n);
  }
  cardsOut.flush();
  cellsOut.flush();
  const qint64 after = nb.count();
  nb.close();
  nk.close();
  b.close();
  k.close();
  set.commit();
  return {n, after};
}

// One document kind of the compaction: its files and protocol line.
template <class Head>
void rewriteDocs(FileSetSwap& set, const StoreFile& zf, const StoreFile& tf, const char* zOld, const char* tOld) {
  TypedFile<Head> z(zf);
  TypedFile<Prihod_2> t(tf);
  z.open();
  t.open();
  TypedFile<Head> nz(set.add(zf.path, oldCopy(zOld)));
  TypedFile<Prihod_2> nt(set.add(tf.path, oldCopy(tOld)));
  nz.rewrite();
  nt.rewrite();
  const qint64 lines = t.count();
  const qint64 n = z.count();
  RecordAppender<Head> headsOut(nz);
  RecordAppender<Prihod_2> linesOut(nt);
  for (qint64 q = 0; q < n; ++q) {
    Head h = z.read(q);
    const bool live = h.n() > 0 && h.bp() >= 0 && h.bp() < lines && h.ep() >= 0 && h.ep() < lines;
    if (q != 0 && !live) continue;
    // Every line of a kept document goes with it: a document loses no line
    // whatever its goods codes.
    MoveDocLines(h, t, lines, linesOut);
    headsOut.append(h);
  }
  headsOut.flush();
  linesOut.flush();
  nz.close();
  nt.close();
  z.close();
  t.close();
}

// The largest client code in use: the counterparties' file holds a card at
// the position of its code.
int32_t maxClientCode() {
  TypedFile<Pk> kl(fileTable().klient);
  if (!kl.tryOpen()) return 1000;
  const qint64 n = kl.count();
  kl.close();
  return int32_t(std::max<qint64>(1000, n - 1));
}

bool accountOrClient(int32_t kod, int32_t maxKod) { return (kod >= 0 && kod <= 100) || (kod >= 1001 && kod <= maxKod); }

}  // namespace

const std::array<const char*, 9>& TDadezBDCore::Items() {
  static const std::array<const char*, 9> items{
      "Удаление пустых позиций в текущих остатках",
      "Полное удаление",
      "Удаление кроме последней позиции",
      "Удаление кроме последней позиции у поставщика",
      "Удаление кроме позиции с максимальной ценой",
      "Прочее",
      "Оптимизация первичных документов",
      "Оптимизация журнала операций с деньгами",
      "Оптимизация журнала операций с деньгами с контролем",
  };
  return items;
}

void TDadezBDCore::Run(const std::array<bool, 9>& checked) {
  FlatStoreLocker lock(FlatLockWrite);
  if (checked[1]) DelNulPos();
  if (checked[2]) DelNulPosExcept(false, false);
  if (checked[3]) DelNulPosExcept(true, false);
  if (checked[4]) DelNulPosExcept(false, true);
  if (checked[6]) DadezDoc();
  if (checked[7]) DadezAccount();
  if (checked[8]) DadezAccountControl();
}

void TDadezBDCore::step(int stage, int stages, qint64 i, qint64 n) {
  if (Progress) Progress(stage, stages, compactPercent(i, n));
}

void TDadezBDCore::counts(qint64 before, qint64 after) {
  memo_ << QStringLiteral(" Количество позиций до удаления - %1").arg(before)
        << QStringLiteral(" Количество позиций после удаления - %1").arg(after)
        << QStringLiteral(" Количество удаленных позиций - %1").arg(before - after);
}

void TDadezBDCore::DelNulPos() {
  memo_ << QString() << QStringLiteral("*** Полное удаление пустых позиций в текущих остатках") << QString();
  const auto [before, after] = rewriteCards([](qint64, const Baz&, bool empty) { return empty; },
                                            [this](qint64 i, qint64 n) { step(1, 1, i, n); });
  counts(before, after);
  memo_.append(QStringLiteral("Полное удаление пустых позиций завершено "));
}

void TDadezBDCore::DelNulPosExcept(bool Supplier, bool MaxPrice) {
  memo_ << QString()
        << QStringLiteral("*** ") +
               (MaxPrice   ? QStringLiteral("Удаление пустых позиций, кроме позиции с максимальной ценой")
                : Supplier ? QStringLiteral("Удаление пустых позиций, кроме последней позиции у поставщика")
                           : QStringLiteral("Удаление пустых позиций, кроме последней позиции"))
        << QString();
  const FileTable& ft = fileTable();
  const int cellCount = globals().KSMax + 1;
  const int stages = 5;

  // Every card from 1 on, marked when it is empty (a candidate for removal).
  memo_.append(QStringLiteral(" Загрузка данных"));
  struct Item {
    double model, p_c;
    int32_t ps;
    bool mark;
  };
  std::vector<Item> items;
  {
    TypedFile<Baz> b(ft.baza);
    TypedFile<Kcc> k(ft.b_kcc);
    b.open();
    k.open();
    const qint64 n = b.count();
    items.reserve(size_t(std::max<qint64>(0, n - 1)));
    for (qint64 i = 1; i < n; ++i) {
      const Baz card = b.read(i);
      const auto* cells = reinterpret_cast<const Kcc*>(k.file().view(card.uk(), cellCount));
      items.push_back({card.model(), card.p_c(), card.ps(), std::all_of(cells, cells + cellCount, emptyKcc)});
      step(1, stages, i, n);
    }
  }

  // The cards of one goods code (and supplier) by record number, so that
  // each group is looked at once instead of every pair of cards.
  if (MaxPrice) {
    memo_.append(QStringLiteral(" Обработка данных (анализ по ценам)"));
    std::map<double, double> top;
    for (const Item& it : items) {
      auto [at, fresh] = top.emplace(it.model, it.p_c);
      if (!fresh && it.p_c > at->second) at->second = it.p_c;
    }
    // Every card at its code's highest price stays, ties included.
    for (Item& it : items)
      if (it.p_c == top[it.model]) it.mark = false;
  }
  memo_.append(QStringLiteral(" Обработка данных (поиск последних позиций)"));
  {
    const bool bySupplier = Supplier && !MaxPrice;
    std::map<std::pair<double, int32_t>, std::vector<size_t>> groups;
    for (size_t s = 0; s < items.size(); ++s)
      groups[{items[s].model, bySupplier ? items[s].ps : 0}].push_back(s);
    // A code whose cards are all empty keeps its card of the highest record
    // number; a code with a kept card loses all its empty ones.
    for (const auto& [key, members] : groups) {
      bool anyKept = false;
      for (size_t s : members) anyKept = anyKept || !items[s].mark;
      if (!anyKept) items[members.back()].mark = false;
    }
  }
  // The marks are never written into the store's catalogue: only the new
  // file goes without the marked cards, so a stopped run changes nothing.
  memo_.append(QStringLiteral(" Запись результатов обработки"));
  memo_.append(QStringLiteral(" Окончательное удаление"));
  const auto [before, after] = rewriteCards(
      [&items](qint64 i, const Baz& card, bool empty) {
        // A card marked by an earlier run's catalogue (h -1) goes as well.
        return empty && (items[size_t(i - 1)].mark || card.h() < 0);
      },
      [this](qint64 i, qint64 n) { step(5, 5, i, n); });
  counts(before, after);
  memo_.append(QStringLiteral("Удаление пустых позиций завершено "));
}

void TDadezBDCore::DadezDoc() {
  memo_ << QString() << QStringLiteral("*** Оптимизация первичных документов ") << QString();
  const FileTable& ft = fileTable();
  // The five kinds go into place as one set.
  FileSetSwap set;
  rewriteDocs<Prihod_1>(set, ft.pz_a, ft.pt_a, "pz_a.old", "pt_a.old");
  step(1, 5, 1, 1);
  rewriteDocs<Naklad_1>(set, ft.nz_a, ft.nt_a, "nz_a.old", "nt_a.old");
  step(2, 5, 1, 1);
  rewriteDocs<Vdok_1>(set, ft.vz_a, ft.vt_a, "vz_a.old", "vt_a.old");
  step(3, 5, 1, 1);
  rewriteDocs<Prihod_1>(set, ft.az_a, ft.at_a, "az_a.old", "at_a.old");
  step(4, 5, 1, 1);
  rewriteDocs<Work_1>(set, ft.wz_a, ft.wt_a, "wz_a.old", "wt_a.old");
  step(5, 5, 1, 1);
  set.commit();
  memo_ << QStringLiteral(" Приходные накладные - Ok !") << QStringLiteral(" Расходные накладные - Ok !")
        << QStringLiteral(" Внутренние накладные - Ok !") << QStringLiteral(" Акты переоценки - Ok !")
        << QStringLiteral(" Приемо-сдаточные акты - Ok !");
  memo_.append(QStringLiteral("Оптимизация первичных документов завершена "));
}

namespace {

// A money journal rewritten with the records keep(i, record) names, each
// numbered by its new position. Returns before and after counts.
template <class Keep>
std::pair<qint64, qint64> rewriteJournal(FileSetSwap& set, const StoreFile& f, const char* old, const Keep& keep) {
  TypedFile<TAccountRec> j(f);
  if (!j.tryOpen()) return {0, 0};
  TypedFile<TAccountRec> nj(set.add(f.path, oldCopy(old)));
  nj.rewrite();
  const qint64 n = j.count();
  for (qint64 i = 0; i < n; ++i) {
    TAccountRec r = j.read(i);
    if (!keep(i, r)) continue;
    r.setN(int32_t(nj.count()));
    nj.append(r);
  }
  const qint64 after = nj.count();
  nj.close();
  j.close();
  return {n, after};
}

}  // namespace

void TDadezBDCore::DadezAccount() {
  memo_ << QString() << QStringLiteral("*** Оптимизация журнала операций с деньгами ") << QString();
  const FileTable& ft = fileTable();
  FileSetSwap set;
  memo_.append(QStringLiteral(" Первый журнал"));
  auto [b1, a1] = rewriteJournal(set, ft.balans, "balans.old",
                                 [](qint64 i, const TAccountRec& r) { return i == 0 || r.n() > 0; });
  counts(b1, a1);
  step(1, 2, 1, 1);
  memo_.append(QStringLiteral(" Второй журнал"));
  // The planned operations' journal has no reserved first record.
  auto [b2, a2] = rewriteJournal(set, ft.balansft, "balansft.old", [](qint64, const TAccountRec& r) { return r.n() >= 0; });
  counts(b2, a2);
  step(2, 2, 1, 1);
  set.commit();
  memo_.append(QStringLiteral("Оптимизация журнала операций с деньгами завершена "));
}

void TDadezBDCore::DadezAccountControl() {
  memo_ << QString() << QStringLiteral("*** Оптимизация журнала операций с деньгами с контролем ") << QString();
  const int32_t maxKod = maxClientCode();
  FileSetSwap set;
  memo_.append(QStringLiteral(" Первый журнал"));
  auto [before, after] = [&] {
    const StoreFile& f = fileTable().balans;
    TypedFile<TAccountRec> j(f);
    j.open();
    TypedFile<TAccountRec> nj(set.add(f.path, oldCopy("balans.old")));
    nj.rewrite();
    const qint64 n = j.count();
    for (qint64 i = 0; i < n; ++i) {
      TAccountRec r = j.read(i);
      step(1, 1, i, n);
      if (r.n() < 1 && i != 0) continue;
      r.setN(int32_t(nj.count()));
      if (i == 0) {
        r.setD(1);
        r.setM(1);
        r.setG(1);
      }
      if (EncodeDateSafe(r.d(), r.m(), r.g()) == EmptyDate) continue;
      if (!accountOrClient(r.KodI(), maxKod) || !accountOrClient(r.KodP(), maxKod)) continue;
      nj.append(r);
    }
    const qint64 a = nj.count();
    nj.close();
    j.close();
    return std::pair{n, a};
  }();
  counts(before, after);
  set.commit();
  memo_.append(QStringLiteral("Оптимизация журнала операций с деньгами завершена "));
}

}  // namespace lmw
