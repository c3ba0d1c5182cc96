#pragma once
// The journal of sales invoice processing: the invoices of a period with
// their processing steps (writing out, picking, handout, delivery,
// printing), the names of the step codes, the problem level of an invoice
// and the storing of step fields by invoice.
#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/docs/RecNCar.h"

namespace lmw {

class TNStep {
 public:
  TNStep() { TNStep::SetColNum(); }
  virtual ~TNStep() = default;
  TDateTime datb = 0, date = 0;  // the period; date not included
  std::vector<TRecNCar> Rows;    // by date, then number

  // Conditions of the load.
  int32_t SelSh = -1;         // account, -1 all
  int32_t SelCarCode = 1000;  // forwarder: 1000 all, 0 none
  int32_t SelSek = -1;        // section of the lines (database only), -1 none
  int32_t SelGr = -1;         // client group, -1 all
  bool UseDatR = false;       // "Использовать даты доставки"
  bool AutoRefresh = false;   // "автоматическое обновление"
  bool OnlyAlarm = false;     // "только "проблемные" док-ты"
  bool Delay = true;          // "задержка показа на 15 минут"
  bool SqlMode = false;       // which storage the rows came from
  // Told the progress of a load (see StepFilter::progress); may be empty.
  std::function<void(qint64 pos, qint64 max)> Progress;

  // Positions of the movable columns (0: absent): delivery time, print
  // mark, boxes, number in the route, cell, cheque list, handheld time.
  int ColDeliv = 0, ColPrint = 0, ColBox = 0, ColRoute = 0, ColCell = 0, ColChecks = 0, ColPPC = 0;
  virtual void SetColNum();

  // The day of today to the next.
  void SetDefaultRange(TDateTime today);
  // Loads the period and the conditions at the clock's time (file mode
  // under the store's read lock).
  void Load();
  void Load(TDateTime now);
  // A journal made without a window: the last two months up to tomorrow,
  // every account, forwarder and client group.
  void LoadMag(TDateTime now);

  // The name of a step code 1..200; empty for any other.
  static QString NameOf(int code);
  // 0 none, 1 picking late (25 hours), 2 delivery late (72 hours), 3 a step
  // time before the writing out.
  static int TestAlarm(const Naklad_1& z, TDateTime now);
  // "hh:nn  dd.mm.yy".
  static QString TimeText(TDateTime t);
  // A typed day ("dd.mm.yy", with or without a time); false for no date.
  static bool ParseDate(const QString& text, TDateTime& out);

  // Stores the named header fields of the row's invoice from the row:
  // SQL mode column by column, file mode in its header record under the
  // store's write lock, the other fields as stored. False when the write
  // failed: the row then holds the invoice as stored.
  bool SaveRec(size_t row, const QString& field1, const QString& field2 = QString());
  // "Маршрутный лист +" / "-": every listed invoice on or off the route,
  // in file mode under one write lock. The count of invoices not stored.
  int SetRouteAll(bool on);

  // Handheld delivery times. A line of "list.t": the invoice number (0
  // when the line cannot be read), the integer of field 8, the time of
  // field 10.
  static int32_t ParsePPCLine(const QString& line, int32_t& field8, TDateTime& time);
  // Stores each listed invoice's first time of the file in ppc_time2; an
  // invoice with a time already keeps it. The count stored; throws when
  // the file cannot be read.
  int ApplyPPCFile(const QString& listT);
  // The batch intake: "list.zz" of the folder copied into TDIR, converted
  // and applied. False, and nothing applied, when there is no "list.zz".
  bool AutoInsertPPC(const QString& dir);
  // The menu command's work once a file is chosen: copied into the working
  // folder (blanks of its name as "_"), converted, applied.
  int InsertPPCFromFile(const QString& chosen, const QString& workDir, bool showMsg);

  // Database picking. "Проставить наборщиков для {1} и {2}": invoices
  // without pickers whose lines all belong to groups marked "{1}" (or
  // "{2}") get picker nab1 (nab2) on stage 1, the other zones open; codes
  // outside 1..200 are not used. The count of invoices given a picker.
  int SetNab12(int nab1, int nab2, TDateTime now);
  // After the pickers dialog: the row's picker text re-read, its first
  // stage stored.
  bool PickersChosen(size_t row);
  // The row's goods-group text, read from the database when blank.
  const QString& GroupText(size_t row);

  // The full journal's twenty columns.
  static QStringList Headers();
  static const int* Widths();
  bool Editable(int col) const { return col == 2 || (col != 0 && (col == ColBox || col == ColRoute || col == ColCell)); }
  QString CellText(int col, size_t row) const;
  QColor TextColor(size_t row, TDateTime now) const;              // invalid: the default
  QColor BackColor(int col, size_t row, TDateTime today) const;  // invalid: the window colour
  // Whether a step item (its caption and code) is offered on a column.
  bool StepItemVisible(int col, const QString& caption, int code) const;
  // A step item with code c on the current column.
  void StepCommand(size_t row, int col, int code, TDateTime now);
  // A double click; true when the invoice is to be shown instead.
  bool DblClick(size_t row, int col, TDateTime now);
  // The in-grid edit of the delivery date or a number column.
  void InGrid(size_t row, int col, const QString& text);
  // "Поиск" in a column from a row on; -1 when nothing matches.
  int Find(int col, const QString& text, int from, bool down, bool matchCase) const;
};

}  // namespace lmw
