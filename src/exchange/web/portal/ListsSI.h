#pragma once
// The portal's reference data kept in the database: its goods groups (and
// trade marks), the portal card of each goods code and the portal buyers
// with their access codes. Every change is stored at once.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "model/exchange/RecWorker.h"

namespace lmw::web {

// The description's lines as a string list's delimited text (";", quotes):
// a quoted part is one line, unquoted blanks split too.
QStringList SplitLongInfo(const QString& text);
// The lines, each quote and ";" turned into a blank, joined so; a line with
// a blank goes in quotes.
QString JoinLongInfo(const QStringList& lines);
// The buyer's access code: the code, "-" and seven characters out of
// "0".."9", "@", "#", drawn from the system's cryptographic source.
QString NewToken(int32_t code);

// A dictionary of the portal: 1 goods groups, 2 trade marks.
class TListSI {
 public:
  explicit TListSI(int32_t codeL) : CodeL(codeL) {}
  const int32_t CodeL;
  std::vector<TRecList> L;  // the rows not deleted, by name
  QString Caption() const;
  void LoadList();
  // The edited name of row i, trimmed, stored.
  void SaveRec(size_t i, const QString& name);
  // A new row "*Новая группа" stored and appended; false (message 300)
  // where the mode keeps no portal data.
  bool InsertRec();
  // Row i marked deleted, stored, the list reloaded.
  void DeleteRec(size_t i);
};

class TListGoodsSI {
 public:
  std::vector<TRecGood> L;
  void LoadList(const QString& find);
  static void SaveRec(const TRecGood& r);
  static QString Cell(const TRecGood& r, int col, size_t row);
  // The groups of the goods editor: "(нет)" (0), then those not deleted.
  static std::vector<TRecList> GroupChoices();
};

class TListKlientSI {
 public:
  std::vector<TRecKlient> L;
  void LoadList();
  static void SaveRec(const TRecKlient& r);
  // A chosen directory code above 1000 becomes a buyer with every other
  // field empty; false for an account or group code.
  bool InsertRec(int32_t code);
  // False, with message 300, where the mode keeps no portal data.
  static bool Kept();
};

}  // namespace lmw::web
