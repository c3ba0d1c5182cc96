/*
 * Exercises the exchange with handhelds in both directions: an order file taken in through the
 * monitor window, and a goods package written out to a folder. Each function prepares the folder,
 * registers a handler for the window, triggers the menu item and waits until the handler's flag
 * shows that it ran. Results come back as lines joined by "|", read from the journal grid for
 * orders and from the finished archive for packages. The handlers capture locals by reference, so
 * they have to run before the function returns.
 */
#include "acceptance/WalkHandheld.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>

#include "acceptance/Walk.h"
#include "exchange/handhelds/autoorder/ui/FormAutoPPC.h"
#include "shell/ui/main/MainF.h"

namespace lmw::test {

QStringList HandheldOrderToInvoice(Walk& walk, shell::TMainF& m, const QString& folder, int buyer, int code,
                                   int kol, double cen) {
  // mkpath also succeeds when the folder is already there, so the step can reuse one.
  QDir().mkpath(folder);
  QFile f(folder + QStringLiteral("/order1.zz"));
  if (!f.open(QIODevice::WriteOnly)) {
    ADD_FAILURE() << "no order file";
    return {};
  }
  // The placeholders are filled in number order, so the calls run price, quantity, goods code,
  // buyer. With cen 12.5, kol 3, code 7 and buyer 1005 the file holds Cen 12.50, Kol 3, Code 7 and
  // DopInfo02 1005. The price is fixed to two decimals with a point, whatever the locale.
  const QString xml = QStringLiteral(
                          "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<NewDataSet>\r\n  <Baza>\r\n"
                          "    <Name>Чай</Name>\r\n    <OstKol>0</OstKol>\r\n    <Cen>%1</Cen>\r\n    <Kol>%2</Kol>\r\n"
                          "    <Code>%3</Code>\r\n    <Sale>0</Sale>\r\n    <Mip>0</Mip>\r\n    <OnSet>0</OnSet>\r\n"
                          "    <Grup>Товары</Grup>\r\n  </Baza>\r\n  <Info>\r\n    <DopInfo02>%4</DopInfo02>\r\n"
                          "    <DopInfo05>0</DopInfo05>\r\n    <DopInfo08>walk-1</DopInfo08>\r\n  </Info>\r\n"
                          "</NewDataSet>\r\n")
                          .arg(cen, 0, 'f', 2)
                          .arg(kol)
                          .arg(code)
                          .arg(buyer);
  f.write(xml.toUtf8());
  // Closing flushes the text to disk before the monitor is opened and looks into the folder.
  f.close();
  QStringList rows;
  bool came = false;
  walk.onModal({QStringLiteral("the handheld order monitor"),
                [](QWidget* w) { return dynamic_cast<reps::TFormAutoPPC*>(w) != nullptr; },
                [&](QWidget* w) {
                  // Set first, so the wait below ends even if a later action in the handler goes
                  // wrong.
                  came = true;
                  auto* a = dynamic_cast<reps::TFormAutoPPC*>(w);
                  a->EdFTPDir->setText(folder);
                  // The folder has to be entered and added before the test button runs the cycle,
                  // or the cycle would not know about it.
                  a->ButAdd->click();
                  a->ButTest->click();
                  const QAbstractItemModel* grid = a->StGMag->model();
                  // Cells are read through the model, where a missing value simply becomes an
                  // empty string instead of a null item to check for.
                  auto cell = [grid](int r, int c) { return grid->index(r, c).data().toString().trimmed(); };
                  // The rows are collected while the window is still open; the exit button comes
                  // last.
                  for (int r = 0; r < grid->rowCount(); ++r)
                    rows << cell(r, 2) + QLatin1Char('|') + cell(r, 4) + QLatin1Char('|') + cell(r, 5) + QLatin1Char('|') +
                                cell(r, 8);
                  Shot(w, QStringLiteral("handheld-monitor"));
                  a->ButExit->click();
                }});
  Trigger(m, "MenuAutoPPC");
  Walk::until([&] { return came; }, 500);
  EXPECT_TRUE(came) << "the handheld order monitor did not open";
  return rows;
}

QStringList HandheldPackageOut(Walk& walk, shell::TMainF& m, const QString& clients, const QString& folder) {
  QDir().mkpath(folder);
  bool came = false;
  QString rep;
  // The window is recognised by its object name and must be visible, so one that exists but is
  // hidden does not match.
  walk.onModal({QStringLiteral("the handheld packages"),
                [](QWidget* w) { return w->objectName() == QLatin1String("FormProfTP") && w->isVisible(); },
                [&](QWidget* w) {
                  came = true;
                  auto* who = Child<QComboBox>(w, QStringLiteral("ComBoxM"));
                  EXPECT_TRUE(who && who->count() > 0) << "no representative is offered";
                  if (who) rep = who->currentText();
                  // The representative's buyers: the walk's group of them.
                  auto* group = Child<QComboBox>(w, QStringLiteral("ComBoxKl"));
                  // The group is matched by a part of its caption, as the list may show more than
                  // the name. A missing combo box and a missing group both end up as -1 and fail
                  // the same check, and the current group is then left alone.
                  const int g = group ? group->findText(clients, Qt::MatchContains) : -1;
                  EXPECT_GE(g, 0) << "no group " << clients.toStdString();
                  if (g >= 0) group->setCurrentIndex(g);
                  Type(w, QStringLiteral("Папка КПК"), folder);
                  // Taken before the click, so boxes from earlier steps don't count as errors or
                  // as the success message.
                  const int before = walk.boxes().shown.size();
                  Click(w, QStringLiteral("Загрузить в папку КПК"));
                  EXPECT_TRUE(walk.boxes().errorsSince(before).isEmpty())
                      << walk.boxes().errorsSince(before).join('|').toStdString();
                  EXPECT_GT(walk.boxes().shown.size(), before);
                  // Guards back(): the last box is compared only if this click raised one,
                  // otherwise an older box, or none, would be read.
                  if (walk.boxes().shown.size() > before) {
                    EXPECT_EQ(walk.boxes().shown.back().text, QStringLiteral("Информация отправлена на КПК."));
                  }
                  Shot(w, QStringLiteral("handheld-package"));
                  w->close();
                }});
  Trigger(m, "MenuProfTP");
  Walk::until([&] { return came; }, 500);
  EXPECT_TRUE(came) << "the handheld packages window did not open";
  // The package as a handheld's loader takes it: the archive's members, and
  // the goods lines of its price list read by an XML parser of its own.
  QProcess py;
  // The script prints the sorted member names, then one line per Baza element of each member
  // ending in price.zz. Cutting tags at "}" drops an XML namespace, so the elements are found with
  // or without one. If klient_in.zz is in the archive, a last line "clients|" follows with the
  // distinct texts containing "Покупатель", sorted and joined by ";".
  py.start(QStringLiteral("python3"),
           {QStringLiteral("-c"),
            QStringLiteral("import sys,zipfile,xml.etree.ElementTree as ET\n"
                           "z=zipfile.ZipFile(sys.argv[1])\n"
                           "names=sorted(z.namelist())\nprint('files|'+' '.join(names))\n"
                           "for n in names:\n"
                           "  if not n.endswith('price.zz'): continue\n"
                           "  for e in ET.fromstring(z.read(n)).iter():\n"
                           "    if e.tag.split('}')[-1]!='Baza': continue\n"
                           "    f={c.tag.split('}')[-1]:(c.text or '').strip() for c in e}\n"
                           "    print('|'.join([n]+[f.get(t,'') for t in ('Code','Name','OstKol','Cen')]))\n"
                           "if 'klient_in.zz' in names:\n"
                           "  t=sorted({(e.text or '').strip() for e in ET.fromstring(z.read('klient_in.zz')).iter()})\n"
                           "  print('clients|'+';'.join(x for x in t if 'Покупатель' in x))\n"),
            folder + QStringLiteral("/paket.zip")});
  py.waitForFinished(30000);
  // Standard error is a separate channel, so quoting it in the failure text takes nothing from the
  // output read next. A missing or broken archive raises in Python and gives a non-zero exit code.
  EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
  // Skipping empty parts drops the blank entry that the final newline would leave.
  return QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace lmw::test
