#pragma once
// Where the accounting export reads its documents: the store's record files
// under the store lock (file side) or the data module's queries (SQL side).
// buhExportStorage() gives the side of the mode the configuration chose.
#include <QString>
#include <cstdint>
#include <map>
#include <span>
#include <unordered_map>
#include <vector>

namespace lmw {
struct Naklad_1;
struct Pk;
struct Prihod_1;
struct Prihod_2;
struct Vdok_1;
struct Work_1;
}  // namespace lmw

namespace lmw::exchange {

class TExpBuh7;

enum class BuhDoc { Nkl, Prh, Vnk };

class BuhExportStorage {
 public:
  virtual ~BuhExportStorage() = default;
  // The period's run: the transfer files rewritten (once the documents may
  // be read), every chosen document handed to its driver in the order of
  // the mode.
  virtual void Work(TExpBuh7& e) = 0;
  // The lines of a document into out (its old contents replaced), read
  // afresh on each call.
  virtual void NklLines(const Naklad_1& h, std::vector<Prihod_2>& out) = 0;
  virtual void PrhLines(const Prihod_1& h, std::vector<Prihod_2>& out) = 0;
  // The same lines where they lie when the storage can lend them (valid up
  // to its next read of that document kind's lines), else read into room.
  virtual std::span<const Prihod_2> NklLinesAt(const Naklad_1& h, std::vector<Prihod_2>& room) {
    NklLines(h, room);
    return room;
  }
  virtual std::span<const Prihod_2> PrhLinesAt(const Prihod_1& h, std::vector<Prihod_2>& room) {
    PrhLines(h, room);
    return room;
  }
  virtual void VnkLines(const Vdok_1& h, std::vector<Prihod_2>& out) = 0;
  virtual void WorkLines(const Work_1& h, std::vector<Prihod_2>& out) = 0;
  // Sales invoice number to its invoice-factura number, of the posted
  // complete invoices that have one; the first of a repeated number stays.
  virtual void LoadInfoSF(std::map<QString, int32_t>& list) = 0;
  // One stored document by number to its driver, under the store's write
  // lock; false when none has that number.
  virtual bool MoveTemp(TExpBuh7& e, BuhDoc kind, int32_t n, int CodeCen) = 0;
  // The goods' export names the run replaces names with (the database's
  // table; a run over the store's files has none).
  virtual void LoadReplaceNames(std::map<QString, QString>& names) = 0;
  // The clients' cards (codes above 1000) the storage reads at once, by
  // code, for the client list; a card not among them is asked alone (the
  // store's files lend each card where it lies: they give none here).
  virtual void ClientCards(std::unordered_map<int32_t, Pk>& cards) = 0;
  // The consolidated invoice of a period is made from the database's
  // invoices only.
  virtual bool MakesConsolidatedInvoice() const = 0;
  // A sales invoice's header by number for the consolidated invoice's
  // window (its fiscal receipt); false when none has that number. The
  // window runs on the database only: the file side finds none.
  virtual bool InvoiceByNumber(int32_t n, Naklad_1& h) = 0;
  // The receipts' book price rule: the purchase price becomes the book price.
  virtual void ApplyBookPrice(Prihod_2& t, bool optionOn) const = 0;
};

BuhExportStorage& buhExportStorage();

// The goods export names of the database (NAME_1C), code text to name, and
// one name stored; both storage modes keep them there.
std::map<QString, QString> LoadName1C();
void SaveName1C(int32_t code, const QString& name);

}  // namespace lmw::exchange
