#pragma once
// The analyses printed through report blanks: turnovers and balances of
// every counterparty, counterparty group and account over a period (blanks
// of kind 21) and balances at a date (kind 22). The analyses compute; the
// blank chosen by the operator decides what is printed. QtCore.
#include <QString>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "base/dates/DateTime.h"
#include "print/forms/BlankAnalit.h"

namespace lmw {
struct Prihod_2;
}

namespace lmw::reports {

// The four sums of a document: C at document (accounting) prices, Z at
// purchase prices (0 without the right to see them), G at sale prices and S
// the revaluation's new sums.
struct DocSums {
  double C = 0, Z = 0, G = 0, S = 0;
};

// Where the balance passes add their amounts: a code's own row and the side
// of its groups (the whole chain, or one level in the stock analysis).
class TBalanceTarget {
 public:
  virtual ~TBalanceTarget() = default;
  virtual void addOwn(int32_t code, double z, double r) = 0;
  virtual void addGroups(int32_t code, double z, double r) = 0;
};

// The balance at a date (documents dated before it): opening debts of the
// organisation, opening stock of the accounts, then receipts, sales
// invoices, revaluation acts, transfers, production acts (files only) and
// money operations. Progress:
// stage, position, maximum of a run of 20 (or 8) stages.
struct BalanceRun {
  int32_t org = 1000;
  int32_t date = 0;  // packed date, excluded
  TDateTime dateSql = 0;
  int firstStage = 5, stages = 20;
  std::function<void(int pos, int max, int stage, int stages)> progress;
};
void BalanceDebts(TBalanceTarget& t, const BalanceRun& run);
void BalanceStock(TBalanceTarget& t, const BalanceRun& run);
void BalanceFile(TBalanceTarget& t, const BalanceRun& run);
void BalanceSQL(TBalanceTarget& t, const BalanceRun& run);

// "Отчеты по оборотам".
class TAnalitOborot {
 public:
  // Conditions of the run.
  int32_t SelSh = -1;    // -1: every account
  int32_t SelOrg = 1000;  // 1000: every organisation
  // The run's lists, keyed by the decimal text of the code.
  TObAnalitList LstOb, LstOb2;
  TOstAnalitList LstOst0, LstOst1;
  int32_t NklCount = 0;
  int32_t FDocType = 0;
  std::function<void(int pos, int max, int stage, int stages)> progress;

  // The passes in their order over the storage of the mode, then the blank
  // into outFile; false when the blank could not be run.
  bool Work(const QString& blank, const QString& outFile);
  // The passes alone (the lists of the shared conditions' period).
  void Compute();

  void WorkAdd();
  void WorkAdd0();
  void WorkAdd1();
  void WorkAdd2();
  void WorkAddSQL();
  void WorkAdd0SQL();
  void WorkAdd1SQL();
  void WorkAdd2SQL();

  TObAnalit* Find(int32_t code);
  TObAnalit* FindOb2(int32_t code);
  TOstAnalit* FindOst0(int32_t code);
  TOstAnalit* FindOst1(int32_t code);

 private:
  TObAnalit& row(TObAnalitList& l, int64_t code);
  // The row of code and of every group its walk reaches.
  void addWalk(TObAnalitList& l, int32_t code, const std::function<void(TObAnalit&)>& add);
  void receipt(int32_t kp, int32_t h, const DocSums& s);
  void invoice(TObAnalitList& l, int32_t kod, int32_t h, const DocSums& s);
  void revaluation(int32_t kp, int32_t h, const DocSums& s);
  void transfer(int32_t hi, const DocSums& s);
  void act(int32_t hi, int32_t hp, const DocSums& materials, const DocSums& product);
  void money(int32_t kodi, int32_t kodp, uint8_t codeB, double sum);
  bool shOk(int32_t h) const { return SelSh == -1 || SelSh == h; }
  bool orgOk(int32_t org) const { return SelOrg == 1000 || SelOrg == org; }
  void balance(TOstAnalitList& l, int32_t packed, TDateTime dateSql, int firstStage, bool sql);
  int32_t datb_ = 0, date_ = 0;  // packed
  TDateTime datbSql_ = 0, dateSql_ = 0;
};

// "Отчеты по остаткам": the balances of all organisations at the end date,
// one row per code in the order met, the groups one level up only.
class TAnalitOst {
 public:
  TOstAnalitItems LstOst;
  int32_t FDocType = 0;
  std::function<void(int pos, int max, int stage, int stages)> progress;

  // The balances over the storage of the mode, then the blank; false when
  // the storage refused or the blank could not be run.
  bool Work(const QString& blank, const QString& outFile);
  void WorkAdd();
  TOstAnalit* Find(int32_t code);

 private:
  std::unordered_map<int32_t, size_t> index_;
};

// The sums of a document's lines: kurs multiplies every product (1: as they
// are); revaluation: G only with the right to see purchase prices.
DocSums LineSums(const std::vector<Prihod_2>& lines, double kurs, bool revaluation);

}  // namespace lmw::reports
