#pragma once
// The figures of a settlement or account card's print view, read from the
// text: the opening balance, each operation's out, in and the balance after
// it (its second line; "'" between thousands), and the turnover line; and
// the same worked from a reference's opening and rows, so a card's layout
// and figures are held to the reference, not only to a golden copy.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "base/text/CodePage.h"
#include "support/TestUtil.h"

namespace lmw::test {

struct CardFigures {
  QStringList lines;  // "opening B", then "out in balance" per operation
  QString totals;     // "out in closing"
};

inline CardFigures cardFiguresOfText(const QString& path) {
  const auto num = [](QString t) { return t.remove(QLatin1Char('\'')).trimmed().toDouble(); };
  const auto filled = [](const QStringList& f) {
    QStringList out;
    for (const QString& x : f)
      if (!x.trimmed().isEmpty()) out << x;
    return out;
  };
  // A line of the containers' three counts (with the containers in use)
  // is no operation.
  static const QRegularExpression boxes(QStringLiteral("^ *-?\\d+ +-?\\d+ +-?\\d+ *$"));
  CardFigures c;
  for (const QString& l : cp::fromCp1251(readFile(path)).split(QStringLiteral("\r\n"))) {
    const QStringList f = l.split(QLatin1Char('|'));
    const QStringList v = filled(f);
    if (l.contains(QStringLiteral("Обороты за период")) && v.size() >= 4) {
      c.totals = QStringLiteral("%1 %2 %3").arg(num(v[v.size() - 3])).arg(num(v[v.size() - 2])).arg(num(v.last()));
    } else if (l.contains(QStringLiteral("на начало периода")) && v.size() >= 2) {
      c.lines << QStringLiteral("opening %1").arg(num(v.last()));
    } else if (f.size() == 7 && f[1].trimmed().isEmpty() && !f[5].trimmed().isEmpty() && !boxes.match(f[5]).hasMatch()) {
      // The card of two lines an operation: the second holds the figures.
      c.lines << QStringLiteral("%1 %2 %3").arg(num(f[3])).arg(num(f[4])).arg(num(f[5]));
    } else if (f.size() == 8 && f[1].size() == 8 && f[1][2] == QLatin1Char('.')) {
      // The card of one line an operation: date, number, text, figures.
      c.lines << QStringLiteral("%1 %2 %3").arg(num(f[4])).arg(num(f[5])).arg(num(f[6]));
    }
  }
  return c;
}

// From an opening balance and rows whose out and in stand at the given
// indices (null for none): the balance moves by in - out.
inline CardFigures cardFiguresOf(double opening, const QJsonArray& rows, int out, int in) {
  CardFigures c;
  double balance = opening, outs = 0, ins = 0;
  c.lines << QStringLiteral("opening %1").arg(balance);
  for (const QJsonValue& v : rows) {
    const QJsonArray r = v.toArray();
    const double o = r[out].toDouble(), i = r[in].toDouble();
    balance += i - o;
    outs += o;
    ins += i;
    c.lines << QStringLiteral("%1 %2 %3").arg(o).arg(i).arg(balance);
  }
  c.totals = QStringLiteral("%1 %2 %3").arg(outs).arg(ins).arg(balance);
  return c;
}

inline void expectCardFigures(const QString& path, const CardFigures& want) {
  const CardFigures got = cardFiguresOfText(path);
  EXPECT_EQ(got.lines.join(QLatin1Char('\n')).toStdString(), want.lines.join(QLatin1Char('\n')).toStdString());
  EXPECT_EQ(got.totals.toStdString(), want.totals.toStdString());
}

}  // namespace lmw::test
