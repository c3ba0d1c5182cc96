#pragma once
// The lines of a run's documents from the database, read ahead: the run
// names its documents' numbers before it asks for their lines, and the lines
// of neighbouring numbers come in one statement over their range rather than
// one statement a document. Only a window or two is held, so a long period
// never sits in memory whole.
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

namespace lmw {
struct Prihod_2;
namespace fb {
class Query;
}

class DocLinesAhead {
 public:
  // The lines of the documents numbered lo..hi (with their headers' number
  // column, numberColumn), and those of one document, the data module's.
  using RangeQuery = std::function<fb::Query*(int32_t lo, int32_t hi)>;
  using OneQuery = std::function<fb::Query*(int32_t n)>;
  DocLinesAhead(const std::vector<int32_t>& numbers, const char* numberColumn, RangeQuery range, OneQuery one);
  ~DocLinesAhead();
  // The lines of document n into out, in its own read's order; a number the
  // run did not name is read alone.
  void Lines(int32_t n, std::vector<Prihod_2>& out);

 private:
  struct Window {
    int32_t lo, hi;
  };
  struct Held {
    size_t window;
    std::unordered_map<int32_t, std::vector<Prihod_2>> lines;
  };
  const Held& read(size_t window);
  std::vector<Window> windows_;
  std::unordered_map<int32_t, size_t> windowOf_;
  const char* column_;
  RangeQuery range_;
  OneQuery one_;
  std::deque<Held> held_;  // the latest first
};

// The sales invoices' lines of the run's invoice IDs, every section and
// group, as SelectRepNklTl gives one invoice's. need, when given, is handed
// each statement the data module gives (nullptr when it could not build
// one) and returns it or raises.
DocLinesAhead invoiceLinesAhead(const std::vector<int32_t>& ids, fb::Query* (*need)(fb::Query*) = nullptr);

}  // namespace lmw
