#pragma once
// Items of two small files of the store that write themselves back to their
// place: a client line of a sales representative's journal (workta.dat) and
// a step of the planning of receipts from a supplier (prstep.dat). Each
// record keeps its own position in its file in Ind; a new item has Ind -1
// and gets its position when it is first saved.
#include <QString>

#include "store/records/RecordFields.h"

namespace lmw {

struct StoreFile;

struct TRecWorkTA : StoreRecord<1500> {
  LMW_I32(Ind, setInd, 0)
  LMW_I32(CodeKl, setCodeKl, 4)
  LMW_I32(DayOfW, setDayOfW, 8)  // the visit day of the week
  // The visit mark of a day: month 1..12, day 1..31, January's days first.
  int32_t WorkTA(int month, int day) const { return raw.i32(mark(month, day)); }
  void setWorkTA(int month, int day, int32_t v) { raw.setI32(mark(month, day), v); }

 private:
  static int mark(int month, int day) {
    if (month < 1 || month > 12 || day < 1 || day > 31) throw std::out_of_range("record array index out of range");
    return 12 + ((month - 1) * 31 + (day - 1)) * 4;
  }
};
static_assert(sizeof(TRecWorkTA) == 1500 && 12 + 12 * 31 * 4 == TRecWorkTA::kSize);

struct TRecPrStep : StoreRecord<207> {
  LMW_I32(Ind, setInd, 0)
  LMW_BOOL(FlagDel, setFlagDel, 4)
  LMW_F64(DatPlan, setDatPlan, 5)
  LMW_F64(DatPr, setDatPr, 13)
  LMW_F64(DatClose, setDatClose, 21)
  LMW_BOOL(FlagPlan, setFlagPlan, 29)
  LMW_BOOL(FlagPr, setFlagPr, 30)
  LMW_BOOL(FlagClose, setFlagClose, 31)
  LMW_I32(CodeKl, setCodeKl, 32)  // the supplier
  LMW_STR(Prim, setPrim, 36, 120)
  LMW_I32(R1, setR1, 157)
  LMW_I32(R2, setR2, 161)
  LMW_I32(R3, setR3, 165)
  LMW_F64(DatStep4, setDatStep4, 169)
  LMW_F64(DatStep1, setDatStep1, 177)
  LMW_F64(DatStep2, setDatStep2, 185)
  LMW_F64(DatStep3, setDatStep3, 193)
  LMW_R48(R0, setR0, 201)
};
static_assert(sizeof(TRecPrStep) == 207 && 201 + 6 == TRecPrStep::kSize);

// SaveToFile writes Rec at its position Ind under the store's write lock;
// an Ind outside the file (negative, or not below the record count) first
// becomes the record count, so the record is appended and carries its new
// position. LoadOfFile reads the record at Ind under the read lock and does
// nothing for an Ind outside the file. Both open and close the file
// themselves; a file error raises fs::IoError.
class TElemWorkTA {
 public:
  TRecWorkTA Rec;
  QString NameKl;
  // The client's name from the directory.
  static TElemWorkTA Create(const TRecWorkTA& NewRec);
  // A new line: every mark 0.
  static TElemWorkTA Create(int32_t NewCode, const QString& NewName);
  void SaveToFile();
  void LoadOfFile();
  void SaveToFile(const StoreFile& f);
  void LoadOfFile(const StoreFile& f);
};

class TElemPrStep {
 public:
  TRecPrStep Rec;
  QString NameKl;
  QString HistInfo;  // filled by the window
  static TElemPrStep Create(const TRecPrStep& NewRec);
  static TElemPrStep Create(int32_t NewCode, const QString& NewName);
  void SaveToFile();
  void LoadOfFile();
  void SaveToFile(const StoreFile& f);
  void LoadOfFile(const StoreFile& f);
};

}  // namespace lmw
