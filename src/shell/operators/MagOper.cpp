#include "shell/operators/MagOper.h"

#include <QFileInfo>
#include <algorithm>

#include "base/Dates.h"
#include "model/clients/KlientLookup.h"
#include "shell/ShellStorageSides.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"

namespace lmw::shell {

QString MagOperKindLabel(int t) {
  switch (t) {
    case 1: return QStringLiteral("прих.накл.");
    case 2: return QStringLiteral("расх.накл.");
    case 3: return QStringLiteral("внутр.накл.");
    case 4: return QStringLiteral("акт переоц.");
    case 5: return QStringLiteral("п/с акт");
    case 6: return QStringLiteral("деньги");
  }
  return {};
}

namespace {

QString name60(int32_t code) { return NameKl(code, false).left(60); }

struct Scan {
  int oper;
  TDateTime b, e;
  const MagOperProgress& progress;
  std::vector<TRecMagOper>& out;

  bool wanted(int recOper, TDateTime sTime) const { return recOper == oper && sTime >= b && sTime < e; }

  // Kind T: headers of HeaderFile with their lines in LinesFile; Price picks
  // the line's price (null: no sum).
  template <class H>
  void documents(int t, const StoreFile& headers, const StoreFile& lines, double (Prihod_2::*price)() const,
                 int32_t (*pCode)(const H&), int32_t (*iCode)(const H&)) {
    if (!QFileInfo::exists(headers.path)) return;
    TypedFile<H> hf(headers);
    hf.open();
    TypedFile<Prihod_2> lf(lines);
    const bool haveLines = price && QFileInfo::exists(lines.path);
    if (haveLines) lf.open();
    const qint64 n = hf.count();
    for (qint64 i = 0; i < n; ++i) {
      if (progress) progress(t, i, n);
      const H h = hf.read(i);
      if (h.n() <= 0 || !h.f1() || !h.f2() || !wanted(h.oper(), h.s_time())) continue;
      double sum = 0;
      if (haveLines)
        for (qint64 k = h.bp() + 1; k <= h.ep() && k < lf.count(); ++k) {
          const Prihod_2 l = lf.read(k);
          sum += l.kol() * (l.*price)();
        }
      out.push_back({t, h.n(), EncodeDateSafe(h.d(), h.m(), h.g()), h.s_time(), name60(iCode(h)), name60(pCode(h)),
                     sum});
    }
  }

  void money() {
    const StoreFile& sf = fileTable().balans;
    if (!QFileInfo::exists(sf.path)) return;
    TypedFile<TAccountRec> f(sf);
    f.open();
    const qint64 n = f.count();
    for (qint64 i = 0; i < n; ++i) {
      if (progress) progress(6, i, n);
      const TAccountRec r = f.read(i);
      if (r.n() < 0 || !wanted(r.oper(), r.s_time())) continue;
      out.push_back({6, r.n(), EncodeDateSafe(r.d(), r.m(), r.g()), r.s_time(), name60(r.KodI()), name60(r.KodP()),
                     r.Sum()});
    }
  }
};

template <class H>
int32_t accountOf(const H& h) {
  return h.h();
}
int32_t supplierOf(const Prihod_1& h) { return h.k_p(); }
int32_t buyerOf(const Naklad_1& h) { return h.kod(); }
template <class H>
int32_t receiverOf(const H& h) {
  return h.hp();
}
template <class H>
int32_t giverOf(const H& h) {
  return h.hi();
}

}  // namespace

std::vector<TRecMagOper> ReadMagOper(int oper, TDateTime b, TDateTime e, bool purchasePrices,
                                     const MagOperProgress& progress) {
  std::vector<TRecMagOper> out;
  FlatStoreLocker lock(FlatLockRead);
  const FileTable& ft = fileTable();
  Scan s{oper, b, e, progress, out};
  double (Prihod_2::*purchase)() const = purchasePrices ? &Prihod_2::cz : nullptr;
  s.documents<Prihod_1>(1, ft.pz_a, ft.pt_a, purchase, accountOf<Prihod_1>, supplierOf);
  s.documents<Naklad_1>(2, ft.nz_a, ft.nt_a, &Prihod_2::czg, buyerOf, accountOf<Naklad_1>);
  s.documents<Vdok_1>(3, ft.vz_a, ft.vt_a, &Prihod_2::czg, receiverOf<Vdok_1>, giverOf<Vdok_1>);
  s.documents<Prihod_1>(4, ft.az_a, ft.at_a, purchase, accountOf<Prihod_1>, supplierOf);
  s.documents<Work_1>(5, ft.wz_a, ft.wt_a, purchase, receiverOf<Work_1>, giverOf<Work_1>);
  s.money();
  // Ordered by the time of writing; equal times keep the reading order.
  std::stable_sort(out.begin(), out.end(),
                   [](const TRecMagOper& x, const TRecMagOper& y) { return x.DatReal < y.DatReal; });
  return out;
}

// The journal of operators' sessions is read from the store's document
// files; the database keeps no such journal.

}  // namespace lmw::shell
