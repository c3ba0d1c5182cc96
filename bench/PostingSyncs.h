#pragma once
// The syncs alone of a posting, for the posting benches' second baseline:
// what a posting of the same records cannot do without. The caller makes
// its store (and so the files) first.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <utility>
#include <vector>

#include "BenchRatio.h"
#include "base/Globals.h"
#include "store/FileTable.h"
#include "store/records/RecordsGoods.h"

namespace lmw::bench {

// The syncs alone of a posting, as it makes them: the goods and stock files
// synced first (a posting does so before it writes its log, so that what
// the log goes back to is on disk; with nothing of theirs unwritten each
// may still wait for the disk's cache to be emptied, dearly while other
// writers keep the disk busy), its intent log written (logBytes) and synced, the goods
// file's cards (bazaRuns, for a posting that changes its lines' cards) and
// the stock file's records rewritten where the posting writes them (runs of
// {offset, bytes}, and the last tailBytes of the stock file, written with
// the bytes already there) and synced, then the log cleared and synced.
// What a posting of the same records cannot do without.
struct SyncPattern {
  qint64 logBytes = 0;
  std::vector<std::pair<qint64, qint64>> bazaRuns;
  std::vector<std::pair<qint64, qint64>> kccRuns;
  qint64 tailBytes = 0;
  // The cards (their record numbers) whose record and block of accounts the
  // posting must read: its lines'.
  std::vector<qint64> cards;
};
inline TimedRun g_syncsMs, g_cardsMs;

// The record and the block of accounts of each card read raw: what a
// posting of their lines cannot do without reading.
inline uint64_t readCardsRaw(const std::vector<qint64>& cards) {
  static PageBuffer buf(1 << 16);
  const int perCard = globals().KSMax + 1;
  const int baza = ::open(QFile::encodeName(fileTable().baza.path).constData(), O_RDONLY);
  const int kcc = ::open(QFile::encodeName(fileTable().b_kcc.path).constData(), O_RDONLY);
  uint64_t sum = 0;
  for (qint64 c : cards) {
    if (::pread(baza, buf.data(), Baz::kSize, c * Baz::kSize) == Baz::kSize) sum += uint8_t(buf.data()[0]);
    const size_t block = size_t(perCard) * Kcc::kSize;
    if (::pread(kcc, buf.data(), block, qint64(c) * perCard * Kcc::kSize) == ssize_t(block)) sum += uint8_t(buf.data()[0]);
  }
  if (baza >= 0) ::close(baza);
  if (kcc >= 0) ::close(kcc);
  return sum;
}

// One round of the syncs at a time. The runs' bytes are read by take(),
// outside the timing: read again before each round, they are the ones there
// even when a posting run beside these rounds changed them.
class PostingSyncs {
 public:
  explicit PostingSyncs(const SyncPattern& p)
      : p_(p),
        logPath_(QFile::encodeName(fileTable().trigerjrn.path + QStringLiteral(".bench"))),
        kcc_(::open(QFile::encodeName(fileTable().b_kcc.path).constData(), O_RDWR)),
        baza_(::open(QFile::encodeName(fileTable().baza.path).constData(), O_RDWR)),
        log_(int(p.logBytes), 'L') {}
  ~PostingSyncs() {
    if (kcc_ >= 0) ::close(kcc_);
    if (baza_ >= 0) ::close(baza_);
  }
  PostingSyncs(const PostingSyncs&) = delete;
  PostingSyncs& operator=(const PostingSyncs&) = delete;

  // The runs and their bytes as the file holds them now; false when the
  // file is shorter.
  bool take() {
    runs_ = p_.kccRuns;
    if (p_.tailBytes > 0) {
      struct stat st {};
      if (::fstat(kcc_, &st) != 0 || st.st_size < p_.tailBytes) return false;
      runs_.emplace_back(qint64(st.st_size) - p_.tailBytes, p_.tailBytes);
    }
    bytes_.resize(runs_.size());
    for (size_t i = 0; i < runs_.size(); ++i) {
      const auto [at, n] = runs_[i];
      bytes_[i].resize(int(n));
      if (::pread(kcc_, bytes_[i].data(), size_t(n), at) != n) return false;
    }
    cardBytes_.resize(p_.bazaRuns.size());
    for (size_t i = 0; i < p_.bazaRuns.size(); ++i) {
      const auto [at, n] = p_.bazaRuns[i];
      cardBytes_[i].resize(int(n));
      if (::pread(baza_, cardBytes_[i].data(), size_t(n), at) != n) return false;
    }
    return true;
  }
  // One round of the syncs over what take() read; false when a write or a
  // sync failed.
  bool once() const {
    const char mark[8] = {3, 0, 0, 0, 0, 0, 0, 0}, none[8] = {};
    bool ok = ::fdatasync(baza_) == 0 && ::fdatasync(kcc_) == 0;
    const int lf = ::open(logPath_.constData(), O_RDWR | O_CREAT, 0644);
    ok = ok && ::ftruncate(lf, 0) == 0 && ::pwrite(lf, log_.constData(), size_t(log_.size()), 0) == log_.size() &&
              ::fdatasync(lf) == 0 && ::pwrite(lf, mark, 8, 0) == 8;
    for (size_t i = 0; i < cardBytes_.size(); ++i)
      ok = ok && ::pwrite(baza_, cardBytes_[i].constData(), size_t(cardBytes_[i].size()), p_.bazaRuns[i].first) ==
                     cardBytes_[i].size();
    for (size_t i = 0; i < bytes_.size(); ++i)
      ok = ok && ::pwrite(kcc_, bytes_[i].constData(), size_t(bytes_[i].size()), runs_[i].first) == bytes_[i].size();
    if (!cardBytes_.empty()) ok = ok && ::fdatasync(baza_) == 0;
    ok = ok && ::fdatasync(kcc_) == 0 && ::pwrite(lf, none, 8, 0) == 8 && ::ftruncate(lf, 0) == 0 &&
         ::fdatasync(lf) == 0;
    ::close(lf);
    return ok;
  }

 private:
  SyncPattern p_;
  QByteArray logPath_;
  int kcc_;
  int baza_;
  QByteArray log_;
  std::vector<std::pair<qint64, qint64>> runs_;
  std::vector<QByteArray> bytes_, cardBytes_;
};

}  // namespace lmw::bench
