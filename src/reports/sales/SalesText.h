#pragma once
// Small helpers of the sales analyses' texts and readers: fixed-width
// numbers, the counted-document test, a query opened on first use and the
// goods-group sets as the report queries take them.
#include <QDate>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <cmath>
#include <functional>
#include <set>

#include "base/dates/FormatSettings.h"
#include "base/SmallProcs.h"
#include "db/DataModCore.h"
#include "platform/fb/Query.h"
#include "reports/framework/FixedText.h"
#include "store/NamedLists.h"

namespace lmw::reports::salestext {

// "%*.*f" of the value.
inline QString num(int w, int d, long double v) { return fixedText(double(v), w, d); }
inline QString q(int w, double v) { return num(w, KolDigits2(v), v); }
inline QString right(int w, const QString& s) { return s.rightJustified(w); }
inline QString dash(int w) { return QString(w, QLatin1Char('-')); }
inline bool zero(long double v) { return std::fabs(double(v)) < 1e-12; }

// The month as the program's format settings name it ("Январь").
inline QString monthName(const QDate& d) {
  const QString m = DateLocale().standaloneMonthName(d.month(), QLocale::LongFormat);
  return m.left(1).toUpper() + m.mid(1);
}

// A posted, completely saved document with a number.
template <class H>
bool counts(const H& h) {
  return h.n() > 0 && h.f1() && h.f2();
}

// The progress of a pass over a header file: the whole percent of the
// headers read, told only when it changes (stage of stages when given).
class HeaderGauge {
 public:
  HeaderGauge(const std::function<void(int, int)>& progress, const QString& path, qint64 recordSize, int stage = 1,
              int stages = 1)
      : progress_(progress), stage_(stage), stages_(stages) {
    total_ = recordSize > 0 ? QFileInfo(path).size() / recordSize : 0;
  }
  void next() {
    if (!progress_ || total_ < 1) return;
    const int p = int(((stage_ - 1) + double(++at_) / double(total_)) * 100 / stages_);
    if (p != shown_) progress_(1, shown_ = p);
  }

 private:
  const std::function<void(int, int)>& progress_;
  int stage_, stages_;
  qint64 total_ = 0, at_ = 0;
  int shown_ = -1;
};

// Hides the progress window when a run ends, on an error too.
struct ProgressHide {
  const std::function<void(int, int)>& progress;
  ~ProgressHide() {
    if (progress) progress(-1, 0);
  }
};

inline fb::Query* opened(fb::Query* q) {
  if (q && !q->isOpen()) q->open();
  return q;
}

// The checked goods groups of a list whose check box is on (numbers above
// 207 are no groups); an empty set when it is off.
inline std::set<int> checkedSet(bool on, const std::set<int>& checked) {
  std::set<int> out;
  if (on)
    for (int g : checked)
      if (g >= 0 && g <= 207) out.insert(g);
  return out;
}

// A heading line naming a code: head + name + "/" + code + "/".
inline QString codeLine(const char16_t* head, const QString& name, int32_t code) {
  return QString::fromUtf16(head) + name + QLatin1Char('/') + QString::number(code) + QLatin1Char('/');
}

// The heading of a goods-group condition and a line " name/number/" for
// every group in use of the set.
inline void groupLines(QStringList& out, const char16_t* head, const std::set<int>& set) {
  out << QString::fromUtf16(head);
  for (int g = 1; g <= 200; ++g) {
    const TGrupName& e = namedLists().GrupNames[size_t(g - 1)];
    if (set.count(g) && e.inUse()) out << QLatin1Char(' ') + codeLine(u"", e.Name(), g);
  }
}

inline TDataModCore::TGrSet groupBits(const std::set<int>& s) {
  TDataModCore::TGrSet out{};
  for (int g : s) out[size_t(g / 8)] |= uint8_t(1u << (g % 8));
  return out;
}

}  // namespace lmw::reports::salestext
