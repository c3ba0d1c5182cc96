/*
 * Builds the text card that shows how the stock of one goods code is spread over the accounts, and
 * finds the repeated rows of a goods list. InfoTDCard writes the price and date lines itself and
 * gets the quantities from codeStock, which depends on the storage mode. File mode sums a buffer
 * that LoadBuf fills from the store files, while SQL mode asks the data module about the listed
 * rows. Building a card can also set FlagInfo on the item.
 */
#include "goods/info/InfoTDBuf.h"
#include "goods/GoodsStorageImpl.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>

#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "db/dm/Goods.h"
#include "store/records/RecordsClient.h"
#include "model/clients/KlientLookup.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/TypedFile.h"

namespace lmw::goods {

// Returns true when the buffer was read anew and false when it is still current. The modification
// time of the b_kcc file decides this; an invalid time never counts as current, so the files are
// then read again.
bool InfoTDBuf::LoadBuf() {
  const QDateTime t = QFileInfo(fileTable().b_kcc.path).lastModified();
  if (t == fileDat_ && fileDat_.isValid()) return false;
  fileDat_ = t;
  buf_.clear();
  const int ks = std::min(globals().KSMax, 100);
  FlatStoreLockerIfFree lock(FlatLockRead);
  TypedFile<Baz> baza(fileTable().baza);
  TypedFile<Kcc> kcc(fileTable().b_kcc);
  baza.open();
  kcc.open();
  const qint64 n = baza.count();
  buf_.reserve(static_cast<size_t>(n));
  for (qint64 i = 0; i < n; ++i) {
    const Baz b = baza.read(i);
    TRecKol r;
    r.NN = b.model();
    // A card's stock block starts at uk() and holds KSMax + 1 records, one an account from 0. Only
    // accounts up to 100 are kept: with KSMax 120, 121 records are read and the first 101 used.
    const std::vector<Kcc> blk = kcc.readMany(b.uk(), globals().KSMax + 1);
    for (int k = 0; k <= ks; ++k) {
      r.m01[static_cast<size_t>(k)] += blk[static_cast<size_t>(k)].kol();
      r.m02[static_cast<size_t>(k)] += blk[static_cast<size_t>(k)].r_kol();
    }
    // One entry a card, not merged by code; codeStock adds up the entries that share a code.
    buf_.push_back(r);
  }
  return true;
}

QStringList InfoTDCard(TBzElem& e, InfoTDBuf& buf, const std::vector<const TBzElem*>& list, const InfoTCardOptions& o) {
  const Globals& g = globals();
  const Baz& b = e.b;
  QStringList L;
  InfoTShortHead(b, L);
  if (g.DivPost && o.right31 && o.pst)
    L << QStringLiteral("Поставщик : ") + NameKl(b.ps(), true) + QStringLiteral(" /%1/").arg(b.ps());
  InfoTGroupLine(b, L);
  if (o.right31 && o.zc) {
    L << QStringLiteral("Закупочная цена : ") + FmtF(8, 2, b.z_c());
    if (g.UseRub)
      L << QStringLiteral("Закупочная цена / доллар : ") + FmtF(8, 2, b.snac(1))
        << QStringLiteral("Закупочная цена / евро : ") + FmtF(8, 2, b.snac(2));
  }
  L << QStringLiteral("Учетная цена : ") + FmtF(8, 2, b.p_c());
  // The rate is a divisor, so the line is left out while the rate is 0.
  if (g.UseRub && o.right31 && g.CurKurs != 0)
    L << QStringLiteral("Учетная цена / доллар : ") + FmtF(8, 2, b.p_c() / g.CurKurs);
  if (g.UseRub && o.right31 && g.CurKursE != 0)
    L << QStringLiteral("Учетная цена / евро : ") + FmtF(8, 2, b.p_c() / g.CurKursE);
  L << QStringLiteral("Номер секции : ") + QStringLiteral("%1").arg(b.sek(), 3);
  if (g.UseOptCen) {
    const double opts[4] = {b.opt(), b.opt2(), b.opt3(), b.opt4()};
    for (int i = 0; i < 4; ++i) L << QStringLiteral("Учетная цена %1 : ").arg(i + 1) + FmtF(8, 2, opts[i]);
  }
  L << QStringLiteral("Минимальная партия : ") + FmtF(8, 2, b.mip());
  if (g.UseMip2)
    L << (g.UsePV ? QStringLiteral("%выхода ГП : ") : QStringLiteral("Вес единицы товара : ")) +
             FmtF(8, g.DigitsKol, b.mip2());
  if (g.DivDate) L << QStringLiteral("Дата поступления : ") + PackDateToStr(b.dt_pr(), true);
  if (g.VideoDate)
    L << QStringLiteral("Дата реализации : ") +
             FormatDateTimeSettings(QStringLiteral("dd.MM.yy"), b.dat_real(), DefaultFormatSettings());
  L << QStringLiteral("Минимальный остаток : ") + FmtKolZero(5, g.DigitsKol, QStringLiteral("- "), b.min_kl());
  L << QStringLiteral("--------------------------") << QStringLiteral("Наличие на учетных счетах");

  // The length of q and r tells codeStock how many accounts to fill, and they must start at zero
  // because it adds to them. KSMax 30 gives 31 accounts, 0 to 30.
  const size_t n = static_cast<size_t>(std::min(g.KSMax, 100) + 1);
  std::vector<double> q(n, 0), r(n, 0);
  double Q = 0, R = 0;
  goodsStorage().codeStock(list, b, buf, q, r, Q, R);
  for (size_t k = 0; k < n; ++k) {
    // An account with a reserve but no stock gets a line only when VideoRez is on.
    if (!(q[k] != 0 || (r[k] != 0 && g.VideoRez))) continue;
    if (g.VideoRez)
      L << NameKl(static_cast<int>(k), true) + FmtF(12, 2, q[k]) + QStringLiteral(" (") + FmtF(4, 2, r[k]) + QLatin1Char(')');
    else
      L << NameKl(static_cast<int>(k), true) + FmtF(12, 2, q[k]);
    // One low account is enough: with a minimum of 5, an account holding 3 sets the flag even if
    // the total is 20. Zero stock or a zero minimum does not set it, and the flag is never cleared
    // here.
    if (q[k] > 0 && b.min_kl() > 0 && q[k] < b.min_kl()) e.FlagInfo = true;
  }
  L << QStringLiteral(" ");
  if (g.VideoRez)
    L << QStringLiteral("Общее количество : ") + FmtF(12, 2, Q) + QStringLiteral(" (") + FmtF(4, 2, R) + QLatin1Char(')');
  else
    L << QStringLiteral("Общее количество : ") + FmtF(12, 2, Q);
  if (Q > 0 && b.min_kl() > 0 && Q < b.min_kl()) e.FlagInfo = true;
  return L;
}

std::vector<int> InfoTDDuplicates(const std::vector<const TBzElem*>& items) {
  // An item goes when a later item of its code has an arrival date not
  // earlier: the latest date seen so far per code, walking from the end,
  // decides it in one pass.
  QHash<double, int32_t> latestAfter;
  std::vector<int> out;
  // With date values 10, 12, 11 for one code, index 2 stays, index 1 stays as 12 is above 11, and
  // index 0 goes, giving {0}. Of equal dates the last item stays.
  for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
    const Baz& b = items[static_cast<size_t>(i)]->b;
    auto it = latestAfter.find(b.model());
    if (it == latestAfter.end()) {
      latestAfter.insert(b.model(), b.dt_pr());
      continue;
    }
    if (b.dt_pr() <= *it) out.push_back(i);
    else *it = b.dt_pr();
  }
  // Indexes were gathered from the end, so this makes them ascending. A caller erasing by them
  // must go from the back to keep the remaining ones valid.
  std::reverse(out.begin(), out.end());
  return out;
}

// No store files in the database: the code's listed rows are summed.
void SqlGoodsStorage::codeStock(const std::vector<const TBzElem*>& list, const Baz& b, InfoTDBuf&,
                                std::vector<double>& q, std::vector<double>&, double& Q, double&) {
  // The reserve outputs are left untouched here, so the card shows reserves as 0 in SQL mode.
  const size_t n = q.size();
  for (const TBzElem* x : list) {
    if (x->b.model() != b.model()) continue;
    for (size_t k = 0; k < n; ++k) {
      const double v = DataModGoods().GetBazaKol(x->ID, static_cast<int>(k));
      q[k] += v;
      Q += v;
    }
  }
}

// Ignores the list and sums every buffered card of the code, so cards that are not in the window's
// list count too.
void FileGoodsStorage::codeStock(const std::vector<const TBzElem*>&, const Baz& b, InfoTDBuf& buf,
                                 std::vector<double>& q, std::vector<double>& r, double& Q, double& R) {
  const size_t n = q.size();
  // Refreshes the buffer before the scan; the result is not needed, as the buffer is summed either
  // way.
  buf.LoadBuf();
  for (const TRecKol& rk : buf.Buf()) {
    if (rk.NN != b.model()) continue;
    for (size_t k = 0; k < n; ++k) {
      q[k] += rk.m01[k];
      r[k] += rk.m02[k];
      Q += rk.m01[k];
      R += rk.m02[k];
    }
  }
}

// The store files do not exist there: the code's rows are summed instead.
QStringList SqlGoodsStorage::distributionCard(TBzElem& e, const InfoTCardOptions& o,
                                              const std::vector<const TBzElem*>& items) {
  // Only fills the parameter; codeStock does not read it in SQL mode.
  InfoTDBuf none;
  return InfoTDCard(e, none, items, o);
}

}  // namespace lmw::goods
