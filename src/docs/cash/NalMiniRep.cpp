/*
 * Finds, for each goods name on the invoice, the last transfer into its shop, the first receipt
 * and a rating, and leaves them in the list kept for printing. The list is seeded from the
 * invoice's lines first; documents read afterwards can update those entries but add none. One
 * variant walks the current and archive files under a read lock, the other queries the database,
 * and both feed the same collector. MiniRep01 leaves the choice to the invoice storage.
 */
#include "docs/cash/NalMiniRep.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/text/StrUtils.h"
#include "db/dm/Docs.h"
#include "db/dm/Journals.h"
#include "db/dm/Reports.h"
#include "common/StGCollect.h"
#include "db/docs/KeptHeadLines.h"
#include "db/QueryWalk.h"
#include "docs/invoices/Nakl.h"
#include "docs/invoices/InvoiceStorage.h"
#include "docs/invoices/NaklPrint.h"
#include "model/docs/NkElem.h"
#include "platform/fs/Path.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

// Both parts are trimmed the same way when entries are made and when they are looked up, so build
// keys here and nowhere else.
QString MiniRepKey(const QString& shop, const QString& goodsName) {
  return TrimStrMode(shop, 5) + QLatin1Char('-') + TrimStrMode(goodsName, 5);
}

namespace {

class MiniRep {
 public:
  // The list is held by reference, so results land in it directly and nothing has to be copied
  // back.
  explicit MiniRep(TNakl& nk) : nk_(nk), items_(NaklPrint(nk).ListItems) {
    // The names must be loaded before the first shopName call, which reads them.
    if (nk_.ShName[0].isEmpty()) nk_.LoadShName();
    const int32_t h = nk_.zn.h();
    shop_ = shopName(h);
    items_.clear();
    for (int i = 0; i < nk_.StGBody().Count(); ++i) {
      const Prihod_2& t = nk_.BodyItem(i)->tl;
      // When two lines share a name, emplace keeps the first, so its quantity is the one stored.
      items_.emplace(MiniRepKey(shop_, t.name()), TRecScanOstSh::CreateNul(t, shop_, t.kol(), false));
    }
  }
  QString shopName(int32_t a) const {
    // An account outside 0 to 100 gives an empty name instead of a read past the array.
    return a >= 0 && a <= 100 ? TrimStrMode(nk_.ShName[static_cast<size_t>(a)], 5) : QString();
  }
  // A transfer from account hi into hp dated d: the last one into this shop
  // from a shop of another name counts.
  void transfer(TDateTime d, int32_t hi, int32_t hp, const QString& goods) {
    const QString from = shopName(hi), to = shopName(hp);
    // Shops are compared by name, not by account, so a move between two accounts of the same name
    // is no transfer.
    if (from == to || to != shop_) return;
    auto it = items_.find(MiniRepKey(shop_, goods));
    // Keeps the later date whatever order the documents come in: day 10 followed by day 8 stays
    // 10.
    if (it != items_.end() && it->second.Dat < d) it->second.Dat = d;
  }
  void receipt(TDateTime d, const QString& goods) {
    auto it = items_.find(MiniRepKey(shop_, goods));
    // Keeps the earliest date. Zero means no receipt was seen yet and must be tested apart, as it
    // is smaller than any real date.
    if (it != items_.end() && (it->second.Dat2 == 0 || it->second.Dat2 > d)) it->second.Dat2 = d;
  }
  // Each line is read as name;rating, and what follows a second ";" is ignored. A rating that is
  // missing or not a number gives 0, and a repeated name takes its last value. Without the file
  // the ratings stay as they were created.
  void ratings() {
    QFile f(fileTable().rating.path);
    if (!f.exists()) return;
    if (!f.open(QIODevice::ReadOnly)) return;
    const QStringList lines = cp::fromCp1251(f.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
      if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
      const int semi = line.indexOf(QLatin1Char(';'));
      const QString name = semi < 0 ? line : line.left(semi);
      QString rest = semi < 0 ? QString() : line.mid(semi + 1);
      const int semi2 = rest.indexOf(QLatin1Char(';'));
      if (semi2 >= 0) rest = rest.left(semi2);
      bool ok = false;
      const int r = rest.trimmed().toInt(&ok);
      auto it = items_.find(MiniRepKey(shop_, name));
      if (it != items_.end()) it->second.R = ok ? r : 0;
    }
  }

 private:
  TNakl& nk_;
  std::map<QString, TRecScanOstSh>& items_;
  QString shop_;
};

// Archive subfolders that hold both files of a document kind.
QStringList archives(const QString& name, const char* z, const char* t) {
  // Subfolders are taken in name order. One that lacks either file is left out, since headers and
  // lines are read as a pair.
  QStringList out;
  const QString root = fs::resolveNoCase(fs::joinPath(globals().DirBase, name));
  const QDir dir(root);
  if (root.isEmpty() || !dir.exists()) return out;
  for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    const QString d = dir.filePath(sub);
    if (QFileInfo::exists(d + QLatin1Char('/') + QLatin1String(z)) &&
        QFileInfo::exists(d + QLatin1Char('/') + QLatin1String(t)))
      out << d;
  }
  return out;
}

// A document counts when it has a positive number and both flags set; transfers and receipts are
// judged alike.
template <class Head>
bool counts(const Head& h) {
  return h.n() > 0 && h.f1() && h.f2();
}

}  // namespace

void MiniRep01File(TNakl& nk, const MiniRepProgress& progress) {
  MiniRep rep(nk);
  const FileTable& ft = fileTable();
  // Held until the function returns, so transfers and receipts are read under one lock.
  FlatStoreLocker lock(FlatLockRead);
  if (progress) progress(0);
  // The empty entry stands for the current files and the rest are archive folders, so one loop
  // serves both.
  QStringList transfers{QString()};
  transfers += archives(QStringLiteral("\\vd_arhiv"), "vz_a.dat", "vt_a.dat");
  for (const QString& dir : transfers) {
    const QString z = dir.isEmpty() ? ft.vz_a.path : dir + QStringLiteral("/vz_a.dat");
    const QString t = dir.isEmpty() ? ft.vt_a.path : dir + QStringLiteral("/vt_a.dat");
    if (!QFileInfo::exists(z) || !QFileInfo::exists(t)) continue;
    forEachDocument<Vdok_1>(z, t, [&](const Vdok_1& h, auto lines) {
      if (!counts(h)) return;
      const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
      for (const Prihod_2& l : lines()) rep.transfer(d, h.hi(), h.hp(), l.name());
    });
  }
  if (progress) progress(33);
  QStringList receipts{QString()};
  receipts += archives(QStringLiteral("\\pr_arhiv"), "pz_a.dat", "pt_a.dat");
  for (const QString& dir : receipts) {
    const QString z = dir.isEmpty() ? ft.pz_a.path : dir + QStringLiteral("/pz_a.dat");
    const QString t = dir.isEmpty() ? ft.pt_a.path : dir + QStringLiteral("/pt_a.dat");
    if (!QFileInfo::exists(z) || !QFileInfo::exists(t)) continue;
    forEachDocument<Prihod_1>(z, t, [&](const Prihod_1& h, auto lines) {
      if (!counts(h)) return;
      const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
      for (const Prihod_2& l : lines()) rep.receipt(d, l.name());
    });
  }
  if (progress) progress(66);
  rep.ratings();
  if (progress) progress(100);
}

void MiniRep01SQL(TNakl& nk, const MiniRepProgress& progress) {
  MiniRep rep(nk);
  TDmReports& dm = DataModReports();
  if (progress) progress(10);
  // The transfers and receipts that count, then all their lines in one
  // statement each of the same transaction, not one a document: the latest
  // transfer and the first receipt are the same in any order. A transfer on
  // one account is never one from another shop.
  struct Move {
    TDateTime d;
    int32_t hi, hp;
  };
  // The report keys the goods by their names alone.
  static const TlColumnSet kNames = {"NAME"};
  forEachKeptHeadLine<Move>(
      dm.SelectRepVnkAllNoBuf(), QStringLiteral("VZ_ID"),
      [](const fb::Query& z) -> std::optional<Move> {
        const Vdok_1 h = TDmDocs::FieldsToZagVnk(z);
        // Dropping the header here also keeps its lines away from the collector.
        if (!counts(h)) return std::nullopt;
        return Move{EncodeDateSafe(h.d(), h.m(), h.g()), h.hi(), h.hp()};
      },
      kNames, [&](fb::Transaction& T, const TlColumnSet& c) { return dm.SelectRepVnkTlAllTrans(T, false, c); },
      [&](int32_t, const Move& m, const Prihod_2& t) { rep.transfer(m.d, m.hi, m.hp, t.name()); });
  if (progress) progress(20);
  forEachRow(DataModJournals().SelectRepArhVnk(false), nullptr, [&](const fb::Query& q) {
    // Cuts off the time of day, so archive dates compare as whole days with those built from day,
    // month and year: 45000.75 becomes 45000.
    rep.transfer(std::trunc(q.asDateTime(QStringLiteral("VZ_DAT"))), q.asInt(QStringLiteral("VZ_HI")),
                 q.asInt(QStringLiteral("VZ_HP")), q.asText(QStringLiteral("NAME")));
  });
  if (progress) progress(30);
  forEachPostedReceiptLine(kNames, [&](TDateTime d, const Prihod_2& t) { rep.receipt(d, t.name()); });
  if (progress) progress(40);
  forEachRow(DataModJournals().SelectRepArhPrh(), nullptr, [&](const fb::Query& q) {
    rep.receipt(std::trunc(q.asDateTime(QStringLiteral("PZ_DAT"))), q.asText(QStringLiteral("NAME")));
  });
  // The ratings come from the text file in this variant too.
  rep.ratings();
  if (progress) progress(100);
}

void MiniRep01(TNakl& nk, const MiniRepProgress& progress) {
  invoiceStorage().MiniRep01(nk, progress);
}

}  // namespace lmw
