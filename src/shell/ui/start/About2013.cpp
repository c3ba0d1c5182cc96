/*
 * Fills the about box and opens the maker's site or a new mail after a confirmation. The
 * constructor puts the name, contacts, database text and build number into labels; the two link
 * labels call LabWebClick and LabMailClick, which pass an address to the launcher.
 * AboutDatabaseText is a free function, so its text can be had without the box.
 */
#include "shell/ui/start/About2013.h"

#include <QGridLayout>
#include <QLabel>
#include <QUrl>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "common/FileCopy.h"
#include "platform/proc/Launcher.h"
#include "store/FileTable.h"

namespace lmw::shell {

const char* const TAbout2013::kPhone = "Консультации: 8-800-000-00-00";
const char* const TAbout2013::kWeb = "https://lismar.example";
const char* const TAbout2013::kMail = "support@lismar.example";

QString AboutDatabaseText() {
  const Globals& g = globals();
  QString s = QStringLiteral("Формат базы данных ") + ReadFirstLine(fileTable().version.path);
  // A server S and a database B add " (S:B)" to the version line.
  if (g.FlagSQL) s += QStringLiteral(" (") + g.SQLServerName + QLatin1Char(':') + g.SQLDBName + QLatin1Char(')');
  return s;
}

namespace {
QLabel* link(QWidget* parent, const QString& text, std::function<void()> click) {
  // The text becomes part of rich text, so "&" or "<" in it must be escaped to show as typed. The
  // "#" target is only there to make it a link; the click callback decides what opens.
  auto* l = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()), parent);
  // With parent as the context the connection ends when the parent is destroyed, so the callback
  // cannot run on a deleted box.
  QObject::connect(l, &QLabel::linkActivated, parent, [click = std::move(click)] { click(); });
  return l;
}
}  // namespace

TAbout2013::TAbout2013(QWidget* parent) : QDialog(parent) {
  // The box deletes itself on closing, so it must be created with new and not be used after that.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("О программе"));
  const Globals& g = globals();
  Image1 = new QLabel(this);
  Image1->setFixedSize(96, 96);
  Image1->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #1f4e8c, "
                                       "stop:1 #0b1f3a); border-radius: 8px;"));
  LabName = new QLabel(g.FlagCloud ? QStringLiteral("Лисмар.Облако 2024 R3") : QStringLiteral("Лисмар 2024 R3"), this);
  QFont big = LabName->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  LabName->setFont(big);
  LabNotice = new QLabel(QStringLiteral("Все права защищены."), this);
  LabInfo = new QLabel(QStringLiteral("Программа складского и финансового учета"), this);
  LabTel = new QLabel(QString::fromUtf8(kPhone), this);
  LabWeb = link(this, QString::fromUtf8(kWeb), [this] { LabWebClick(); });
  LabMail = link(this, QString::fromUtf8(kMail), [this] { LabMailClick(); });
  LabDB = new QLabel(AboutDatabaseText(), this);
  LabBuild = new QLabel(QStringLiteral("Сборка ") + globals().BuildNumber, this);  // GetMyVersion at start
  LabInfoScreen = new QLabel(this);
  auto* l = new QGridLayout(this);
  // The picture spans nine grid rows beside the nine labels placed below; another label in that
  // list needs a larger span.
  l->addWidget(Image1, 0, 0, 9, 1, Qt::AlignTop);
  int row = 0;
  for (QLabel* w : {LabName, LabNotice, LabInfo, LabTel, LabWeb, LabMail, LabDB, LabBuild, LabInfoScreen})
    l->addWidget(w, row++, 1);
}

void TAbout2013::LabWebClick() {
  if (MesQuestion(QStringLiteral("Открыть сайт программы в интернете ?"))) proc::launcher().open(QString::fromUtf8(kWeb));
}

void TAbout2013::LabMailClick() {
  if (!MesQuestion(QStringLiteral("Написать письмо автору программы ?"))) return;
  proc::launcher().open(QStringLiteral("mailto:") + QString::fromUtf8(kMail) + QStringLiteral("?subject=") +
                        QString::fromUtf8(QUrl::toPercentEncoding(QStringLiteral("Программа Лисмар"))));
}

}  // namespace lmw::shell
