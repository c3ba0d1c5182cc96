/*
 * Lists acts that turn components into a finished product, with the cost, quantity and unit cost
 * of each. Work resets the totals and sets the type filter, WorkFile reads the act headers and
 * their component lines under the read lock, and the sorted rows then go to Print and VideoGrid.
 * The accounts and the period come from the shared ParamRec, while the product, type, currency and
 * container choices are fields of the object. Both outputs work from StGRep, so WorkFile has to
 * run before them.
 */
#include "reports/registers/ListWork.h"

#include <algorithm>
#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "common/Utilities.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/registers/RegisterFiles.h"
#include "reports/registers/RegisterRows.h"
#include "shell/operators/OperRights.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"

namespace lmw::reports {

using namespace regfiles;

namespace {

// A quantity with two decimals when it has a fraction, none when whole.
QString kolText(int w, double x) {
  const int dig = KolDigits2(x);
  // Adding 0.0 turns a negative zero left by rounding into a plain one, so no "-0" is printed.
  return right(QString::number(RoundDig(dig, x) + 0.0, 'f', dig), w);
}

}  // namespace

void TListWork::Work() {
  StGRep.clear();
  tzsum = tkol = 0;
  // Set before reading because both WorkFile and Print use it; zero means all types.
  KodProv = CBoxTypeOnly && TypeOnlyCode >= 0 ? TypeOnlyCode : 0;
  WorkFile();
  SortByDateAndNumber(StGRep);
  Print();
  VideoGrid();
}

void TListWork::WorkFile() {
  RepCopySwitch copy;
  copy.UseCopy();
  ProgressHide hide{Progress};
  // The files are opened after the lock is taken and their objects are destroyed before it is
  // released.
  FlatStoreLocker lock(FlatLockRead);
  const TParamRec& p = ParamRec();
  const int32_t datb = DMYToPackDate(p.db, p.mb, p.gb), date = DMYToPackDate(p.de, p.me, p.ge);
  const bool r31 = shell::CurrentOperDopRight(31);
  const auto& box = globals().BoxKinds;
  OpenFile<Work_1> wz(fileTable().wz_a);
  OpenFile<Prihod_2> wt(fileTable().wt_a);
  const qint64 n = wz.file.count();
  for (qint64 i = 0; i < n; ++i) {
    if (Progress && i % 256 == 0) Progress(1, int(i * 100 / std::max<qint64>(n, 1)));
    const Work_1 h = wz.file.read(i);
    if (h.n() < 1 || !h.f1() || !h.f2()) continue;
    const int32_t dt = DMYToPackDate(h.d(), h.m(), h.g());
    // The end day itself is not included in the period.
    if (dt < datb || dt >= date) continue;
    // p.h is the giving account and p.k the receiving one; -1 accepts any.
    if (p.h != -1 && h.hi() != p.h) continue;
    if (p.k != -1 && h.hp() != p.k) continue;
    if (KodProv != 0 && h.prov() != KodProv) continue;
    // The product is held in the header itself, so acts of other products are skipped without
    // reading their components.
    const Prihod_2 product = h.tl();
    if (Model != -1 && product.nn() != Model) continue;
    TRecReport r;
    FillRowHead(r, h.d(), h.m(), h.g(), h.n(), h.hi(), h.hp());
    // The name is padded or cut to exactly 100 characters; Print trims it again.
    r.comment = product.name().leftJustified(100, QLatin1Char(' '), true);
    r.kol = product.kol();
    // Components are records bp + 1 to ep. An act without them is still listed, with zero cost.
    if (h.ep() > h.bp())
      for (const Prihod_2& t : wt.file.readMany(h.bp() + 1, h.ep() - h.bp())) {
        // Two units at 5 with a rate of 30 cost 300 in roubles and 10 in currency. Without right
        // 31 component prices are left out of the cost.
        if (r31) r.zsum += t.kol() * t.cz() * (RGValRub == 0 ? h.kurs() : 1);
        if (!CBoxTK) r.zsum += box[0].Price * t.box1() + box[1].Price * t.box2() + box[2].Price * t.box3();
      }
    tzsum += r.zsum;
    tkol += r.kol;
    StGRep.push_back(std::move(r));
  }
}

void TListWork::Print() {
  const TParamRec& p = ParamRec();
  PrintFN = QStringLiteral("report8-") + ComponentName + QStringLiteral(".txt");
  const QString bar = QStringLiteral("|");
  QStringList t;
  t << LogStampOperator(0)
    << QStringLiteral(" Список приемо-сдаточных актов с учетного счета ") + KlientDir().NameKS(p.h) +
           QStringLiteral(" /") + QString::number(p.h) + QLatin1Char('/')
    << QStringLiteral(" на учетный счет ") + KlientDir().NameKS(p.k) + QStringLiteral(" /") + QString::number(p.k) +
           QStringLiteral("/.") + QStringLiteral(" с ") + DMYToStr(p.db, p.mb, p.gb) + QStringLiteral(" по ") +
           DMYToStr(p.de, p.me, p.ge) + QLatin1Char('.')
    << (RGValRub == 1 ? QStringLiteral(" суммы в валюте") : QStringLiteral(" суммы в рублях"));
  // Code 1 is entry 0 of the name table, and codes above 200 have no entry to read.
  if (KodProv != 0 && KodProv <= 200)
    t << QStringLiteral(" только документы типа ") + namedLists().ProvNames[size_t(KodProv - 1)].Name() +
             QLatin1Char('/') + QString::number(KodProv) + QLatin1Char('/');
  // Model is a double, so it is truncated to an integer to print the code without decimals.
  if (Model != -1)
    t << QStringLiteral(" только готовая продукция ") + right(QString::number(qint64(std::trunc(Model))), 5) +
             QLatin1Char(' ') + ModelName;
  // The width is that of the head: 7 + 9 + 20 + 20 + 3 * 11 + 27 = 116.
  t << QString() << frame(116)
    << QStringLiteral("|Номер|  Дата  |     Получил       |     Сдал          |    Сумма |Количество|Себестоим.|"
                      "     Сданная продукция    |")
    << frame(116);
  for (const TRecReport& r : StGRep) {
    QString s = bar + num(5, r.n) + bar + DMYToStr(r.d, r.m, r.g) + bar + padCut(r.pst, 15) + num(4, r.pk) + bar +
                padCut(r.ist, 15) + num(4, r.ik) + bar + money(10, r.zsum) + bar + kolText(10, r.kol);
    // A zero quantity gets a dash instead of a division; otherwise a cost of 301 for 4 units
    // prints 75.25.
    if (r.kol != 0)
      s += bar + kolText(10, r.zsum / r.kol) + bar;
    else
      s += bar + right(QStringLiteral(" - "), 10) + bar;
    // The product's name in its 26 places: the row keeps its frame's width.
    s += right(r.comment.trimmed().left(26), 26) + bar;
    t << s;
  }
  // The total line has no product column, so the closing frame is 116 - 27 = 89 wide. The unit
  // cost is left blank, as the quantities may belong to different products.
  t << frame(116)
    << bar + right(QStringLiteral("Итого "), 54) + bar + money(10, tzsum) + bar + money(10, tkol) + bar + blanks(10) +
           bar
    << frame(89) << QString() << QString();
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, t);
  MemoPrint = t;
}

void TListWork::VideoGrid() {
  StGrid.clear();
  StGrid.resize(int(StGRep.size()) + 1, 8);
  // With no rows nothing is fixed, although the heads are still written to row 0.
  StGrid.fixedRows = StGRep.empty() ? 0 : 1;
  StGrid.widthsPx = {40, 50, 150, 150, 70, 70, 70, 150};
  const char16_t* heads[] = {u"Номер", u"Дата", u"Получил", u"Сдал", u"Сумма", u"Количество", u"Себестоим.",
                             u"Сданная продукция"};
  for (int c = 0; c < 8; ++c) StGrid.cell(c, 0) = QString::fromUtf16(heads[c]);
  for (size_t i = 0; i < StGRep.size(); ++i) {
    const TRecReport& r = StGRep[i];
    const int y = int(i) + 1;
    StGrid.cell(0, y) = QString::asprintf("%5d", r.n);
    StGrid.cell(1, y) = DMYToStr(r.d, r.m, r.g);
    StGrid.cell(2, y) = QString::asprintf("%4d ", r.pk) + r.pst;
    StGrid.cell(3, y) = QString::asprintf("%4d ", r.ik) + r.ist;
    StGrid.cell(4, y) = QString::asprintf("%10.2f", r.zsum);
    StGrid.cell(5, y) = QString::asprintf("%10.2f", r.kol);
    // Here a zero quantity shows as 0.00, where the print has a dash.
    StGrid.cell(6, y) = QString::asprintf("%10.2f", r.kol != 0 ? r.zsum / r.kol : 0.0);
    StGrid.cell(7, y) = r.comment;
  }
}

}  // namespace lmw::reports
