#pragma once
// The stock update of the handhelds: for every representative's profile
// that takes part, the stock of its account as the main goods data set
// (NewOst1\price.zz, NewOst2\prc.zz), one data set per additional price
// list, and the two archives the transport picks up (paket.zip,
// doppaket.zip), each made only when the one before it is gone.
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "model/goods/BzElem.h"
#include "common/CodeSets.h"
#include "model/goods/BzListRec.h"

namespace lmw::ini {
class IniFile;
}

namespace lmw::reps {

// Keyed "code=price" (the price before the markup, two decimals): rows of
// one code and one price are one item; the text order of the keys is the
// order of the data set (10000 before 9000).
using OstList = std::map<QString, TBzElem>;

QString OstKey(double code, double price);

class TAutoOst {
 public:
  // Reads "replace_viro.ini" of the COMMON folder once (it need not exist).
  TAutoOst();
  ~TAutoOst();

  // The run log's lines (the window's memo).
  std::function<void(const QString&)> Log;

  // One run over the profiles 1 to 200. False when an archive could not be
  // made (the other profiles still run).
  bool RunAll();
  // The stock list of account Sh: the account's non-zero stock, the groups
  // of a non-empty set only, merged by key, substitutes set.
  OstList BuildOstList(int32_t sh, const Set200& groups) const;
  void RunPrice(const QString& SelDir1, const QString& SelDir2, const OstList& OstL, int32_t SelSh) const;
  void RunDopPrice(const QString& SelDir, int32_t SelSh, const OstList& OstL, const QString& PriceName,
                   const QString& PriceFileName) const;
  // The substitute's code of a goods code ([Viro]), trimmed; empty when none.
  QString Substitute(double code) const;

 private:
  void log(const QString& s) const {
    if (Log) Log(s);
  }
  std::unique_ptr<ini::IniFile> ReplaceViro;
};

}  // namespace lmw::reps
