#pragma once
// The money journal (dat\balans.dat or BALANS) and the planned journal
// (dat\balansft.dat or BALANS_FT) as the windows use them: the period, the
// loading with the operator's visibility, storing, deleting and restoring
// one operation, the change guards, and the journal commands that prepare
// the edit record, run an editor and store its result. No widget here: the
// windows hand in an editor callback and the side pickers are hooks.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "docs/money/MoneyJournalList.h"
#include "model/docs/AccElem.h"
#include "platform/fs/MappedFile.h"
#include "store/records/RecordsMoney.h"
#include "store/records/RecordsTop.h"

namespace lmw {
class TDataMod;
}

namespace lmw::money {

// What the journals ask of the counterparty directory and of the action
// inspector. Installed by the windows library; tests preset them.
struct MoneyHooks {
  // The account list (view of accounts): the chosen code, negative for none.
  std::function<int32_t()> chooseAccount;
  // The client list of a group (-1: the groups view): the chosen code,
  // negative for none.
  std::function<int32_t(int32_t group)> chooseClient;
  // The client list of a group positioned on one of its clients: the
  // chosen code, negative for none.
  std::function<int32_t(int32_t group, int32_t code)> chooseClientAt;
  // The reason of a change of an operation dated before today (work kinds 3
  // insertion or copy, 6 change, 4 deletion, 5 restoration).
  std::function<void(int work, const TAccountRec& rec)> askReason;
  // The service password; true when given correctly. Empty: refused.
  std::function<bool()> servicePassword;
};
MoneyHooks& moneyHooks();

// The records the journals and editors pass between them, and the small
// remembered values of the editors.
struct MoneyState {
  TAccountRec AccEditRec;   // the operation being edited
  TTopRec TopSelRec;        // the chosen typical operation
  TDateTime LastSaveDate = 0;  // the editor's last saved date (SQL copies take it)
  TDateTime DateClip = 0;      // the editor's date clipboard
  // Report period of the printed journal: first day and the exclusive end.
  TDateTime RepDatB = 0, RepDatE = 0;
  int32_t RepSh = -1;   // account of the printed journal, -1 all
  int32_t RepKl = -1;   // client of the printed journal, -1 none
  QString SelList;      // multi-selection of accounts: "1;2;"
  void reset();
};
MoneyState& moneyState();

// Which editor an addition or change opens.
enum class EditorKind { Plain, Split, Currency };
EditorKind ChooseEditor();

// The editor the command shows on AccEditRec; true when it closed with OK.
using EditorRun = std::function<bool(EditorKind kind)>;

// Today as a date-time without time, from the program's clock.
TDateTime MoneyToday();
// Day, month and two-digit year bytes of a date.
void DateToRecDMY(TDateTime x, TAccountRec& r);
TDateTime RecDate(const TAccountRec& r);
// The payment-type name of CodeB 1..200; "?" outside.
QString PayTypeName(int code);
// "[" + code + "]" for a blank name.
QString SideText(const QString& name, int32_t code);
// Global.ini [Modific] RLimit.
int ReadRLimit();

class TMoneyJournal {
 public:
  // planned: the planned journal's store; dm: the data module of SQL mode
  // (the program's when null).
  explicit TMoneyJournal(bool planned = false, TDataMod* dm = nullptr);

  bool Planned() const { return planned_; }
  TDataMod& dm() const;

  TDateTime VedDatB = 0, VedDatE = 0;  // period; the end exclusive
  TDateTime DTPBegin = 0, DTPEnd = 0;  // the SQL date panel
  int InitInd = 0;
  std::array<double, 700> Init100{};
  int32_t VedSh = 100;
  int RLimit = 0;
  bool Descending = false;
  TAccList StGList;

  // The default period; in SQL mode the day of operation FindNom when it exists.
  void SetDefaultPeriod(int32_t FindNom);
  // Empties and reloads the list (planned journal: every record, RAccess 2).
  void StGListSetData();
  void Sort();
  // Access value 0..2 of the two sides.
  int TestR(const TAccountRec& r) const;
  int TestR(int32_t kodI, int32_t kodP) const;
  bool AccessChecks() const;
  bool FullVisibility() const;

  // Stores one operation: Pos < 0 adds. Returns the stored number.
  int32_t Accept(TAccountRec& Rec, int32_t Pos);
  void DeleteBalans(int32_t Pos);
  void Find(int32_t FNom);
  bool FindRec(int32_t FNom, TAccountRec& Rec) const;

  // The change guards on a date: rules 1..3, and rule 4 with dayBlock.
  // The first failure shows message 201.
  bool CheckGuards(TDateTime date, bool dayBlock) const;

  // ---- commands (the window's buttons); index into StGList ----
  // Each returns the list index to select afterwards, or -1 when nothing
  // was stored.
  int Insert(const EditorRun& editor);
  int Change(int index, const EditorRun& editor);
  int Copy(int index, const EditorRun& editor);
  // Deletes or restores (file mode, a row marked deleted).
  int DeleteOrRestore(int index);
  // Fills AccEditRec from TopSelRec; false when a picker was cancelled.
  bool PrepareFromTop(TAccountRec& r);

  // ---- moves and search ----
  int DayMove(int index, int kind, bool month) const;  // kind: -1 previous, 0 start, 1 next
  int Search(int from, const QString& text, bool down, bool caseSensitive) const;
  QString SearchText(const TAccElem& e) const;

  // The list columns of the journal window.
  QString Cell(const TAccElem& e, int row, int col) const;

  // Gives back the memory the list keeps for its next load (the window
  // closed), and the bytes kept now.
  void ReleaseKept();
  size_t KeptBytes() const;
  // The memory the journal file is read into, kept for the next load.
  fs::KeptBytes& FileBytes() const { return fileBytes_; }

  // The parts a load of the files' journal is made in, at once; 0 (the
  // default): as many as its size makes worth it and the cores allow. The
  // list is the same whatever the parts.
  static void SetLoadParts(int parts);
  // The parts the last load was made in (1 where it took its records one by one).
  int LoadParts() const { return loadParts_; }

 private:
  bool planned_;
  TDataMod* dm_;
  // The order of a load, kept for the next one: a reload touches memory
  // the process already has.
  struct SortKey {
    TDateTime dat;
    int32_t n;
    uint32_t at;
  };
  std::vector<SortKey> keys_;
  // A load's keys: its dates are whole days, so a day and the number (a
  // key's place is its index) are a third of a full key to write and read.
  struct DayKey {
    int32_t day, n;
  };
  std::vector<DayKey, fs::UnsetAllocator<DayKey>> dayKeys_;  // a load in parts sets its own places
  std::vector<uint32_t> from_;
  // The day sort's tally of each day: its count, then its next place; the
  // last number placed in it, and whether one came after a larger one.
  struct DayTally {
    uint32_t next = 0;
    int32_t lastN = INT32_MIN;
    bool unsorted = false;
  };
  std::vector<DayTally> dayTally_;
  // A load in parts sorts in parts too: each part's tally of every day,
  // with the first number it placed there.
  struct PartTally {
    uint32_t next = 0;
    int32_t firstN = 0, lastN = INT32_MIN;
    bool unsorted = false;
  };
  std::vector<PartTally> partTally_;
  mutable fs::KeptBytes fileBytes_;
  int loadParts_ = 0;
  std::vector<QString> orgNames_;  // the names of a load in parts, their room kept for the next
  // What the sort needs to know of the keys' dates, gathered as they come.
  struct KeyRange {
    bool empty = true, wholeDays = true;
    TDateTime lo = 0, hi = 0;
    void add(TDateTime d);
    void add(const KeyRange& o);
  };
  void sortInto(const KeyRange& range);
  bool sortByDay(const KeyRange& range);
  // The order of a load from its day keys: by the days' tally where the
  // range allows, else by full keys made from the list.
  void sortLoaded(const KeyRange& range);
  // Takes the records of a block held in memory in parts at once.
  void loadInParts(const TAccountRec* recs, size_t n, int parts, bool access, KeyRange& range);
  void insertSorted(TAccElem e);
  int storeNew(TAccountRec& r, int work);
  void reason(int work, const TAccountRec& r) const;
};

// The next free cash-order number: kind 1 money paid out of the default
// money account, 2 paid into it; 0 beyond 65500.
int32_t NextNom(int kind);
// Values of an editor's fields; false when a text is no number.
bool ReadMoney(const QString& text, double& out);
bool ReadInt(const QString& text, int32_t& out);

bool DivRefsDiffer(const TAccountRec& a, const TAccountRec& b);
// The fields whose difference makes a change.
bool OperChanged(const TAccountRec& a, const TAccountRec& b, EditorKind kind, bool planned);

}  // namespace lmw::money
