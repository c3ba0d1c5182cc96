/*
 * Turns document lines into goods cards, appends a card where no equal one exists, and writes the
 * warnings on a document's codes, quantities and containers. Line lists and noted cards are kept
 * per thread so that their storage can be used again, while the counters of lists and indexes made
 * are shared by all threads.
 */
#include "docs/DocCardWalk.h"

#include <atomic>

#include "base/NumberText.h"
#include "model/goods/BzElem.h"
#include "model/goods/GoodsFields.h"
#include "store/FileTable.h"
#include "store/StockRecords.h"

namespace lmw {

Baz NewCardOfLine(const Prihod_2& t, double cen) {
  Baz b;
  // Comes first because the assignments below replace some of the values it may copy.
  CopySameNamedGoodsFields(t, b);
  b.setPs(t.pst());
  b.setModel(t.nn());
  b.setP_c(cen);
  b.setZ_c(t.cz());
  b.setMip(t.kmp());
  b.setMip2(t.kmp2());
  b.setKl(0);
  b.setH(0);
  b.setDat_r(t.dt_r());
  return b;
}

// Returns the position of the new card, or -1 when an equal one is present. A null pointer means a
// search by code; an empty span means no candidates, so the card is appended without a comparison.
qint64 AppendCardUnlessPresent(Baz b, const std::span<const qint64>* candidates) {
  TypedFile<Baz> baza(fileTable().baza);
  TypedFile<Kcc> kcc(fileTable().b_kcc);
  baza.open();
  kcc.open();
  const GoodsIdentity id = BazIdentity(b);
  bool have = false;
  if (candidates) {
    for (auto it = candidates->rbegin(); it != candidates->rend() && !have; ++it)
      have = SameBz(id, BazIdentity(baza.read(*it)));
  } else {
    // The cards of its code from the last back, through the goods index.
    CardLineIndex code;
    code.add(0, b.model());
    // The flag is assigned afresh for each card, so the walk has to end at the first match; the
    // false return asks for that.
    code.forEachCardBack(baza, [&](qint64, const Baz& x, CardLineIndex::Lines) {
      have = SameBz(id, BazIdentity(x));
      return !have;
    });
  }
  const qint64 at = have ? -1 : AppendGoodsCard(baza, kcc, b);
  baza.close();
  kcc.close();
  return at;
}

namespace {
std::atomic<long long> g_lineCardLists{0}, g_lineIndexes{0};
struct KeptLines {
  DocLines lines;
  bool taken = false;
};
KeptLines& keptLines() {
  static thread_local KeptLines k;
  return k;
}
}  // namespace

// The first object on a thread moves the kept lines out. A second one alive at the same time finds
// them taken and builds its own list, which its destructor does not hand back.
KeptDocLines::KeptDocLines(TStGCollect& body) {
  KeptLines& k = keptLines();
  if (!k.taken) {
    lines_ = std::move(k.lines);
    k.taken = taken_ = true;
  }
  lines_.refresh(body);
}

KeptDocLines::~KeptDocLines() {
  if (!taken_) return;
  KeptLines& k = keptLines();
  k.lines = std::move(lines_);
  k.taken = false;
}

// Relaxed order is enough for a plain count that guards no other data.
long long LineIndexesMade() { return g_lineIndexes.load(std::memory_order_relaxed); }
void NoteLineIndexMade() { g_lineIndexes.fetch_add(1, std::memory_order_relaxed); }

std::vector<NotedCard>& KeptNotedCards() {
  static thread_local std::vector<NotedCard> kept;
  return kept;
}

long long LineCardListsMade() { return g_lineCardLists.load(std::memory_order_relaxed); }
void NoteLineCardListMade() { g_lineCardLists.fetch_add(1, std::memory_order_relaxed); }

CardLineIndex LineCodeIndex(TStGCollect& body) {
  CardLineIndex index;
  index.reserve(size_t(body.Count()));
  for (int i = 0; i < body.Count(); ++i) index.add(i, body.As<TNkElem>(i)->tl.nn());
  return index;
}

QStringList CardCheckReport(TStGCollect& body) {
  QStringList out;
  for (int i = 0; i < body.Count(); ++i) {
    const TNkElem& l = *body.As<TNkElem>(i);
    // 2 means passed in each of the five checks. Only c1 tells a value above 2 from one below it.
    if (l.c1 == 2 && l.c2 == 2 && l.c3 == 2 && l.c4 == 2 && l.c5 == 2) continue;
    ErrorEntryHead(out, i, l.tl);
    if (l.c1 < 2) out << QStringLiteral("* Неизвестный код товара !");
    if (l.c1 > 2)
      out << QStringLiteral("* Повторяющийся код товара ! Воспользуйтесь пунктом меню \"Сервис/Проверка и "
                            "восстановление базы данных\"");
    if (l.c2 < 2) out << QStringLiteral("* Недостаточне количество товара на учетном счете !");
    if (l.c3 < 2 || l.c4 < 2 || l.c5 < 2) out << QStringLiteral("* Количество тары меньше нуля !");
    out << QString();
  }
  return out;
}

QStringList ContainerWarnings(TStGCollect& body) {
  QStringList out;
  for (int i = 0; i < body.Count(); ++i) {
    const Prihod_2& t = body.As<TNkElem>(i)->tl;
    if (!t.fbox()) continue;
    // The first term is widened, so the whole sum is made in 64 bits and large counts cannot
    // overflow.
    const int64_t boxes = int64_t(t.box1()) + t.box2() + t.box3();
    const bool none = t.kol() >= 0 && boxes < 1;
    // With 10 per container, a quantity of 25 in 2 containers is too many (25 > 20). With no
    // containers, 25 gives both warnings, while a quantity of 0 gives only the missing-container
    // one.
    const bool few = t.kol() > t.kmp() * static_cast<double>(boxes);
    if (!none && !few) continue;
    ErrorEntryHead(out, i, t);
    out << QStringLiteral("Количество товара = ") + FmtNumN(4, 2, t.kol()) + QStringLiteral("   Количество тары = ") +
               QString::number(boxes);
    out << QStringLiteral("Количество/тара = ") + FmtNumN(4, 2, t.kmp());
    if (none) out << QStringLiteral("* Не внесена тара !");
    if (few) out << QStringLiteral("* Недостаточное количество тары !");
    out << QString();
  }
  return out;
}

}  // namespace lmw
