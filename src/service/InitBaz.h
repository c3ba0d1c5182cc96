#pragma once
// The opening balances in memory: the opening goods cards (or a monthly
// stock snapshot standing in for them) sorted by goods code, answering
// quantity, reserve, container and value questions narrowed by supplier,
// section, goods code, account, size, prices and production date. In file
// mode the per-account records are read from the file pair the collection
// holds open; in SQL mode each question is one aggregate of the data module.
//
// Beside it the program-wide current collection most reports open once per
// run, the one-shot questions, and the opening value of each account,
// computed once per program run.
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "base/dates/DateTime.h"
#include "store/records/RecordsGoods.h"

namespace lmw {

template <class R>
class TypedFile;
namespace fs {
class MappedFile;
}

// One opening goods card; ID is the database's batch id (0 in file mode).
class TBazElement {
 public:
  Baz bz;
  int32_t ID = 0;
  static TBazElement Create01(const Baz& b_, int32_t NewID);
};

class TInitBazCollect {
 public:
  TInitBazCollect();
  ~TInitBazCollect();
  TInitBazCollect(const TInitBazCollect&) = delete;
  TInitBazCollect& operator=(const TInitBazCollect&) = delete;

  // D_ above 0 with the snapshot option on: the snapshot of D_'s month;
  // otherwise the opening balances. Missing files are created empty.
  void Open(TDateTime D_);
  void SetData();
  void Clos();

  int Count() const { return static_cast<int>(items_.size()); }
  void InitBzRec(int i, Baz& RecBz) const;
  // The card in place, valid until the collection is loaded again or goes.
  const Baz& InitBz(int i) const { return items_.at(static_cast<size_t>(i)).e.bz; }
  int32_t GetID(int i) const;

  // Filters: -1 any (Size 0 any). H 0..KSMax one account, -1 all of them,
  // anything else adds nothing.
  double Kol(int32_t Pst, int32_t Sek, double Model, int32_t H, int32_t Size);
  double RKol(int32_t Pst, int32_t Sek, double Model, int32_t H);
  double SumZ(int32_t Pst, int32_t Sek, double Model, int32_t H);
  double SumU(int32_t Pst, int32_t Sek, double Model, int32_t H);
  int32_t Box1(int32_t Pst, int32_t Sek, double Model, int32_t H);
  int32_t Box2(int32_t Pst, int32_t Sek, double Model, int32_t H);
  int32_t Box3(int32_t Pst, int32_t Sek, double Model, int32_t H);
  int32_t RBox1(int32_t Pst, int32_t Sek, double Model, int32_t H);
  int32_t RBox2(int32_t Pst, int32_t Sek, double Model, int32_t H);
  int32_t RBox3(int32_t Pst, int32_t Sek, double Model, int32_t H);
  // Quantity and both values in one pass; only Pst and Model filter.
  void ReadKolSum(int32_t Pst, int32_t H, double Model, double& Kol, double& SumZ, double& SumU);
  // Sek -1: every section.
  double ReadKol(int32_t Pst, int32_t H, double Model, double CenZ, double CenU, int32_t DtPr, int32_t Sek = -1);

  // Questions about one of the collection's own cards.
  void ReadRecKolSum(const Baz& b, int32_t hh, int32_t ID, double& Kol, double& SumZ, double& SumU);
  void ReadRecKolSumD(const Baz& b, int32_t hh, int32_t ID, double& Kol_, double& SumZ_, double& SumU_) {
    ReadRecKolSum(b, hh, ID, Kol_, SumZ_, SumU_);
  }
  double GetKol(int32_t uk, int32_t ID, int32_t hh);

 private:
  // The two sides of the storage answer from the collection's own data.
  friend class FileServiceStorage;
  friend class OpeningInPlace;
  friend class SqlServiceStorage;
  enum class Fig { Kol, RKol, SumZ, SumU, Box1, Box2, Box3, RBox1, RBox2, RBox3 };
  long double scan(Fig f, int32_t Pst, int32_t Sek, double Model, int32_t H, int32_t Size);
  double sqlSum(Fig f, int32_t Pst, int32_t Sek, double Model, int32_t H, int32_t Size);
  // The per-account records of a card the account argument chooses, valid
  // until the next call.
  std::span<const Kcc> recordsOf(int32_t uk, int32_t H);
  std::vector<Kcc> spill_;  // records read apart from the window
  // The first element of the code's run, or 0 (every element) for -1.
  size_t firstOf(double Model) const;
  // A number that orders the goods codes and tells them apart: the
  // negative codes first, by magnitude, then the others by value (the order
  // of their texts of ten digits after a minus).
  static int64_t orderKey(double model);

  struct Item {
    int64_t key;
    TBazElement e;
  };
  std::vector<Item> items_;
  // Where firstOf last found a run: the cards are mostly asked for in
  // their own order, so the next question's run lies just after it.
  mutable size_t hint_ = 0;
  std::unique_ptr<TypedFile<Baz>> baza_;
  std::unique_ptr<TypedFile<Kcc>> kcc_;
  // SQL mode: ReadKolSum's sums of every code for one supplier and account,
  // fetched at the first question of a run that asks code by code.
  struct Sums {
    double kol = 0, z = 0, u = 0;
  };
  bool sumsHeld_ = false;
  int32_t sumsPst_ = 0, sumsH_ = 0;
  std::unordered_map<int32_t, Sums> sums_;
  // Records of the per-account file read ahead, from record winFrom_.
  std::vector<Kcc> win_;
  qint64 winFrom_ = 0;
};

// The opening cards TInitBazCollect::Open(D_) would load (file mode), looked
// at where they lie in their files' kept mappings, with no card copied out:
// a run in code order that reads a few fields of each card. The caller
// holds the store's read lock while this lives. ready() is false where the
// lock is not held, a file is missing or not mapped, the cards are out of
// code order, or a card's accounts lie past the records' end: the caller
// loads the collection then, which answers (or raises) as it always has.
class OpeningInPlace {
 public:
  explicit OpeningInPlace(TDateTime D_);
  ~OpeningInPlace();
  OpeningInPlace(const OpeningInPlace&) = delete;
  OpeningInPlace& operator=(const OpeningInPlace&) = delete;

  bool ready() const { return ready_; }
  qint64 count() const { return count_; }
  const Baz& card(qint64 i) const { return *reinterpret_cast<const Baz*>(cards_ + i * Baz::kSize); }
  // The figures TInitBazCollect::ReadKolSum(Pst, -1, Model, ...) gives, of
  // the cards of Model's code, card i being one of them.
  void ReadKolSum(qint64 i, int32_t Pst, double Model, double& Kol, double& SumZ, double& SumU) const {
    ReadKolSum(i, Pst, -1, Model, -1, Kol, SumZ, SumU);
  }
  // The same of account H's records (-1 every account's) and, with Sek
  // above -1, of that section's cards alone: what ReadKolSum(Pst, H, Model)
  // gives, and with a section what Kol, SumZ and SumU give of it.
  void ReadKolSum(qint64 i, int32_t Pst, int32_t Sek, double Model, int32_t H, double& Kol, double& SumZ,
                  double& SumU) const;

 private:
  std::shared_ptr<const fs::MappedFile> cardsMap_, recordsMap_;
  const unsigned char* cards_ = nullptr;
  const unsigned char* records_ = nullptr;
  qint64 count_ = 0;
  std::vector<int64_t> keys_;  // each card's order key, found by the check of their order
  bool ready_ = false;
};

// The cards the opening collections have loaded, counted over the process.
long long openingCardsLoaded();

// The program-wide current collection: valid between OpenInitBaz and
// CloseInitBaz (null outside).
TInitBazCollect* CurInitBaz();
void OpenInitBaz(TDateTime D_);
void CloseInitBaz();

// One question of the opening balances (never a snapshot): each loads them
// whole for its answer. The container questions answer 0 in SQL mode.
double GetInitKol(int32_t Pst, int32_t Sek, int32_t H, double Model, int32_t Size);
double GetInitRKol(int32_t Pst, int32_t Sek, int32_t H, double Model);
int32_t GetInitBox1(int32_t Pst, int32_t Sek, int32_t H, double Model);
int32_t GetInitBox2(int32_t Pst, int32_t Sek, int32_t H, double Model);
int32_t GetInitBox3(int32_t Pst, int32_t Sek, int32_t H, double Model);
int32_t GetInitRBox1(int32_t Pst, int32_t Sek, int32_t H, double Model);
int32_t GetInitRBox2(int32_t Pst, int32_t Sek, int32_t H, double Model);
int32_t GetInitRBox3(int32_t Pst, int32_t Sek, int32_t H, double Model);

// The opening value of each account 0..100, computed at the first call of a
// program run and kept until it ends.
void CalcInitSumKS();
double GetInitSumZKS(int32_t n);
double GetInitSumUKS(int32_t n);
// Kind 1..3; another kind for an account in range is a range error.
int32_t GetInitBoxKS(int32_t k, int32_t n);
// Makes the next CalcInitSumKS compute again (a new data folder in tests).
void ForgetInitSumKS();

}  // namespace lmw
