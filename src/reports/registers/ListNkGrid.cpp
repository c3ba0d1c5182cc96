// The register's grid view.
#include <cmath>

#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "clients/KlientDir.h"
#include "reports/registers/ListNk.h"
#include "store/NamedLists.h"

namespace lmw::reports {

namespace {
// Pads with blanks on the left to ten characters, so 12.5 has five blanks before 12.50. Longer
// numbers are not cut.
QString f102(double x) { return QString::asprintf("%10.2f", x); }
}  // namespace

// Builds the column list first, then picks the rows, then fills the cells. A column's heading,
// width and value sit in one entry, so adding a column takes a single line and cannot shift the
// others.
void TListNk::VideoGrid() {
  const Globals& g = globals();
  struct Col {
    QString head;
    int width;
    std::function<QString(const TRecReport&)> text;
  };
  std::vector<Col> cols = {
      {QStringLiteral("Номер"), 40, [](const TRecReport& r) { return QString::asprintf("%5d", r.n); }},
      {QStringLiteral("Дата"), 50, [](const TRecReport& r) { return DMYToStr(r.d, r.m, r.g); }},
      {QStringLiteral("Получил"), 150, [](const TRecReport& r) { return QString::asprintf("%4d ", r.pk) + r.pst; }},
      {QStringLiteral("Сдал"), 150, [](const TRecReport& r) { return QString::asprintf("%4d ", r.ik) + r.ist; }},
      {QStringLiteral("Зак.сумма"), 70, [](const TRecReport& r) { return f102(r.zsum); }},
      {QStringLiteral("Учет.сумма"), 70, [](const TRecReport& r) { return f102(r.sumi); }},
      {QStringLiteral("Розн.сумма"), 70, [](const TRecReport& r) { return f102(r.sump); }},
  };
  // Columns appear in the order of these calls, after the seven fixed ones. A column that is off
  // is left out altogether, so column numbers change with the settings.
  auto add = [&](bool on, const QString& head, int width, std::function<QString(const TRecReport&)> text) {
    if (on) cols.push_back({head, width, std::move(text)});
  };
  // The container columns need both the global setting and the report's own check box.
  const bool boxes = g.VideoBox && C.CBoxTK;
  add(boxes, QStringLiteral("тара 1"), 40, [](const TRecReport& r) { return QString::asprintf("%5d", r.box1); });
  add(boxes, QStringLiteral("тара 2"), 40, [](const TRecReport& r) { return QString::asprintf("%5d", r.box2); });
  add(boxes, QStringLiteral("тара 3"), 40, [](const TRecReport& r) { return QString::asprintf("%5d", r.box3); });
  // The debt stands under "Долг" in both debt modes.
  add(C.FVideoDolg, QString(), 64, [](const TRecReport&) { return QString(); });
  add(C.FVideoDolg, QStringLiteral("Долг"), 70, [](const TRecReport& r) { return f102(r.sump - r.plata); });
  add(C.FVideoDolg, QStringLiteral("ПД"), 50,
      [](const TRecReport& r) { return QString::number(DaysOverdue(r.pk, EncodeDateSafe(r.d, r.m, r.g))); });
  add(C.CBoxRNDS, QStringLiteral("НДС 10%"), 70, [](const TRecReport& r) { return f102(r.SumRNDS10); });
  add(C.CBoxRNDS, QStringLiteral("НДС 20%"), 70, [](const TRecReport& r) { return f102(r.SumRNDS20); });
  add(C.FUseDateP, QStringLiteral("Дата оплаты"), 50, [](const TRecReport& r) {
    const TFormatSettings fs = DefaultFormatSettings();
    return FormatDateTimeSettings(fs.ShortDateFormat, r.pdate, fs);
  });
  add(C.CBoxNac, QStringLiteral("Наценка"), 50, [](const TRecReport& r) { return f102(r.nac); });
  // The margin as a percentage of zsum: nac 20 on zsum 80 shows 25.00. A zero zsum leaves the cell
  // empty and avoids the division.
  add(C.CBoxNac, QStringLiteral("% наценки"), 50,
      [](const TRecReport& r) { return r.zsum != 0 ? f102(r.nac * 100 / r.zsum) : QString(); });
  add(C.CBoxDopNac, QStringLiteral("Доп.наценка"), 50, [](const TRecReport& r) { return f102(r.sump - r.sumi); });
  // The same form, but measured against sumi: sump 110 over sumi 100 shows 10.00.
  add(C.CBoxDopNacProc, QStringLiteral("% доп.наценки"), 50,
      [](const TRecReport& r) { return r.sumi != 0 ? f102((r.sump - r.sumi) * 100 / r.sumi) : QString(); });
  add(FVideoPrim, QStringLiteral("Примечание"), 100, [](const TRecReport& r) { return r.comment; });
  add(C.CBoxType, QStringLiteral("Тип док-та"), 100, [](const TRecReport& r) { return ProvNameStr15(r.doc_type); });
  add(C.CBoxTimePPC, QStringLiteral("Время записи на КПК"), 100, [](const TRecReport& r) {
    // A zero time stands for no record, and the cell stays empty instead of showing the date that
    // zero would format to.
    if (r.TimePPC == 0) return QString();
    const TFormatSettings fs = DefaultFormatSettings();
    return FormatDateTimeSettings(fs.ShortDateFormat + QLatin1Char(' ') + fs.LongTimeFormat, r.TimePPC, fs);
  });
  add(C.CBoxDCount, QStringLiteral("Кол-во доверенностей"), 60, [](const TRecReport& r) {
    return r.DCount == 0 ? QString() : QString::asprintf("%2d ", r.DCount) + DocKindWord(r.Status);
  });
  add(C.CBoxNomSF, QStringLiteral("Номер счет-фактуры"), 60,
      [](const TRecReport& r) { return r.NomSF == 0 ? QString() : QString::asprintf("%2d ", r.NomSF); });
  add(C.CBoxDogN, QStringLiteral("Доп.информация о покупателе"), 150,
      [](const TRecReport& r) { return r.DopInfo1 + QLatin1Char(' ') + r.DopInfo2; });
  add(C.CBoxINN, QStringLiteral("ИНН покупателя"), 100, [](const TRecReport& r) { return r.DopInfo3; });
  add(C.CBoxGrav, QStringLiteral("Общий вес"), 70, [](const TRecReport& r) { return QString::asprintf("%5.0f", r.sum_grav); });
  add(C.CBoxAdres, QStringLiteral("Адрес покупателя"), 150, [](const TRecReport& r) { return KlientDir().AdresKS(r.pk); });
  // This column and the next are present whatever the settings are, but their cells stay blank.
  add(true, QStringLiteral("Дата и время операции"), 150, [](const TRecReport&) { return QString(); });
  add(true, QStringLiteral("Код оператора"), 50, [](const TRecReport&) { return QString(); });

  // Holds pointers into StGRep, which must not be changed until the cells are filled. The list
  // also gives the row count that the resize needs.
  std::vector<const TRecReport*> shown;
  // In debt mode, rows whose unpaid rest is within 0.009 of zero are hidden. The printed list
  // applies the same limit, so both show the same invoices.
  for (const TRecReport& r : StGRep)
    if (!(C.FVideoDolg && std::fabs(r.sump - r.plata) <= 0.009)) shown.push_back(&r);
  StGrid.clear();
  // One row more than the invoices, for the headings. With no invoices to show, only the heading
  // row remains.
  StGrid.resize(static_cast<int>(shown.size()) + 1, static_cast<int>(cols.size()));
  StGrid.fixedRows = 1;
  // The widths are appended below, so the list has to start empty to keep one width per column.
  StGrid.widthsPx.clear();
  for (int c = 0; c < StGrid.cols; ++c) {
    StGrid.cell(c, 0) = cols[size_t(c)].head;
    StGrid.widthsPx.push_back(cols[size_t(c)].width);
  }
  // cell takes the column first and then the row. Invoice i goes to row i + 1 because row 0 holds
  // the headings.
  for (size_t i = 0; i < shown.size(); ++i)
    for (int c = 0; c < StGrid.cols; ++c) StGrid.cell(c, int(i) + 1) = cols[size_t(c)].text(*shown[i]);
}

}  // namespace lmw::reports
