#pragma once
// Where transfers between warehouses are kept: in the store's files or in
// the database. The editor, the journals and the windows ask this seam;
// transferStorage() picks the side from the configuration. Where the two
// sides do different things (the save's rewrite, posting), both stand here
// side by side.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "docs/kind/DocKindStorage.h"

namespace lmw {

struct Baz;
struct Prihod_2;
struct Vdok_1;
class TVNkl;
class TMagVnk;

class TransferStorage : public DocKindStorage {
 public:
  // ---- One transfer ----
  // The header and lines of number nom; false when there is none.
  virtual bool Read(int32_t nom, Vdok_1& z, std::vector<Prihod_2>& lines) = 0;
  // Writes the editor's transfer as a new one.
  virtual void Write(TVNkl& d) = 0;
  // Replaces the stored transfer (at record pos) by the editor's.
  virtual void Rewrite(TVNkl& d, int32_t pos) = 0;
  // Writes under another number: the next (next) or the smallest free one.
  virtual void WriteUnderOther(TVNkl& d, bool next) = 0;
  // The unattended save of a transfer whose number is taken: the number
  // written, or -1.
  virtual int32_t WriteOverTaken(TVNkl& d) = 0;
  // Posts (kod 1) or cancels (kod 0), with or without the checks.
  virtual void Post(TVNkl& d, int kod) = 0;
  virtual void PostNotQ(TVNkl& d, int kod) = 0;

  // ---- The journal ----
  virtual void LoadJournal(TMagVnk& j) = 0;
  virtual void SaveJournal(TMagVnk& j) = 0;
  // The picker column of the "Varnet" configuration (the database only).
  virtual bool JournalHasPickers() = 0;

  // ---- What the editor reads around ----
  // The lines of the posted, written sales invoices of an account whose
  // date passes inDates (the sales information; none in the database).
  virtual void ForEachSale(int32_t account, const std::function<bool(TDateTime)>& inDates,
                           const std::function<void(const Prihod_2&)>& take, bool readLock) = 0;
  // The goods card behind a line, for its edit in place: its id, or -1
  // where the cards cannot be edited so.
  virtual int32_t GoodsCardForEdit(const Prihod_2& t, Baz& b) = 0;
  virtual void UpdateGoodsCard(int32_t id, const Baz& b) = 0;
  // Marks the lines whose goods the receiving account holds at another
  // price (the price-tag mark; the cards in the files only).
  virtual void MarkNewPrices(TVNkl& d) = 0;
};

TransferStorage& transferStorage();

}  // namespace lmw
