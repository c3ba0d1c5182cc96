#pragma once
// The Орбинар report from the database: "report.xml" (the distributor and
// the period, the sales of clients with an INN merged by invoice, goods and
// day, the clients and outlets, the agents and each goods item's stock on
// each of the 45 days), zipped by the 7-Zip archiver and mailed.
#include <QHash>
#include <QPair>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/reports/sales/RecMarvik.h"

namespace lmw::maker {

struct MakerRun;
struct StockDayRow;

// The day rows (in key order) of goods with one manufacturer's code made
// one, as they come: a later row of the same Name5 and day adds its
// quantities to the first one, in their order, and is never kept. Days
// firstDay .. firstDay + span - 1 find their pair in a table of names by
// days (the rows are a few weeks of days), others in a hash.
class RestsByName5 {
 public:
  RestsByName5(int64_t firstDay, int64_t span);
  // One code's day rows rows[0, n), as the accumulator made them, under
  // the name name5, in their order: a row that is the first of its pair is
  // kept (its figures and name with that Name5, written straight into its
  // place, for the caller to finish), another merges into an earlier one.
  // The rows kept, kept of them, follow one another from the one returned
  // (valid until the next add).
  TRecMarvik* add(const StockDayRow* rows, size_t n, const QString& name5, size_t& kept);
  // The rows whose own figures were kept for a merge in parts (see
  // Addend) so far.
  size_t addendsKept() const { return addends_.size(); }
  // The rows whose name was told equal to the row before's by its text.
  size_t namesCompared() const { return namesCompared_; }
  // The kept rows in the order their pairs first came.
  std::vector<TRecMarvik> take() { return std::move(rows_); }
  // Room for n kept rows (at most the rows that will come).
  void reserve(size_t n) { rows_.reserve(n); }

 private:
  friend class RestsByName5Parts;
  // The name of the rows that follow, and the slot of their pair of day
  // dat: its kept row's number + 1, 0 none yet.
  void name(const QString& name5);
  size_t& daySlot(double dat);
  // The kept row's number + 1 of the pair of name number name and day
  // dat, 0 none.
  size_t find(uint32_t name, double dat) const;
  // Each row's quantities as it came (a part of a merge in parts: its rows
  // may belong to an earlier part's pair), chained by the kept row they
  // went to in the order they came: the few kept rows whose pair began
  // earlier are followed alone. A pair of one row in the part keeps none:
  // its kept row's figures are that row's; the first row's are kept when
  // a second one comes.
  static constexpr uint32_t kNoAddend = ~0u;
  struct Addend {
    uint32_t next;  // the kept row's next addend, kNoAddend none
    double kol, plus, minus;
  };
  void addend(uint32_t kept, double kol, double plus, double minus);
  // Row figures into the pair of slot to (a kept row's number + 1): true
  // when added to the kept row, false when the pair is new.
  bool merge(size_t to, double kol, double plus, double minus);
  // The row just put last kept as the pair's of slot to.
  TRecMarvik* kept(size_t& to);
  void askAhead() const;
  static constexpr size_t kAskAhead = 4;  // kept rows
  bool keepAddends_ = false;
  bool keepNames_ = false;  // nameList_ kept (a merge in parts)
  std::vector<Addend> addends_;
  std::vector<uint32_t> firstAddend_, lastAddend_;  // each kept row's
  std::vector<uint32_t> nameOf_;  // each kept row's name number
  std::vector<QString> nameList_;  // the names by number
  int64_t firstDay_, span_;
  std::vector<TRecMarvik> rows_;
  QHash<QString, uint32_t> names_;
  QString lastName_;  // the name of the row before and its number
  uint32_t lastNumber_ = 0;
  bool hasLast_ = false;
  size_t namesCompared_ = 0;
  std::vector<size_t> table_;  // span_ slots a name
  QHash<QPair<uint32_t, qint64>, size_t> far_;
};

// Kept rows merged in parts: spans of rows, in order.
class MergedRests {
 public:
  // The spans point into rows_: moved, never copied.
  MergedRests() = default;
  ~MergedRests();
  MergedRests(MergedRests&&) = default;
  MergedRests& operator=(MergedRests&&) = default;
  MergedRests(const MergedRests&) = delete;
  MergedRests& operator=(const MergedRests&) = delete;
  size_t size() const { return size_; }
  // The parts whose rows the last one let go of together, each taken by
  // the next of the process's cores free (0: let go of on the owner's
  // thread, as one).
  int partsFreed() const { return partsFreed_; }
  // The rows let go of now (as the object's end does): many in their parts
  // at once, each row holding four texts.
  void clear();
  template <class F>
  void forEach(F&& f) const {
    for (const auto& [from, to] : spans_)
      for (const TRecMarvik* r = from; r != to; ++r) f(*r);
  }

 private:
  friend class RestsByName5Parts;
  std::vector<std::vector<TRecMarvik>> rows_;
  std::vector<std::pair<const TRecMarvik*, const TRecMarvik*>> spans_;
  size_t size_ = 0;
  int partsFreed_ = 0;
};

// The merge of RestsByName5 over rows that come in parts, each part's
// rows merged on its own thread: part p's rows all come after part
// p - 1's. The rows kept and their sums are those of one RestsByName5 given
// every row in order: a part's row whose pair began in an earlier part is
// added to that one, its figures in the order they came.
class RestsByName5Parts {
 public:
  RestsByName5Parts(int64_t firstDay, int64_t span) : firstDay_(firstDay), span_(span) {}
  // parts parts, the most rows of each.
  void begin(const std::vector<size_t>& rows);
  // Part p's merge, used by one thread at a time.
  RestsByName5& part(int p) { return parts_[size_t(p)].m; }
  MergedRests take();
  // The rows' figures the last take added to an earlier part's rows, each
  // looked at once: only those of pairs begun in an earlier part.
  size_t addendsFollowed() const { return followed_; }
  // The look-ups of names among the earlier parts' the last take made.
  size_t namesLookedUp() const { return lookedUp_; }

 private:
  int64_t firstDay_, span_;
  size_t followed_ = 0;
  size_t lookedUp_ = 0;
  // A part's merge on cache lines of its own: its rows' ends move with
  // every row, and threads writing one line in turn wait on each other.
  struct alignas(128) Part {
    Part(int64_t firstDay, int64_t span) : m(firstDay, span) {}
    RestsByName5 m;
  };
  std::vector<Part> parts_;
};

void WriteOrbinarSet(MakerRun& run);
// Zips "report.xml" into a fresh "report.zip" (the archiver awaited and
// checked) and mails it to "SendMail"; a failure goes to run.sendError.
void SendOrbinarMail(MakerRun& run);

}  // namespace lmw::maker
