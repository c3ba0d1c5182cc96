/*
 * Turns container prices into text and saves the three container kinds, first to the shared
 * BoxKinds and then from there to the file.
 */
#include "goods/BoxNames.h"

#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsLists.h"
#include "store/TypedFile.h"

namespace lmw::goods {

QString BoxPriceText(double price) {
  // asprintf writes a point whatever the locale, so replacing the point is enough: 5 becomes
  // "5.00" or "5,00".
  QString t = QString::asprintf("%4.2f", price);
  return t.replace(QLatin1Char('.'), globals().DecimalSeparator);
}

int SaveBoxNames(const std::array<QString, 3>& names, const std::array<QString, 3>& prices) {
  std::array<double, 3> values{};
  const TFormatSettings fs = DefaultFormatSettings();
  for (int i = 0; i < 3; ++i)
    if (!TryStrToFloat(prices[static_cast<size_t>(i)], fs, values[static_cast<size_t>(i)])) return i;
  Globals& g = globals();
  for (size_t i = 0; i < 3; ++i) {
    // Forty blanks are added before the cut, so even an empty name ends up exactly 40 characters
    // long.
    g.BoxKinds[i].Name = (names[i] + QString(kBoxNameWidth, QLatin1Char(' '))).left(kBoxNameWidth);
    g.BoxKinds[i].Price = values[i];
  }
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<TBoxKind> file(fileTable().bname);
  file.open();
  for (size_t i = 0; i < 3; ++i) {
    TBoxKind b;
    b.setName(g.BoxKinds[i].Name);
    b.setPrice(g.BoxKinds[i].Price);
    file.write(static_cast<qint64>(i), b);
  }
  // Flushed while the write lock object is still in scope.
  file.file().sync();
  return -1;
}

}  // namespace lmw::goods
