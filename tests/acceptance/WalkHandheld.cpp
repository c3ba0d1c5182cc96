#include "acceptance/WalkHandheld.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "acceptance/Walk.h"
#include "exchange/reps/autoorder/ui/FormAutoPPC.h"
#include "shell/ui/main/MainF.h"

namespace lmw::test {

QStringList HandheldOrderToInvoice(Walk& walk, shell::TMainF& m, const QString& folder, int buyer, int code,
                                   int kol, double cen) {
  QDir().mkpath(folder);
  QFile f(folder + QStringLiteral("/order1.zz"));
  if (!f.open(QIODevice::WriteOnly)) {
    ADD_FAILURE() << "no order file";
    return {};
  }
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
  f.close();
  QStringList rows;
  bool came = false;
  walk.onModal({QStringLiteral("the handheld order monitor"),
                [](QWidget* w) { return dynamic_cast<reps::TFormAutoPPC*>(w) != nullptr; },
                [&](QWidget* w) {
                  came = true;
                  auto* a = dynamic_cast<reps::TFormAutoPPC*>(w);
                  a->EdFTPDir->setText(folder);
                  a->ButAdd->click();
                  a->ButTest->click();
                  for (int r = 0; r < a->StGMag->rowCount(); ++r)
                    rows << a->StGMag->item(r, 2)->text().trimmed() + QLatin1Char('|') +
                                a->StGMag->item(r, 4)->text().trimmed() + QLatin1Char('|') +
                                a->StGMag->item(r, 5)->text().trimmed() + QLatin1Char('|') +
                                a->StGMag->item(r, 8)->text().trimmed();
                  Shot(w, QStringLiteral("handheld-monitor"));
                  a->ButExit->click();
                }});
  Trigger(m, "MenuAutoPPC");
  Walk::until([&] { return came; }, 500);
  EXPECT_TRUE(came) << "the handheld order monitor did not open";
  return rows;
}

}  // namespace lmw::test
