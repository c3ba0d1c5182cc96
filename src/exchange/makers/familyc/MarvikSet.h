#pragma once
// The Marvik sales report's five tab-separated files: the goods catalogue,
// the clients, the sales representatives, the stock of each of the 14
// days before the end date with that day's movement, and the sales and
// receipt rows of those days. Every code carries the database index.
#include <QString>

namespace lmw::maker {

struct MakerRun;

// "rcatalog.txt", "rclients.txt", "rsalrepr.txt", "rrest.txt",
// "rsales.txt" in the export folder, under the store's read lock.
void WriteMarvikSet(MakerRun& run);

// The sale price of a line brought between the line's additional prices
// by the client's group and code and the three code lists (file mode, the
// report's filters on): raised to snac[1..3], then lowered to snac2[1..3].
struct MarvikPriceLists {
  QString wholesale;  // "Коды групп оптовых клиентов"
  QString special;    // "Коды особых клиентов (доп.цена 3)"
  QString asIs;       // "Коды групп клиентов без фильтрации"
};
double MarvikLimitedPrice(double price, const double snac[3], const double snac2[3], int group, int client,
                          const MarvikPriceLists& lists);

// The special account of the text: 0..100, or -2 when none.
int MarvikSpecialAccount(const QString& text);

}  // namespace lmw::maker
