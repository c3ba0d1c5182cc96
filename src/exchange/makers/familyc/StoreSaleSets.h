#pragma once
// The Filvan and Norvel sales reports, read from the store's record files
// in every storage mode: Filvan a row per sales-invoice line with the
// buyer's delivery point ("saleFvn-…", 8 columns), Norvel the sales totalled
// by manager, client and goods ("saleNV-…", 5 columns).
#include <cstdint>
#include <string>
#include <vector>

#include "model/reports/sales/RecMarvik.h"
#include "model/reports/sales/RecUnSale.h"

namespace lmw::maker {

struct MakerRun;

// Filvan's rows, a row per sales-invoice line of the period in the files'
// order: its buyer's fields and its goods name kept once each (and their
// bytes in the print), and the line's figures.
struct FilvanRows {
  struct Row {
    uint32_t client, name;  // in clients and names
    double Kol, Sum;
  };
  std::vector<TRecSaleR> clients;  // the buyers' fields (Name, Adres, Cell, Vid)
  std::vector<QString> names;      // the lines' goods names
  // Their pieces of a print line in Windows-1251: a buyer's four fields cut
  // and padded to 50, 50, 20 and 20 each with a blank after it, a name's 50.
  std::vector<std::string> clientBytes, nameBytes;
  std::vector<Row> rows;
};
FilvanRows ReadFilvanRows(MakerRun& run);
void WriteFilvanSet(MakerRun& run);

// Settings "KodPst" (the supplier, -1 none) and "CBoxSelKl" (its line in
// the text) besides the goods groups.
std::vector<TRecNorvelSale> ReadNorvelRows(MakerRun& run);
void WriteNorvelSet(MakerRun& run);

}  // namespace lmw::maker
