#pragma once
// Currency rates. The dated history ("\dat\vkursd.dat": roubles per dollar
// and per euro, each valid from its date until the next record) serves the
// lookups of the whole program; the three current ("internal") rates of
// slots 0, 4 and 5 of "\dat\vkurs.dat" (table VKURS in SQL mode) are read
// into globals() at start. Slots 1 to 3 belong to the stock and price list
// and are never written here.
#include <QString>
#include <cstdint>
#include <vector>

#include "model/journals/ListElems.h"

namespace lmw::shell {

// The packed date of a record: two-digit years 80..99 come before 00..79.
int32_t KursPackDate(const TVKurs& r);
TVKurs MakeVKurs(int d, int m, int yy, double kurs1, double kurs2);

// The history, ordered by date, at most one record a date. Edits (new
// records, deletion marks) count in the lookups at once; the file changes
// only on SaveData.
class TVKursList {
 public:
  // Creates the file when missing (one record of 01.10.93 with rates 1.0),
  // then loads it. File errors raise.
  void ReadKursAll();
  // Drops the edits and reloads the file under the read lock.
  void SetData();
  // Rewrites the file with every record not marked for deletion (the first
  // record always), then reloads. The new file replaces the old one only
  // when it is written whole: a failed save keeps the old history.
  void SaveData();
  // False (nothing inserted) when a record of that date is listed.
  bool Insert(const TVKurs& r);
  void ToggleDel(int i);
  int Count() const { return static_cast<int>(items_.size()); }
  TVKursElem& At(int i) { return items_[static_cast<size_t>(i)]; }
  const TVKursElem& At(int i) const { return items_[static_cast<size_t>(i)]; }
  void Clear() { items_.clear(); }

  double ReadKursToday(int d, int m, int yy) const;   // dollar
  double ReadKursEToday(int d, int m, int yy) const;  // euro
  bool HasDate(int d, int m, int yy) const;

 private:
  double rateOn(int d, int m, int yy, bool euro) const;
  std::vector<TVKursElem> items_;
};

// The one history of the program.
TVKursList& vkursList();

double GetKursToday();
double GetKursOfDate(int d, int m, int yy);
// A packed date; 0 or less: the rate of 01.10.93.
double GetKursOfDateCode(int32_t packed);
double GetKursEToday();
// "Валютный курс на сегодня не задан." when no record has today's date.
void TestKursToday();

// The three current rates into CurKurs, CurKursE, CurKursG. In file mode a
// missing file is created with six slots of 1.0 and a four-slot file grows
// to six. File errors raise.
void ReadKurs();
// One rate typed in the window: "," or "." as decimal separator, cut to 4
// decimals; text that is no number or a value not above zero keeps Old (and
// an Old of 0 becomes 1.0).
double TakeKurs(const QString& text, double old);
// Stores the three rates in slots 0, 4 and 5 and into globals().
void SaveKurs(double usd, double eur, double uah);

}  // namespace lmw::shell
