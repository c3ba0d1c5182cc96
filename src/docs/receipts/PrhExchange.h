#pragma once
// What the receipt exchanges share with their windows: the column choices of
// a workbook load, the preview kinds of the e-document readers and the
// processing profiles of "EDI.ini".
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QObject;

namespace lmw {

// The choices of the column dialog: the sheet (1..n), the first row and the
// column (1..26, 0 none) of each kind of value.
struct TEZDialChoice {
  int Sheet = 1;
  int FirstRow = 1;
  int Code = 0, Name = 0, Kol = 0;
  int Cen = 0, Cz = 0, Dop1 = 0, Dop2 = 0, Dop3 = 0;
  int Pst = 0, Gr = 0, Sek = 0, Prim = 0, Country = 0, BarCode = 0, Name51 = 0, Name8 = 0, NameFs = 0;
};

// The column dialog of the workbook load with the sheets of the workbook,
// installed by the exchange windows; empty: the receipt window's own
// choice of columns.
std::function<TEZDialChoice(QObject* owner, const QStringList& sheets)>& prhExcelColumns();

// The readers of the e-document previews.
enum class TEdiKind { EDI = 1, XML = 2, SBIS = 3 };

// One processing profile of "EDI.ini" (0 is the standard one).
struct TSbisProfile {
  int Code = 0;
  QString Name;
  QString DirIn;
  bool UseTobacco = false;
  bool DivPack = false;
};
// [Config] "FlagUse" of COMMON\EDI.ini.
bool SbisMenuOn();
// The profile sections 1..100 that exist, in number order, with their
// captions ("Name", default the number).
std::vector<TSbisProfile> SbisProfiles();
// The settings of profile Code; the folder defaults to [EDI] "DirEDI" of
// "Global.ini" followed by "\In".
TSbisProfile SbisProfile(int Code);

}  // namespace lmw

namespace lmw {
class TNkElem;
// The preview windows' grids: titles of columns 0.., widths, and the text of
// a line's cell (column 4 is painted aqua when the line matched nothing).
QStringList InfoEdiTitles(TEdiKind kind);
std::vector<int> InfoEdiWidths(TEdiKind kind);
QString InfoEdiCell(TEdiKind kind, const TNkElem& e, int col);
}  // namespace lmw
