#pragma once
// The list of the program's operators and access templates, loaded by the
// main window at start and alive until the end; every window reaches it
// through operList(). Entry i has code i; entry 0 is the built-in first
// operator. The list answers the login match and the rights checks; where
// it is kept (the operator file or the database table) is the storage's
// business, which the shell installs.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/journals/ListElems.h"

namespace lmw {

// The administrator's right, bit of the main rights mask (code 017).
inline constexpr uint32_t kAdminRight = 0x20000u;
// Main rights of a new operator or template: all but the administrator's.
inline constexpr uint32_t kNewOperRight = 0xFFFDFFFFu;
// 255 "1" with the access groups 2 to 5 (positions 202..205) denied.
QString NewOperDopUR();

// One stored operator as the storage hands it over: the record in memory
// form (names in Windows-1251) and, for a record of the older file form,
// its password as text instead of a digest.
struct TOperStored {
  TProt rec;
  bool legacy = false;  // rec.PassW() holds the password itself
};

// Where the list is kept. Load appends the stored entries; Save stores entry
// index (-1: the whole list); Deleted follows DelOper on entry index, whose
// code has just been negated from oldKod.
class TOperStorage {
 public:
  virtual ~TOperStorage() = default;
  virtual void Load(std::vector<TOperStored>& out) = 0;
  virtual void Save(const std::vector<TOperStored>& entries, int index) = 0;
  virtual void Deleted(const std::vector<TOperStored>& entries, int index, int32_t oldKod) = 0;
};
void setOperStorage(TOperStorage* s);  // not owned; nullptr: none (SetData loads nothing)
TOperStorage* operStorage();

// The per-client table lookup of IsUserRightKl: true when operator operKod
// has a row for counterparty code codeKl. Installed by the shell; without it
// every lookup denies.
using UserRightKlLookup = std::function<bool(int32_t codeKl, int32_t operKod)>;
void setUserRightKlLookup(UserRightKlLookup f);

class TOperList {
 public:
  // Appends the stored operators (the caller empties the list to reload).
  void SetData();
  // The login match; on success the current operator is set.
  bool Connect(const QString& Name, const QString& PassWord);
  bool InsOper(const QString& Name, const QString& Pass);
  bool InsGrup(const QString& Name);
  // Deletes (positive code) or restores (negative code); entry 0 never.
  void DelOper(int32_t Code);
  bool ChOper(const TProt& NewRec);
  // Copies every template's rights to its members and saves the whole list.
  void SaveGrup();
  QString StOperName(int32_t n) const;
  QString GetOperName(int index) const;
  void Clear() { items_.clear(); }

  // An entry built in memory (tests, the built-in first operator).
  void Add(const TOperElem& e) { items_.push_back({e.Oper, false}); }
  int Count() const { return static_cast<int>(items_.size()); }
  TOperElem Items(int i) const { return TOperElem::CreateNew(items_[static_cast<size_t>(i)].rec); }
  // True while entry i still holds a password of the older file form.
  bool IsLegacyPassW(int i) const { return items_[static_cast<size_t>(i)].legacy; }
  // The typed password against entry i's stored one, as the login takes it.
  bool PassWMatches(int i, const QString& typed) const;

  // Rights of the current operator (the entry whose code is CurOperCode).
  bool IsRight(uint32_t Right, bool FVideo) const;
  uint32_t OperRight() const;
  bool IsDopRight(int32_t Right, bool FVideo) const;
  QString OperDopRight() const;
  // Account and counterparty access groups, against the rights taken at login.
  bool IsAccessR(int32_t RightSK, int32_t CodeKl, bool FVideo) const;
  bool IsAccessR2(int32_t RightSK, bool FVideo) const;
  bool IsAllAccessR() const;
  bool IsAccessKl(int32_t CodeKl, bool FVideo) const;

 private:
  const TOperStored* current() const;
  void save(int index);
  std::vector<TOperStored> items_;
};

TOperList& operList();

// The built-in first operator with the digest of the initial password.
TProt FirstOperRecord(const QString& initialPassword);
// True for a stored password of the digest form: 20 upper-case hex digits.
bool IsPassWDigest(const QString& passW);
// The per-client check: operators not separated, per-client rights off or an
// administrator pass; a client (code above 1000) is looked up by its group.
bool IsUserRightKl(int32_t CodeKl);

}  // namespace lmw
