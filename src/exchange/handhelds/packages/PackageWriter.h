#pragma once
// The data files of a representative's handheld package in the package
// folder D: FDAT\ the data sets, Прайс_листы\ the further price lists and
// the return base, D\info.txt the blocked client groups. The files of this
// subsystem are written here; the price lists, clients, debts, history and
// powers of attorney are handed to their own writers with the profile.
// Input and output errors raise and end the package run.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "exchange/handhelds/packages/HandheldProfile.h"

namespace lmw::reps {

// The last price of every buyer of the 25 groups for every goods item:
// Folder\FDAT\lastcen.zz.
void ExportLastCenInPPC(const std::array<int32_t, 25>& groups, const QString& folder);
// The bytes of lastcen.zz: a line a field, CR LF after each. The lines are
// walked in `parts` parts at once where the store allows it (0: as many as
// their number asks for); the bytes are the same however many.
QByteArray LastCenBytes(const std::array<int32_t, 25>& groups, int parts = 0);
// The lines of s-config.zz for the three settings' texts.
QStringList OptionsLines(const QString& maxSaleProc, bool notControlBox, const QString& minSum);
// Whether a buyer passes one of the 25 groups (0: none, -1: every buyer).
bool BuyerInGroups(int32_t kod, const std::array<int32_t, 25>& groups);

class PackageWriter {
 public:
  PackageWriter(const HandheldProfile& profile, const QString& destDir);

  HandheldProfile P;
  QString DestDir;
  QString FNBlankPrice, FNBlankPriceDC;  // the chosen price blanks' files

  // Every file in the package run's order.
  void WriteAll();

  void ExportPrices();
  void ExportPriceKinds();
  void ExportClients();
  void ExportDebts();
  void ExportHistory();
  void ExportTrustList();
  void ExportBlockedGroups();
  void ExportLastCen();
  void ExportPriceNet();
  void ExportDocStatus();
  void ExportABC();
  void ExportSKUInfo();
  void ExportActTov();
  void ExportControlBox();
  void ExportPriceSet();
  void ExportReturnBase();
  void ExportOptions();

  QString Fdat(const QString& name) const;
  QString Prices(const QString& name) const;
};

}  // namespace lmw::reps
