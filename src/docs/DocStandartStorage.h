#pragma once

// Where the steps every document kind shares are kept: the data folder's
// files or the database (the date marker of posted documents, the price
// protocol, the window layouts and remembered controls of the operator, the
// shop's delivery orders).

#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/dates/DateTime.h"

namespace lmw {

class TDocStandart;
struct Naklad_1;
struct Prihod_2;
struct TSaleRec;

// One remembered control of a window: its name, and its item index, check
// state or text by its kind.
struct DocWindowOption {
  enum Kind { Index, State, Text };
  QString name;
  Kind kind = Index;
  int index = 0;
  bool state = false;
  QString text;
};

class DocStandartStorage {
 public:
  virtual ~DocStandartStorage() = default;

  // The earliest date of a posted document, for the reports' recomputation
  // (kept by the store only).
  virtual void FixDate(int d, int m, int g) = 0;
  // One line of the protocol of sales below the purchase price.
  virtual void AddProt(const TDocStandart& doc, int32_t Gr, const QString& Name, double NN, double Kol, double ZCen,
                       double RCen, int32_t CodeKl, int32_t CodeSh) = 0;
  // Whole-number options of a section: written, and read over their
  // defaults (false when there is nowhere to read them from).
  using IntOptions = std::vector<std::pair<QString, int>>;
  virtual void WriteIntOptions(const QString& section, const IntOptions& values) = 0;
  virtual bool ReadIntOptions(const QString& section, IntOptions& values) = 0;
  // The controls a window remembers per operator: read in place over their
  // values as defaults (the database in one read transaction; false when
  // there is nowhere to read them from), and written. The options file keeps
  // them in file and cloud mode, the options table in SQL mode. A store's
  // error reaches the caller.
  using WindowOptions = std::vector<DocWindowOption>;
  virtual bool ReadWindowOptions(const QString& section, WindowOptions& values) = 0;
  virtual void WriteWindowOptions(const QString& section, const WindowOptions& values) = 0;

  // ---- The goods list ----
  // The store's temporary list where the settings ask for it; false when
  // the list is loaded in full.
  virtual bool LoadTempList(TDocStandart& doc) = 0;
  virtual void LoadGoodsList(TDocStandart& doc, const QStringList& priceCodes, const std::vector<double>& priceCen,
                             const std::vector<TSaleRec>& sales) = 0;

  // ---- Saving ----
  // Whether the save dialog offers a free number.
  virtual bool FreeNumbersOffered() = 0;
  // Whether documents may be filled from a customer order; where orders are
  // not kept, says so (message 300).
  virtual bool OrdersAllowed() = 0;
  // Whether the shop's delivery orders are written: their journals are the
  // store's files, which the database does not keep.
  virtual bool KeepsShopOrders() = 0;
  // One line of the protocol of edited quantities.
  virtual void LogEditCount(const Naklad_1& header, const Prihod_2& line, double oldKol, double newKol, int reason,
                            TDateTime d, TDateTime now) = 0;
  // Why the last write failed, where the storage keeps a reason.
  virtual QString LastError() = 0;

  // ---- Editing ----
  // The stored document of the lock name taken for editing by this
  // workstation: false when another workstation holds it (the operator was
  // told who, in the words of the window locks). EndEdit lets it go.
  virtual bool BeginEdit(const QString& lockName) = 0;
  virtual void EndEdit(const QString& lockName) = 0;
};

// The storage of the configured mode.
DocStandartStorage& docStandartStorage();

}  // namespace lmw
