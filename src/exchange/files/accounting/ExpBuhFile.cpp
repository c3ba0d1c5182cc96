// The file side of the accounting export: the store's record files under
// the store lock, on the database copy when the operator asks for it.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "exchange/files/accounting/BuhExportStorage.h"
#include "platform/fs/MappedFile.h"
#include "exchange/files/accounting/ExpBuh.h"
#include "reports/framework/RepCopy.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::exchange {

namespace {

using Lines = TypedFile<Prihod_2>;

// A record file open for a scope, closed on every way out.
template <class R>
struct Open {
  explicit Open(const StoreFile& f) : file(f) { file.open(); }
  ~Open() {
    try {
      file.close();
    } catch (...) {
    }
  }
  TypedFile<R> file;
};

void linesOf(const StoreFile& sf, Lines* open, int32_t bp, int32_t ep, std::vector<Prihod_2>& out) {
  if (ep <= bp) {
    out.clear();
    return;
  }
  if (!open) {
    Open<Prihod_2> f(sf);
    out = f.file.readMany(bp + 1, ep - bp);
    return;
  }
  // Through the file's read window, which runs on from one document's
  // lines into the next (a read a megabyte, not a read a document), into
  // the kept buffer.
  out.resize(size_t(ep - bp));
  std::memcpy(out.data(), open->file().view(bp + 1, ep - bp), size_t(ep - bp) * Prihod_2::kSize);
}

// The lines where they lie: in the file's kept mapping when the run has one
// (only the few fields read are touched, nothing is copied), else in the
// read window. A document's lines are read by the two passes of its export
// and by nothing between them.
std::span<const Prihod_2> linesAt(const StoreFile& sf, Lines* open, const fs::MappedFile* map, int32_t bp,
                                  int32_t ep, std::vector<Prihod_2>& room) {
  if (map && bp >= 0 && ep > bp && size_t(ep + 1) * Prihod_2::kSize <= map->size()) {
    // The next document's lines usually follow: the part of each record the
    // export reads (bytes 240-830: its figures, short names and notes) asked
    // for ahead; the memory's own read-ahead does not cross the records' gaps.
    constexpr size_t kReadFrom = 240, kReadTo = 830;
    const size_t n = size_t(ep - bp), next = size_t(ep + 1) * Prihod_2::kSize;
    const size_t stop = std::min(map->size(), next + n * Prihod_2::kSize);
    for (size_t at = next; at + Prihod_2::kSize <= stop; at += Prihod_2::kSize)
      for (size_t off = kReadFrom; off < kReadTo; off += 64) __builtin_prefetch(map->data() + at + off);
    return {reinterpret_cast<const Prihod_2*>(map->data() + size_t(bp + 1) * Prihod_2::kSize), n};
  }
  if (!open || ep <= bp) {
    linesOf(sf, open, bp, ep, room);
    return room;
  }
  return {reinterpret_cast<const Prihod_2*>(open->file().view(bp + 1, ep - bp)), size_t(ep - bp)};
}

class FileBuhExportStorage final : public BuhExportStorage {
 public:
  void Work(TExpBuh7& e) override {
    reports::RepCopySwitch copy;
    copy.UseCopy();
    FlatStoreLocker lock(FlatLockWrite);
    // The documents' clients are read under the lock: their card files stay
    // open from one card to the next.
    KlientCardsKept cards;
    Guard g{*this};
    e.OpenFiles(e.cond.Dir, true);
    const FileTable& ft = fileTable();
    nt_ = std::make_unique<Lines>(ft.nt_a);
    pt_ = std::make_unique<Lines>(ft.pt_a);
    vt_ = std::make_unique<Lines>(ft.vt_a);
    wt_ = std::make_unique<Lines>(ft.wt_a);
    for (Lines* l : {nt_.get(), pt_.get(), vt_.get(), wt_.get()}) l->open();
    // The write lock is held for the whole run: the files cannot shrink.
    ntMap_ = mapOf(*nt_);
    ptMap_ = mapOf(*pt_);
    const TIECond& c = e.cond;
    auto step = [&](qint64 i, qint64 n, int stage) {
      if (e.progress) e.progress(i, n, 6, stage);
    };
    if (c.UseNkl) {
      Open<Naklad_1> nz(ft.nz_a);
      const qint64 n = nz.file.count();
      const int cen = e.opt.UC ? 1 : 0;
      auto pass = [&](const Naklad_1& h) { return h.n() > 0 && h.f1() && h.f2() && e.IsMoveNkl(h); };
      // The invoices taken, in the order of the export, and where each lies
      // in the file (for the progress); their memory kept for the next run.
      std::vector<Naklad_1>& taken = taken_;
      std::vector<qint64>& places = places_;
      taken.clear();
      places.clear();
      if (e.opt.Sort) {
        // Ten-digit keys; of equal numbers the first in stored order stays.
        std::map<QString, Naklad_1> sorted;
        nz.file.forEach(0, n, [&](const Naklad_1& h, qint64 i) {
          if (h.n() > 0) sorted.try_emplace(QString::number(h.n()).rightJustified(10, QLatin1Char('0')), h);
          step(i + 1, n, 1);
        });
        for (const auto& [key, h] : sorted)
          if (pass(h)) taken.push_back(h);
      } else {
        nz.file.forEach(0, n, [&](const Naklad_1& h, qint64 i) {
          if (!pass(h)) return;
          taken.push_back(h);
          places.push_back(i);
        });
      }
      // Every invoice's lines where the mapping holds them (or none): the
      // documents may be made by several threads at once.
      const bool shared = ntMap_ && std::all_of(taken.begin(), taken.end(), [&](const Naklad_1& h) {
        return h.ep() <= h.bp() ||
               (h.bp() >= 0 && size_t(h.ep() + 1) * Prihod_2::kSize <= ntMap_->size());
      });
      e.MoveNkls(taken, cen, shared, [&](size_t k) {
        if (!places.empty()) step(places[k] + 1, n, 1);
      });
      if (!e.opt.Sort) step(n, n, 1);
    }
    // The other kinds in stored order, each a stage of its own.
    auto scan = [&](auto tag, const StoreFile& f, int stage, auto take) {
      using H = decltype(tag);
      Open<H> z(f);
      const qint64 n = z.file.count();
      for (qint64 i = 0; i < n; ++i) {
        take(z.file.read(i));
        step(i + 1, n, stage);
      }
    };
    auto live = [](const auto& h) { return h.n() > 0 && h.f1() && h.f2(); };
    if (c.UsePrh)
      scan(Prihod_1{}, ft.pz_a, 2, [&](const Prihod_1& h) {
        if (live(h) && e.IsMovePrh(h)) e.MovePrh(h);
      });
    if (c.UseVnk)
      scan(Vdok_1{}, ft.vz_a, 3, [&](const Vdok_1& h) {
        if (live(h) && e.IsMoveVnk(h)) e.MoveVnk(h);
      });
    // Revaluation acts pass no condition: none is exported (stage 4).
    if (c.UseWork)
      scan(Work_1{}, ft.wz_a, 5, [&](const Work_1& h) {
        if (live(h) && e.IsMoveWork(h)) e.MoveWork(h);
      });
    if (c.UseAc)
      scan(TAccountRec{}, ft.balans, 6, [&](const TAccountRec& r) {
        if (r.n() > 0 && e.IsMoveAc(r)) e.MoveAc(r);
      });
  }

  void NklLines(const Naklad_1& h, std::vector<Prihod_2>& out) override {
    linesOf(fileTable().nt_a, nt_.get(), h.bp(), h.ep(), out);
  }
  void PrhLines(const Prihod_1& h, std::vector<Prihod_2>& out) override {
    linesOf(fileTable().pt_a, pt_.get(), h.bp(), h.ep(), out);
  }
  std::span<const Prihod_2> NklLinesAt(const Naklad_1& h, std::vector<Prihod_2>& room) override {
    return linesAt(fileTable().nt_a, nt_.get(), ntMap_.get(), h.bp(), h.ep(), room);
  }
  std::span<const Prihod_2> PrhLinesAt(const Prihod_1& h, std::vector<Prihod_2>& room) override {
    return linesAt(fileTable().pt_a, pt_.get(), ptMap_.get(), h.bp(), h.ep(), room);
  }
  void VnkLines(const Vdok_1& h, std::vector<Prihod_2>& out) override {
    linesOf(fileTable().vt_a, vt_.get(), h.bp(), h.ep(), out);
  }
  void WorkLines(const Work_1& h, std::vector<Prihod_2>& out) override {
    linesOf(fileTable().wt_a, wt_.get(), h.bp(), h.ep(), out);
  }
  bool InvoiceByNumber(int32_t, Naklad_1&) override { return false; }

  void LoadInfoSF(std::map<QString, int32_t>& list) override {
    FlatStoreLocker lock(FlatLockRead);
    Open<Naklad_1> nz(fileTable().nz_a);
    nz.file.forEach(0, nz.file.count(), [&](const Naklad_1& h, qint64) {
      if (h.n() > 0 && h.f1() && h.f2() && h.dop_sf_n() > 0) list.try_emplace(QString::number(h.n()), h.dop_sf_n());
    });
  }

  bool MoveTemp(TExpBuh7& e, BuhDoc kind, int32_t n, int CodeCen) override {
    FlatStoreLocker lock(FlatLockWrite);
    Guard g{*this};
    const FileTable& ft = fileTable();
    auto find = [&](const StoreFile& heads, auto tag, std::unique_ptr<Lines>& lines, const StoreFile& lf,
                    auto move) -> bool {
      using H = decltype(tag);
      Open<H> z(heads);
      const qint64 cnt = z.file.count();
      for (qint64 i = 0; i < cnt; ++i) {
        const H h = z.file.read(i);
        if (h.n() != n || n <= 0) continue;
        lines = std::make_unique<Lines>(lf);
        lines->open();
        move(h);
        return true;
      }
      return false;
    };
    switch (kind) {
      case BuhDoc::Nkl:
        return find(ft.nz_a, Naklad_1{}, nt_, ft.nt_a, [&](const Naklad_1& h) { e.MoveNkl(h, CodeCen); });
      case BuhDoc::Prh:
        return find(ft.pz_a, Prihod_1{}, pt_, ft.pt_a, [&](const Prihod_1& h) { e.MovePrh(h); });
      case BuhDoc::Vnk:
        return find(ft.vz_a, Vdok_1{}, vt_, ft.vt_a, [&](const Vdok_1& h) { e.MoveVnk(h); });
    }
    return false;
  }

  void LoadReplaceNames(std::map<QString, QString>&) override {}
  void ClientCards(std::unordered_map<int32_t, Pk>&) override {}
  bool MakesConsolidatedInvoice() const override { return false; }

  void ApplyBookPrice(Prihod_2& t, bool optionOn) const override {
    if (optionOn) t.setCz(t.cbut());
  }

 private:
  // The line files of a run, closed on every way out.
  struct Guard {
    FileBuhExportStorage& s;
    ~Guard() {
      for (auto* l : {&s.nt_, &s.pt_, &s.vt_, &s.wt_}) {
        try {
          if (*l) (*l)->close();
        } catch (...) {
        }
        l->reset();
      }
      s.ntMap_.reset();
      s.ptMap_.reset();
    }
  };
  static std::shared_ptr<const fs::MappedFile> mapOf(Lines& l) {
    const qint64 n = l.count();
    return n > 0 ? fs::mapKept(l.file().path(), size_t(n) * Prihod_2::kSize) : nullptr;
  }
  std::unique_ptr<Lines> nt_, pt_, vt_, wt_;
  std::vector<Naklad_1> taken_;
  std::vector<qint64> places_;
  std::shared_ptr<const fs::MappedFile> ntMap_, ptMap_;
};

}  // namespace

BuhExportStorage& fileBuhExportStorage() {
  static FileBuhExportStorage one;
  return one;
}

}  // namespace lmw::exchange
