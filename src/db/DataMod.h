#pragma once
// The main data module: the one way to the main database in SQL mode. Its
// core (db/DataModCore.h) owns the connection, every transaction and the
// query objects; each part in db/dm/ adds the methods of one topic, and
// TDataMod is all the parts at once. A file that uses one or two parts
// includes their headers instead of this one.
#include "db/dm/Clients.h"
#include "db/dm/Docs.h"
#include "db/dm/Goods.h"
#include "db/dm/Journals.h"
#include "db/dm/Money.h"
#include "db/dm/Options.h"
#include "db/dm/Reports.h"
#include "db/dm/SalesForce.h"
#include "db/dm/Service.h"
#include "db/dm/Trade.h"
#include "db/DataModCore.h"

namespace lmw {

class TDataMod : public TDmGoods,
                 public TDmDocs,
                 public TDmMoney,
                 public TDmClients,
                 public TDmReports,
                 public TDmJournals,
                 public TDmOptions,
                 public TDmService,
                 public TDmSalesForce,
                 public TDmTrade {
 public:
  TDataMod();
  ~TDataMod();
  TDataMod(const TDataMod&) = delete;
  TDataMod& operator=(const TDataMod&) = delete;

  // The module's own lifecycle: its buffers made empty (the constructor
  // runs it), and emptied with the client read transaction ended (the
  // destructor runs it).
  void DataModuleCreate();
  void DataModuleDestroy();
};

// The one data module of the program, created at start-up.
TDataMod& DataMod();

}  // namespace lmw
