#pragma once
// The eight XML files of the Промвелта and Ярвенский кондитер reports
// (Q, S, I, C, P, M, L and R.xml), read from the database only: in file mode
// the run writes its print text and leaves the folder as it was.
#include <QString>
#include <vector>

namespace lmw::maker {

struct MakerRun;

// How the two twins differ.
struct QpxKind {
  bool yarven = false;  // product code from the article, day stock in whole units
};

void WriteQpxSet(MakerRun& run, QpxKind kind);

// A day row of the stock file before merging: its date, product code and
// figures.
struct QpxDayRow {
  double Dat = 0;
  QString Name5;
  double Kol = 0, Sum = 0, KolPlus = 0, SumPlus = 0, KolMinus = 0, SumMinus = 0, SumPlusR = 0, SumMinusR = 0;
  double Mip2 = 0;
  bool gone = false;
};
// Rows of one day and one product code report as one: the first row in
// list order takes the figures of the later ones (added from the last
// down), which are marked gone.
void MergeByProductCode(std::vector<QpxDayRow>& rows);

}  // namespace lmw::maker
