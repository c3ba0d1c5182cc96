#pragma once
// The posting members of TDocKind (docs/DocKind.h): the checks before
// posting and the stock moved, in the files or in the database. Included
// by the kind's posting .cpp after its traits.
#include <QStringList>
#include <memory>
#include <utility>

#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Packs.h"
#include "common/logs/EventLog.h"
#include "common/Signals.h"
#include "common/StGCollect.h"
#include "db/DataMod.h"
#include "db/docs/DocPost.h"
#include "docs/DocCardWalk.h"
#include "docs/kind/DocKindImpl.h"
#include "platform/sys/Clock.h"
#include "store/StockMover.h"

namespace lmw {

template <class D, class K>
template <class>
bool TDocKind<D, K>::postable(int kod) {
  const typename K::Header& z = K::head(static_cast<D&>(*this));
  return ((z.f1() && kod == 0) || (!z.f1() && kod == 1)) && z.f2() && z.n() > 0;
}

template <class D, class K>
template <class>
void TDocKind<D, K>::runWarnings() {
  D& d = static_cast<D&>(*this);
  if (globals().VideoBox) ControlBox();
  if (globals().FlagUseFastOpt) d.ControlPolit();
}

template <class D, class K>
template <class F>
void TDocKind<D, K>::forLineCards(F f) {
  // A transfer's or an act's walk lists the lines' cards by code only where
  // a side was missing: an empty list known says nothing, and the cards are
  // then walked for.
  ForLineCards(StGBody(), lineCardsKnown_ && !lineCards_.empty() ? &lineCards_ : nullptr, f);
}

template <class D, class K>
template <class Same, class F>
void TDocKind<D, K>::forMatchedLines(const DocLines& lines, Same same, F f) {
  forLineCards([&](qint64, const Baz& card) { lines.match(card, same, [&](int i) { f(card, i); }); });
}

// ---- The checks' error lists ----

template <class D, class K>
template <class>
bool TDocKind<D, K>::reportErrors(const QStringList& out) {
  D& d = static_cast<D&>(*this);
  d.ErrorList << out;
  if (!out.isEmpty() && d.showErrors) d.showErrors(out);
  return out.isEmpty();
}

template <class D, class K>
template <class>
bool TDocKind<D, K>::ControlBox() {
  reportErrors(ContainerWarnings(StGBody()));
  return true;
}

template <class D, class K>
template <class Faults, class Shown>
QStringList TDocKind<D, K>::priceErrors(Faults faults, Shown shown) {
  QStringList out;
  if (!globals().FlagControl) return out;
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    const TPriceFaults f = faults(t);
    if (!f.any()) continue;
    ErrorEntryHead(out, i, t);
    shown(t, out);
    if (f.accountingBelowZero) out << QStringLiteral("* Учетная цена меньше нуля !");
    if (f.belowPurchase) out << QStringLiteral("* Учетная цена меньше закупочной !");
    if (f.purchaseBelowZero) out << QStringLiteral("* Закупочная цена меньше нуля !");
    out << QString();
  }
  return out;
}

template <class D, class K>
template <class P, class A>
QStringList TDocKind<D, K>::policyErrors(P purchase, A accounting) {
  QStringList out;
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    const double p = t.snac(1);
    if (p == 0) continue;
    const double zc = purchase(t), uc = accounting(t);
    const bool ok = p > 0 ? SameSum(uc, zc * (1 + p / 100)) : SameSum(zc, uc * (1 + p / 100));
    if (ok) continue;
    ErrorEntryHead(out, i, t);
    out << QStringLiteral("Закупочная цена = ") + FmtNumN(4, 2, zc) + QStringLiteral("   Учетная цена = ") +
               FmtNumN(4, 2, uc) + QStringLiteral("  Учетная политика = ") + FmtNumN(4, 2, p);
    out << QStringLiteral("* Ошибка в учетной политике !");
    out << QString();
  }
  return out;
}

// ---- Posting ----

template <class D, class K>
template <class>
bool TDocKind<D, K>::readyToPost(int kod, bool stockChecked) {
  D& d = static_cast<D&>(*this);
  if (!postable(kod)) {
    // Only an unsaved document is told why.
    if (!K::head(d).f2()) ShowMessCode(K::kMesNotPostable);
    return false;
  }
  d.ErrorList.clear();
  runWarnings();
  if (stockChecked) lineCardsKnown_ = false;
  checkedStock_.reset();
  if (!d.ControlCen() || (stockChecked && !d.ControlDoc(kod))) {
    lineCardsKnown_ = false;
    checkedStock_.reset();
    ShowMessCode(K::kMesChecksFailed);
    return false;
  }
  K::afterChecks(d);
  return true;
}

template <class D, class K>
template <class>
void TDocKind<D, K>::PostInFiles(int kod) {
  if (!readyToPost(kod, true)) return;
  D& d = static_cast<D&>(*this);
  typename K::Header& z = K::head(d);
  int32_t pos = -1;
  OptiFind(z.n(), pos);
  const std::shared_ptr<CheckedStock> checked = std::exchange(checkedStock_, {});
  if (pos < 0) {
    LogFEvent(K::kEventHeaderLost, z.n());
    ShowMessCode(220);
  } else if (PostStoredDocument(z, K::headerFile(), K::linesFile(), pos, K::kTriger, kod, fromQDateTime(sys::clock().now()),
                                [&](StockMover& m) { d.moveStock(m, kod); }, checked.get())) {
    K::postedMessage(d, kod);
  } else {
    // Another workstation posted or cancelled it meanwhile.
    ShowMessCode(23);
  }
  lineCardsKnown_ = false;
  h = -1;
  K::afterPosting(d);
}

template <class D, class K>
template <class>
void TDocKind<D, K>::PostInDatabase(int kod) {
  if (!readyToPost(kod, false)) return;
  // Conflicts with another workstation are retried on the document read
  // anew, up to the kind's bound.
  DocPostOptions opt;
  opt.maxAttempts = D::kSqlPostAttempts;
  D& d = static_cast<D&>(*this);
  typename K::Header& z = K::head(d);
  const int32_t nom = z.n();
  opt.reload = [this, nom] { Find(3, nom); };
  const auto lines = [&d, kod](TDataMod& dm, QStringList& problems) {
    const int before = d.ErrorList.size();
    if (!d.BzAcceptSQL(dm, kod)) problems << d.ErrorList.mid(before);
  };
  const DocPostResult r = PostDocumentSQL(DataMod(), K::kSqlPostKind, z, kod == 1, lines, opt);
  h = -1;
  K::afterPosting(d);
  if (r.status == DocPostResult::Posted) {
    K::postedMessage(d, kod);
  } else if (r.status == DocPostResult::Failed) {
    // A database error that did not pass, or conflicts past the bound; a
    // lost connection the posting has told already.
    BeepError();
    if (!r.connectionLost) ShowMessCode(221);
    LogFEvent(117, nom);
  }
}

template <class D, class K>
template <class>
void TDocKind<D, K>::MoveStockNow(int kod) {
  D& d = static_cast<D&>(*this);
  StockMover m;
  d.moveStock(m, kod);
  m.commit(K::kTriger, K::head(d).n());
}

}  // namespace lmw
