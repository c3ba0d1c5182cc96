#pragma once
// The data folder the file-mode benchmarks build their stores in, and the
// goods cards with their stock written into it in blocks of a thousand.
#include <QDir>
#include <QString>
#include <vector>

#include "base/Globals.h"
#include "platform/fs/RecordFile.h"
#include "store/FileTable.h"
#include "store/records/RecordsGoods.h"

namespace lmw::bench {

// Points the data folder at root/base (its dat and COMMON folders) with the
// temporary folder at root/temp, and makes them; the caller sets its flags
// and names the files.
inline void pointDataFolder(const QString& root) {
  Globals& g = globals();
  g.DirBase = root + "/base";
  g.DirCommon = g.DirBase + "/COMMON";
  g.DirTemp = root + "/temp";
  QDir().mkpath(g.DirBase + "/dat");
  QDir().mkpath(g.DirCommon);
  QDir().mkpath(g.DirTemp);
}

// Writes `cards` goods cards and, when perCard is above nought, their stock of
// `perCard` accounts each; card(c, n, j) fills card number n (the j-th of its
// block) from blank, slot(kc, j, s) the stock of account s from blank.
template <class Card, class Slot>
void writeCardsAndStock(int cards, int perCard, Card card, Slot slot) {
  fs::RecordFile b(fileTable().baza.path, Baz::kSize), k(fileTable().b_kcc.path, Kcc::kSize);
  b.rewrite();
  if (perCard > 0) k.rewrite();
  std::vector<Baz> block(1000);
  std::vector<Kcc> stock(static_cast<size_t>(1000) * static_cast<size_t>(perCard));
  for (int i = 0; i < cards; i += 1000) {
    for (int j = 0; j < 1000; ++j) {
      Baz& c = block[static_cast<size_t>(j)];
      c = Baz();
      card(c, i + j, j);
      for (int s = 0; s < perCard; ++s) {
        Kcc& kc = stock[static_cast<size_t>(j) * perCard + s];
        kc = Kcc();
        slot(kc, j, s);
      }
    }
    b.writeMany(i, 1000, block.data());
    if (perCard > 0) k.writeMany(static_cast<qint64>(i) * perCard, static_cast<qint64>(stock.size()), stock.data());
  }
}

// The same without stock.
template <class Card>
void writeCards(int cards, Card card) {
  writeCardsAndStock(cards, 0, card, [](Kcc&, int, int) {});
}

}  // namespace lmw::bench
