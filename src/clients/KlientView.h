#pragma once
// What the counterparty directory window shows and does, without widgets:
// the view (accounts, clients of a group, groups, own organisations, all
// clients), its rows, their order, the search by typing, the marks and the
// choice handed back to the caller.
#include <QString>
#include <array>
#include <set>
#include <cstdint>
#include <vector>

#include "model/clients/KlElem.h"
#include "store/records/RecordsClient.h"

namespace lmw {

class TRecMercuryKl;

class TKlientDir;

// Accounts 0..100 marked at the last choice in view 1 (104 bits, 13 bytes).
struct TMarkedShSet {
  std::array<uint8_t, 13> bits{};
  void clear() { bits.fill(0); }
  void add(int code) { bits[static_cast<size_t>(code) / 8] |= static_cast<uint8_t>(1u << (code % 8)); }
  bool has(int code) const {
    return code >= 0 && code < 104 && (bits[static_cast<size_t>(code) / 8] & (1u << (code % 8)));
  }
};
TMarkedShSet& MarkedShSet();
QString& MarkedShText();
QString& MarkedGrText();

// The directory's ordering boxes "По алфавиту" and "Без уч.регист." of the
// logged-in operator: restored once after the login, kept while the program
// runs (the directory window opens with them and stores them on closing).
struct KlientBoxes {
  bool liter = false, literR = false;
};
KlientBoxes& klientBoxes();
// Reads both from the options of section FormKlient_<operator>: the options
// table in SQL mode (one read transaction), "options.ini" of COMMON in file
// mode. Errors leave the boxes off.
void RestoreKlientBoxes();

class TKlientView {
 public:
  explicit TKlientView(TKlientDir& dir);

  // ---- the picker's state ----
  int VideoType = 0;
  int32_t GrKod = -1;
  bool FlagRep = false, FlagVDoc = false, FlagEdit = false, FlagListNot = false;
  QString StFind, StTitul, Caption;
  int32_t SelectCode = -1;
  Pk SelRec;
  bool CBoxLiter = false, CBoxMen = false, CBoxLiterR = false, CBoxFMode = false;
  bool HideDeleted = false;  // "Скрыть удаленных клиентов"

  void SetVideoType(int NewT, bool FRep);
  void SetVideoTypeVDoc();
  void SetFindCode(int32_t Code) { SelectCode = Code; }

  // ---- the list ----
  std::vector<TKlElem> Rows;
  int Current = 0;
  // Rebuilds the rows from the view's buffer and resets the choice, the
  // search and the edit state; stands on SelectCode when it is set.
  void Show();
  void Sort();
  // The order of two rows: true when a goes after b.
  bool After(const TKlElem& a, const TKlElem& b) const;
  QString CellText(int col, int row) const;
  // 4 with the organisation column (view 1, configuration Brosk) or the
  // "ЭДО" column (view 2, marking on), else 3.
  int ColCount() const;
  // Moves the selected client to NewGr and rebuilds the rows from the
  // clients buffer (the group shown, or all clients with GrKod -1).
  bool ChGr(int32_t NewGr);
  bool IsMarked(int row) const;
  int FindCode(int32_t Kod);
  // The heading of a column: the search text while a search runs in it.
  QString Heading(int col) const;

  // ---- search by typing in the name (1) or code (2) column ----
  // False when the character found nothing (the failed-search signal is
  // given when the search was under way).
  bool KeyPress(int col, QChar ch);
  bool FindNext();
  void ClearFind() { StFind.clear(); findCol_ = 0; }

  // ---- buttons and marks ----
  // False when the choice was refused (access) or nothing stands selected.
  bool Select();
  void Exit();
  bool Expand();    // "Раскрыть"
  void Collapse();  // "Свернуть"
  void NoGroups();  // "Список без групп"
  void Mark();
  void MarkAll();
  void MarkInvert();
  void ClearMarks();

  // Tags beside the record in SQL mode: 1 and 2 of a group (view 3), 3 the
  // "Сетевой клиент" flag of a client (view 2); other views and file mode
  // read empty and store nothing.
  QString GetTag1(int32_t SelCode) const;
  QString GetTag2(int32_t SelCode) const;
  bool GetTag3(int32_t SelCode) const;
  void SaveTag1(int32_t SelCode, const QString& NewTag) const;
  void SaveTag2(int32_t SelCode, const QString& NewTag) const;
  void SaveTag3(int32_t SelCode, bool NewTag) const;
  // The clients linked to the veterinary system, loaded on showing.
  std::set<int32_t> ListMLink;
  void LoadMercuryLink();
  bool TestMercuryLink(int32_t Code) const;
  // A client's record of the veterinary system in the local link table.
  TRecMercuryKl MercuryCard(int32_t Code) const;
  // The client's link dropped; its record as it reads after.
  TRecMercuryKl DropMercuryLink(int32_t Code) const;
  // "Отметить всю организацию": marks every account of the selected
  // account's organisation.
  void MarkOrg();

  bool canSelect() const { return VideoType != 4; }
  bool canAdd() const { return VideoType == 2 || VideoType == 3 || VideoType == 4; }
  bool canExpand() const;
  bool canCollapse() const { return VideoType == 2; }

 private:
  TKlientDir& dir_;
  int findCol_ = 0;
  bool accessOk(const TKlElem& e, bool withReport) const;
};

}  // namespace lmw
